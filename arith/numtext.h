// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers held as text, as the game's labels and boxes hold them, and the program's one rounding
// rule for turning a number into a whole one.
#pragma once

#include <string_view>

namespace quorix {

/// The leading-number parse: skips leading blanks and tabs, takes the longest leading decimal
/// number (an optional sign, digits, an optional point and fraction; no exponent) and answers 0
/// when the text does not start with one. A number too large for a double reads as an infinity
/// of its sign, so that range checks refuse it rather than mistake it for 0.
double LeadingNumber(std::string_view text);

/// Rounds to the nearest whole number, ties to the even one (2.5 gives 2, 3.5 gives 4, -2.5
/// gives -2), whatever the floating-point environment's rounding mode.
double RoundHalfEven(double x);

} // namespace quorix
