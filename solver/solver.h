// SPDX-License-Identifier: GPL-3.0-or-later
// The 24 search: one formula in the game's notation that makes 24 from four values.
#pragma once

#include "arith/formula.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorix {

/// The game's answer for the four values in this order: a formula of the display symbols
/// ("+", "-", "x", "%", brackets, no blanks) that uses each value exactly once, followed by
/// "=24", or exactly "No solution!". The search tries a fixed family of shapes in a fixed order,
/// so the order of the values decides which formula is shown. Any 16-bit values are safe: the
/// arithmetic is widened, nothing divides by zero, and every formula returned evaluates to
/// within 0.001 of 24 in double precision. Negative values cannot be written in the notation
/// and always give "No solution!"; callers refuse them before asking.
std::string FindSolution(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d);

/// The answer as the game writes it: the formula followed by "=24", or "No solution!".
std::string SolutionText(const std::optional<Formula>& solution);

} // namespace quorix
