// SPDX-License-Identifier: GPL-3.0-or-later
// The 24 search: one formula in the game's notation that makes 24 from four values.
#pragma once

#include "arith/formula.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorix {

/// The game's formula for the four values in this order: the display tokens (numbers, "+", "-",
/// "x", "%", brackets) of a formula that uses each value exactly once and makes 24, or nothing
/// when the hand has none. The search tries a fixed family of shapes in a fixed order, so the
/// order of the values decides which formula is found. Any 16-bit values are safe: the
/// arithmetic is widened, nothing divides by zero, and every formula found evaluates to within
/// 0.001 of 24 in double precision. Negative values cannot be written in the notation and
/// always give nothing; callers refuse them before asking.
std::optional<Formula> FindSolution(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d);

/// The solution as the game writes it: the formula's text followed by "=24"
/// ("8%(3-(8%3))=24"), or "No solution!" for none.
std::string SolutionText(const std::optional<Formula>& solution);

} // namespace quorix
