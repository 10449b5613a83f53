// SPDX-License-Identifier: GPL-3.0-or-later
// Every distinct solution of a hand: formulas that make 24, told apart by their form.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

/// One distinct solution of a hand: all formulas of the same form count as one.
///
/// The form of a formula: + and - flatten into one signed sum and x and % into one product whose
/// factors multiply or divide; the terms of a sum and the factors of a product are unordered, and
/// equal card values are alike. Cards of value 1 that are factors of a product with any other
/// factor are dropped from it, a product of cards 1 alone is one card 1, and a product left with
/// one multiplying factor is that factor. Nothing else is merged: (5-5)+4 and 4x5%5 differ.
struct Solution {
    /// One formula of this form in the game's notation, without "=24": it passes through no
    /// negative value, stays whole throughout unless the solution needs a fraction, and has the
    /// fewest brackets, then the fewest divisions, then reads first with numbers compared by
    /// value (a bracket before a number, a number before an operator, + - x % in that order).
    std::string formula;
    /// Every formula of this form passes through a value that is not a whole number.
    bool needsFraction = false;
    /// The form together with the hand's values, as text: two formulas of the same hand have the
    /// same key exactly when they are the same solution. Meant for comparing, not for showing.
    std::string form;

    friend bool operator==(const Solution&, const Solution&) = default;
};

/// Every distinct solution of the four `values` (each 0 to 32767), in exact rational arithmetic
/// over formulas whose every part is worth 0 or more and that never divide by 0. Whole-number
/// solutions come first; within each group the shown formulas are ordered by their bracket count,
/// then their divisions, then as they read (the order described at `Solution::formula`). The order
/// of `values` never changes the answer. Throws std::invalid_argument when there are not four
/// values or one is outside 0 to 32767.
std::vector<Solution> Solutions(std::span<const int> values);

/// How hard a hand is, 1 (easy) to 5 (hard), from its solutions: 5 when every solution needs a
/// fraction, otherwise by the number of whole-number solutions w: 4 for w = 1, 3 for w = 2, 2 for
/// w = 3 or 4, 1 for w = 5 or more. A hand with no solution is 3: there is nothing to find, but
/// the player must be sure of that to claim it.
int Difficulty(std::span<const Solution> solutions);

/// The form key of a display formula such as "(6+8+10)x1" (an "=24" or " = 24" after it, blanks
/// around it and closing brackets missing at its end are accepted, as the game accepts them), in
/// the terms of `Solution::form`; nothing when the text is not a formula of numbers, + - x %
/// and brackets, or divides by 0. The formula may pass through negative values.
std::optional<std::string> FormOf(std::string_view formula);

/// The index of the solution in `solutions` (one hand's list from `Solutions`) that has the form
/// of `formula`, a display formula as `FormOf` reads it; nothing when none has, for example when
/// the formula is not worth 24, uses other cards, or reaches 24 only through a negative part.
std::optional<std::size_t> MatchSolution(std::string_view formula,
                                         std::span<const Solution> solutions);

} // namespace quorix
