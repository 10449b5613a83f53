// SPDX-License-Identifier: GPL-3.0-or-later
// The look back at a game, hand by hand: what of each hand the review may show, its distinct
// solutions and difficulty, and which of them the player found.
#pragma once

#include "game/game_record.h"
#include "solver/solutions.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace quorix {

/// One hand as the Game review shows it.
struct ReviewedHand {
    /// The hand's number in the game, 1..10.
    int number = 0;
    HandRecord hand;
    /// The hand was dealt, so its cards may be shown; a hand not yet played has none.
    bool dealt = false;
    /// The hand has ended, so its solutions, their number and its difficulty may be shown. The
    /// hand in play shows none of them: the review never helps with the hand on the table.
    bool ended = false;
    /// Every distinct solution, once the hand has ended.
    std::vector<Solution> solutions;
    /// 1 (easy) to 5 (hard), once the hand has ended; 0 before.
    int difficulty = 0;
    /// The listed solution that the player's own formula is; none when the player did not
    /// solve the hand, or solved it through a value below zero, which no listed solution does.
    std::optional<std::size_t> playersSolution;
    /// The listed solution that the Solver, or hints to the end, showed.
    std::optional<std::size_t> shownSolution;
};

/// The four card values of `hand`, in table order.
std::array<int, kPositions> HandValues(const HandRecord& hand);

/// Whether `game` has been dealt at all: a table that has not started a game yet holds an
/// empty one.
bool WasDealt(const GameRecord& game);

/// The ten hands of `game`, with the solutions of every hand that has ended.
std::vector<ReviewedHand> ReviewHands(const GameRecord& game);

} // namespace quorix
