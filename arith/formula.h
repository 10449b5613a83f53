// SPDX-License-Identifier: GPL-3.0-or-later
// Formula evaluation and the one comparison by which anything "makes 24".
#pragma once

#include "arith/eval.h"
#include "base/ports.h"

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quorix {

/// What a piece of a display formula is: a card value, one of the four operators, or a bracket.
enum class TokenKind : std::uint8_t { Number, Operator, Open, Close };

/// One piece of a display formula, as a card click or an operator button enters it.
struct Token {
    TokenKind kind = TokenKind::Number;
    /// A number's value; 0 for the other kinds.
    int value = 0;
    /// An operator's symbol: '+', '-', 'x' (times) or '%' (divided by); '(' or ')' for a
    /// bracket; 0 for a number.
    char symbol = 0;

    static constexpr Token Number(int v) { return {TokenKind::Number, v, 0}; }
    static constexpr Token Operator(char op) { return {TokenKind::Operator, 0, op}; }
    static constexpr Token Open() { return {TokenKind::Open, 0, '('}; }
    static constexpr Token Close() { return {TokenKind::Close, 0, ')'}; }

    /// The token as the formula shows it: "7", "10", "x", "(".
    std::string Text() const;

    friend bool operator==(const Token&, const Token&) = default;
};

/// A formula as the sequence of its tokens.
using Formula = std::vector<Token>;

/// The display text of `tokens`: their texts one after another, without blanks.
std::string FormulaText(std::span<const Token> tokens);

/// The value of a display formula: the evaluation of `formula` with every lower-case "x" read as
/// "*" and every "%" as "/"; or, when the evaluator rejects it, the evaluator's message (and the
/// value 0), which the caller shows.
EvalResult EvaluateFormula(std::string_view formula, Random& random);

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
bool NearlyEqual(A a, B b) {
    return std::fabs(a - b) < 0.001;
}

} // namespace quorix
