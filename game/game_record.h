// SPDX-License-Identifier: GPL-3.0-or-later
// What a game leaves behind, hand by hand: the cards, how each hand ended, its time, hints and
// points; and the port through which the table reports it as it happens.
#pragma once

#include "game/deck.h"
#include "base/ports.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quorix {

/// How a hand ended, or that it has not.
enum class HandEnding : std::uint8_t {
    NotPlayed,       ///< not dealt yet
    InPlay,          ///< on the table now
    Solved,          ///< the player's own formula made 24
    NoSolutionRight, ///< the player claimed No Solution, and rightly
    SolverShown,     ///< the Solver showed a solution
    HintsToTheEnd,   ///< hints revealed the whole solution (or that there is none)
    Passed,          ///< left behind with Next
    Abandoned,       ///< on the table when the game was left (New or Exit)
};

/// One hand of a game.
struct HandRecord {
    /// The four cards in table order.
    std::array<CardIndex, kPositions> cards{};
    HandEnding ending = HandEnding::NotPlayed;
    /// What the formula showed as the hand ended: the player's judged formula ("1x2x3x4 = 24"),
    /// the solver's answer, or what was entered when the hand was left behind.
    std::string formula;
    /// The hand's time, hint penalties included, as the score counts it.
    std::int64_t seconds = 0;
    /// Hints taken.
    int hints = 0;
    /// No Solution claims refused because the hand has a solution.
    int wrongClaims = 0;
    /// Points the hand scored.
    std::int32_t points = 0;

    friend bool operator==(const HandRecord&, const HandRecord&) = default;
};

/// A whole game: its ten hands as far as they went.
struct GameRecord {
    /// The deal's number, 1..2147483647: the same number deals the same ten hands.
    std::int32_t deal = 0;
    /// The player chose the number (Game/Deal number, --deal, or a replay) rather than a fresh
    /// deal from the clock.
    bool chosenDeal = false;
    std::array<HandRecord, kHands> hands{};
    /// The total the game reached.
    std::int64_t total = 0;
    /// The tenth hand ended; false for a game left during play.
    bool finished = false;
    /// The day the game was finished or left.
    Date date;
    /// For the daily deal, the day whose deal it is (the local date as the game started); none
    /// for every other game.
    std::optional<Date> daily;

    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

/// One practice hand: never part of a game, never scored.
struct PracticeRecord {
    /// The hand's cards, how it ended, its formula, seconds, hints and wrong claims; its
    /// points are always 0.
    HandRecord hand;
    /// The difficulty asked for: 1..5, or 0 for any.
    int difficulty = 0;
    /// The day it was played.
    Date date;

    friend bool operator==(const PracticeRecord&, const PracticeRecord&) = default;
};

/// Where the table reports a game as it is played: the review of the game and the player's
/// record listen here, so the rules need no toolkit.
class GameLog {
public:
    virtual ~GameLog() = default;
    /// Hand `hand` (1..10) of `game` has just ended.
    virtual void HandEnded(const GameRecord& game, int hand) = 0;
    /// `game` is over: its tenth hand ended (`finished`), or it was left during play by a new
    /// game or by closing the window.
    virtual void GameEnded(const GameRecord& game) = 0;
    /// A practice hand has ended (solved, claimed, shown, or passed with Next); a log that
    /// keeps no practice ignores it.
    virtual void PracticeHandEnded(const PracticeRecord& practice) { (void)practice; }
};

/// A log that keeps nothing, for a table nobody reviews.
class NoGameLog final : public GameLog {
public:
    void HandEnded(const GameRecord&, int) override {}
    void GameEnded(const GameRecord&) override {}
};

} // namespace quorix
