// SPDX-License-Identifier: GPL-3.0-or-later
// The 24 search: a fixed family of formula shapes tried in a fixed order, first fit wins.
#include "solver/solver.h"

#include <cstddef>
#include <utility>

namespace quorix {
namespace {

// Card values are 16-bit, but the Check Special Set window and quorix-solve pass anything up to
// 32767: a pair value can then reach 32767^2 and a pair test multiplies that by another value,
// so every integer step is done in 64 bits, where none of them can overflow.
using Whole = std::int64_t;

// A formula of some of the values, with the value the game's evaluator gives it: the same double
// operations in the same order as the evaluator applies to the formula's text.
struct Piece {
    Formula tokens;
    double value = 0.0;
};

// Every number written is a value of the hand (at most 32767) or a pair value (at most 32767^2),
// so it fits the token's int.
Token Number(Whole n) {
    return Token::Number(static_cast<int>(n));
}

// The ways a last number n is applied to a rest formula A.
enum class LastStep : std::uint8_t {
    AddN,          // A+n
    SubtractFromN, // n-(A)
    SubtractN,     // A-n
    DivideByN,     // (A)%n
    TimesN,        // (A)xn
    DivideNByA,    // n%(A)
};

// "p op q", the formula of two numbers.
Piece PairPiece(Whole p, char op, Whole q, double value) {
    return {{Number(p), Token::Operator(op), Number(q)}, value};
}

// The last number n applied to the rest a; nothing when that divides by zero, which the
// evaluator would refuse.
std::optional<Piece> ApplyLast(LastStep step, Piece a, Whole n) {
    const auto number = static_cast<double>(n);
    Piece whole;
    switch (step) {
    case LastStep::AddN:
    case LastStep::SubtractN:
        whole.tokens = std::move(a.tokens);
        whole.tokens.push_back(Token::Operator(step == LastStep::AddN ? '+' : '-'));
        whole.tokens.push_back(Number(n));
        whole.value = step == LastStep::AddN ? a.value + number : a.value - number;
        return whole;
    case LastStep::SubtractFromN:
    case LastStep::DivideNByA:
        if (step == LastStep::DivideNByA && a.value == 0.0) {
            return std::nullopt;
        }
        whole.tokens = {Number(n), Token::Operator(step == LastStep::SubtractFromN ? '-' : '%'),
                        Token::Open()};
        whole.tokens.insert(whole.tokens.end(), a.tokens.begin(), a.tokens.end());
        whole.tokens.push_back(Token::Close());
        whole.value = step == LastStep::SubtractFromN ? number - a.value : number / a.value;
        return whole;
    case LastStep::DivideByN:
    case LastStep::TimesN:
        if (step == LastStep::DivideByN && n == 0) {
            return std::nullopt;
        }
        whole.tokens = {Token::Open()};
        whole.tokens.insert(whole.tokens.end(), a.tokens.begin(), a.tokens.end());
        whole.tokens.push_back(Token::Close());
        whole.tokens.push_back(Token::Operator(step == LastStep::DivideByN ? '%' : 'x'));
        whole.tokens.push_back(Number(n));
        whole.value = step == LastStep::DivideByN ? a.value / number : a.value * number;
        return whole;
    }
    return std::nullopt;
}

// The formula `a` of three numbers, one of them the pair value v, with the bracketed pair
// "(first op second)" in the place of the first number that equals v. When another number equals
// v too, the first of them is the one replaced; the formula is worth the same either way, since
// the bracket of whole numbers is worth exactly v.
Piece ReplacePairValue(const Piece& a, Whole v, Whole first, char op, Whole second) {
    Piece whole{{}, a.value};
    bool replaced = false;
    for (const Token& token : a.tokens) {
        if (!replaced && token.kind == TokenKind::Number && token.value == v) {
            whole.tokens.insert(whole.tokens.end(),
                                {Token::Open(), Number(first), Token::Operator(op), Number(second),
                                 Token::Close()});
            replaced = true;
        } else {
            whole.tokens.push_back(token);
        }
    }
    return whole;
}

// Every search step below offers each formula whose test holds, in its order of trial, to
// `accept`, and stops at the first one that `accept` takes. The tests are the game's own: in
// single precision, through NearlyEqual. For card values they only hold for formulas that make
// 24, and `accept` takes the first; for large values a test can hold for a formula that does
// not (24/32767 is within 0.001 of 0), and `accept` passes over it to the next in order.

// A formula of p and q that makes t.
template <class Accept> bool SolvePair(Whole p, Whole q, float t, const Accept& accept) {
    // The formula's value, as the evaluator works it out in double precision.
    const auto dp = static_cast<double>(p);
    const auto dq = static_cast<double>(q);
    if (NearlyEqual(p + q, t) && accept(PairPiece(p, '+', q, dp + dq))) {
        return true;
    }
    if (NearlyEqual(p - q, t) && accept(PairPiece(p, '-', q, dp - dq))) {
        return true;
    }
    if (NearlyEqual(q - p, t) && accept(PairPiece(q, '-', p, dq - dp))) {
        return true;
    }
    if (NearlyEqual(p * q, t) && accept(PairPiece(p, 'x', q, dp * dq))) {
        return true;
    }
    // A quotient is found by multiplying back, so no formula ever divides by 0.
    if (p == 0) {
        return false;
    }
    if (NearlyEqual(static_cast<float>(p) * t, q) && accept(PairPiece(q, '%', p, dq / dp))) {
        return true;
    }
    if (q == 0) {
        return false;
    }
    return NearlyEqual(static_cast<float>(q) * t, p) && accept(PairPiece(p, '%', q, dp / dq));
}

// Offers every formula that `solveRest` finds for `target`, with n applied last by `step`.
template <class SolveRest, class Accept>
bool WithLast(LastStep step, Whole n, float target, const SolveRest& solveRest,
              const Accept& accept) {
    return solveRest(target, [&](Piece rest) {
        std::optional<Piece> whole = ApplyLast(step, std::move(rest), n);
        return whole && accept(std::move(*whole));
    });
}

// A formula of p, q, r in which r is applied last to a formula of p and q. Each target is
// rounded to float before use.
template <class Accept>
bool SolveThreeWithLast(Whole p, Whole q, Whole r, float t, const Accept& accept) {
    const auto pair = [p, q](float target, const auto& acceptRest) {
        return SolvePair(p, q, target, acceptRest);
    };
    const auto n = static_cast<float>(r);
    if (t > n ? WithLast(LastStep::AddN, r, t - n, pair, accept)
              : WithLast(LastStep::SubtractFromN, r, n - t, pair, accept)) {
        return true;
    }
    if (WithLast(LastStep::SubtractN, r, n + t, pair, accept)) {
        return true;
    }
    // A last 0 never occurs with card values; "(A)%0" would divide by zero, and no pair makes
    // t/0.
    if (r == 0) {
        return false;
    }
    return WithLast(LastStep::DivideByN, r, n * t, pair, accept) ||
           WithLast(LastStep::TimesN, r, t / n, pair, accept);
}

// A formula of p, q, r: r, then p, then q applied last.
template <class Accept> bool SolveThree(Whole p, Whole q, Whole r, float t, const Accept& accept) {
    return SolveThreeWithLast(p, q, r, t, accept) || SolveThreeWithLast(q, r, p, t, accept) ||
           SolveThreeWithLast(r, p, q, t, accept);
}

// A formula of all four in which s is applied last to a formula of p, q, r.
template <class Accept>
bool SolveFourWithLast(Whole p, Whole q, Whole r, Whole s, float t, const Accept& accept) {
    const auto three = [p, q, r](float target, const auto& acceptRest) {
        return SolveThree(p, q, r, target, acceptRest);
    };
    const auto n = static_cast<float>(s);
    if (t > n ? WithLast(LastStep::AddN, s, t - n, three, accept)
              : WithLast(LastStep::SubtractFromN, s, n - t, three, accept)) {
        return true;
    }
    if (WithLast(LastStep::SubtractN, s, n + t, three, accept)) {
        return true;
    }
    // "(A)%0" would divide by zero whatever A is, and so would the targets t/0 and 0/t.
    if (s != 0 && (WithLast(LastStep::DivideByN, s, n * t, three, accept) ||
                   WithLast(LastStep::TimesN, s, t / n, three, accept))) {
        return true;
    }
    return t != 0 && WithLast(LastStep::DivideNByA, s, n / t, three, accept);
}

// A formula in which r and s are combined first into one pair value, which then takes part in a
// three-number formula with p and q.
template <class Accept>
bool SolveWithPairFirst(Whole p, Whole q, Whole r, Whole s, float t, const Accept& accept) {
    const auto withPair = [&](Whole first, char op, Whole second, Whole v) {
        return SolveThree(
            p, q, v, t, [&](Piece a) { return accept(ReplacePairValue(a, v, first, op, second)); });
    };
    if (withPair(r, '+', s, r + s)) {
        return true;
    }
    if (r > s) {
        if (withPair(r, '-', s, r - s)) {
            return true;
        }
    } else if (r < s) {
        if (withPair(s, '-', r, s - r)) {
            return true;
        }
    } else {
        // Equal r and s make no pair value: the pair is added and taken away again, "A+r-s".
        const auto addAndTakeAway = [&](Piece a) {
            Piece whole{std::move(a.tokens),
                        a.value + static_cast<double>(r) - static_cast<double>(s)};
            whole.tokens.insert(whole.tokens.end(),
                                {Token::Operator('+'), Number(r), Token::Operator('-'), Number(s)});
            return accept(std::move(whole));
        };
        if (SolvePair(p, q, t, addAndTakeAway)) {
            return true;
        }
    }
    if (withPair(r, 'x', s, r * s)) {
        return true;
    }
    if (s != 0 && r % s == 0 && withPair(r, '%', s, r / s)) {
        return true;
    }
    // For equal r and s this is the pair value 1 again, which the step before has just tried.
    return r != s && r != 0 && s % r == 0 && withPair(s, '%', r, s / r);
}

} // namespace

std::optional<Formula> FindSolution(std::int16_t a, std::int16_t b, std::int16_t c,
                                    std::int16_t d) {
    if (a < 0 || b < 0 || c < 0 || d < 0) {
        return std::nullopt;
    }
    // The tests in single precision let through formulas that are not 24 once the values are
    // large, so every one is judged as the game will judge it before it is taken.
    std::optional<Formula> found;
    const auto makes24 = [&found](Piece whole) {
        if (!NearlyEqual(whole.value, 24.0)) {
            return false;
        }
        found = std::move(whole.tokens);
        return true;
    };
    const float t = 24;
    if (SolveWithPairFirst(a, b, c, d, t, makes24) || SolveWithPairFirst(a, c, b, d, t, makes24) ||
        SolveWithPairFirst(a, d, b, c, t, makes24) || SolveFourWithLast(a, b, c, d, t, makes24) ||
        SolveFourWithLast(b, c, d, a, t, makes24) || SolveFourWithLast(c, d, a, b, t, makes24) ||
        SolveFourWithLast(d, a, b, c, t, makes24)) {
        return found;
    }
    return std::nullopt;
}

std::string SolutionText(const std::optional<Formula>& solution) {
    return solution ? FormulaText(*solution) + "=24" : "No solution!";
}

} // namespace quorix
