// SPDX-License-Identifier: GPL-3.0-or-later
// Formula evaluation and the one comparison by which anything "makes 24".
#pragma once

#include "ui/ports.h"

#include <string>
#include <type_traits>

namespace quorix {

/// The value of a display formula: rewrites every lower-case "x" to "*" and every "%" to "/" in
/// `formula` (in place), then evaluates it. Answers 0 when the evaluator rejects the text (it has
/// then already shown its message through `dialogs`).
double EvaluateFormula(std::string& formula, Dialogs& dialogs, Random& random);

/// A formula's value as the game writes it after " = " when it does not make 24: more than 0.05
/// above the whole number below it, with exactly two decimals, an exact half of the second
/// decimal rounded away from zero (0.125 gives "0.13", -0.625 gives "-0.63") and every other
/// value to the nearest; otherwise in the shortest general form of up to 15 significant digits
/// ("10", "0.001"). Zero of either sign and anything not finite read as "0"; the decimal point is
/// a point whatever the locale.
std::string ShownValue(double value);

/// True when `a` and `b` differ by less than 0.001. The difference is formed in the wider of the
/// two kinds, as C++ forms `a - b`: a 16-bit integer against a float gives a float difference,
/// a double on either side a double. The solver relies on the float case absorbing the rounding
/// of fractions such as 8/3.
template <class A, class B>
requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
constexpr bool NearlyEqual(A a, B b) {
    const auto d = a - b;
    return (d < 0 ? -d : d) < 0.001;
}

} // namespace quorix
