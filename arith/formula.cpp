// SPDX-License-Identifier: GPL-3.0-or-later
// Formula evaluation: the display formula's operators mapped for the evaluator, then evaluated;
// and the value written the way the player reads it.
#include "arith/formula.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quorix {

std::string Token::Text() const {
    return kind == TokenKind::Number ? std::to_string(value) : std::string(1, symbol);
}

std::string FormulaText(std::span<const Token> tokens) {
    std::string text;
    for (const Token& token : tokens) {
        text += token.Text();
    }
    return text;
}

EvalResult EvaluateFormula(std::string_view formula, Random& random) {
    // Only the lower-case "x" is the multiplication key; an upper-case "X" stays, so that the
    // evaluator names it in its message instead of silently accepting it.
    std::string mapped(formula);
    std::replace(mapped.begin(), mapped.end(), 'x', '*');
    std::replace(mapped.begin(), mapped.end(), '%', '/');
    return Evaluate(mapped, random);
}

std::string ShownValue(double value) {
    if (!std::isfinite(value) || value == 0.0) {
        value = 0.0; // also turns a zero reached through a negative factor into "0", not "-0"
    }
    // A value with two decimals shown has a fraction above 0.05, so it lies below 2^52 and
    // needs no more than 20 characters; to_chars, unlike printf, ignores the locale the toolkit
    // sets.
    char buffer[64];
    char* const end = buffer + sizeof buffer;
    if (!(std::fabs(value - std::floor(value)) > 0.05)) {
        return {buffer, std::to_chars(buffer, end, value, std::chars_format::general, 15).ptr};
    }
    // An exact half of the second decimal is a multiple of 1/200 that a double holds exactly:
    // only the odd eighths (.125, .375, .625, .875) are. to_chars rounds those to even, but the
    // player reads school rounding, so they are written with three decimals and rounded up in
    // size by hand. Their two decimals end in 2 or 7, so raising the last one never carries.
    // Scaling by 8 is exact here, and so is fmod.
    if (std::fabs(std::fmod(value * 8.0, 2.0)) == 1.0) {
        std::string text(buffer,
                         std::to_chars(buffer, end, value, std::chars_format::fixed, 3).ptr);
        text.pop_back();
        ++text.back();
        return text;
    }
    std::string text(buffer, std::to_chars(buffer, end, value, std::chars_format::fixed, 2).ptr);
    if (text == "-0.00") {
        text = "0.00"; // a negative value closer to 0 than -0.005: no negative zero here either
    }
    return text;
}

} // namespace quorix
