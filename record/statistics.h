// SPDX-License-Identifier: GPL-3.0-or-later
// The player's record in figures: games, totals, hands solved, claims, help taken and times,
// computed from the recorded games.
#pragma once

#include "game/game_record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorix {

/// Games whose totals the chart shows: the last this many finished ones.
inline constexpr std::size_t kChartedGames = 50;
/// Finished games behind the recent mean.
inline constexpr std::size_t kRecentGames = 10;

/// What the Statistics window shows. Totals come from finished games only, since a game left
/// early has a total that is not comparable; the hands count from every game, finished or not,
/// because each of them was played. The counts are 64-bit and stop at their largest value
/// rather than wrap, and the means are summed in floating point, so no record, however long and
/// whatever its fields hold, can make a figure overflow.
struct RecordStatistics {
    /// Games whose tenth hand ended.
    std::int64_t gamesFinished = 0;
    /// Games left during play by New or Exit.
    std::int64_t gamesLeft = 0;
    /// Whether the hands count the game in play too.
    bool countsGameInPlay = false;
    /// The best and the mean total of the finished games; none before the first.
    std::optional<std::int64_t> bestTotal;
    std::optional<double> meanTotal;
    /// The mean total of the last kRecentGames finished games, or of all of them while there
    /// are fewer, and how many that is.
    std::optional<double> recentMeanTotal;
    int recentGames = 0;
    /// Hands the player's own formula solved.
    std::int64_t handsSolved = 0;
    /// No Solution claims that were right (the hand ended scored) and wrong (refused).
    std::int64_t rightClaims = 0;
    std::int64_t wrongClaims = 0;
    /// Hands in which the Solver showed the solution.
    std::int64_t solverUses = 0;
    /// Hints taken, in every hand.
    std::int64_t hints = 0;
    /// The solved hand with the fewest seconds (the first of equals); none before the first.
    std::optional<HandRecord> fastestSolved;
    /// The mean seconds of a solved hand.
    std::optional<double> meanSolvedSeconds;
    /// The totals of the last kChartedGames finished games, oldest first.
    std::vector<std::int64_t> chartedTotals;
};

/// The figures of `games`, the record in file order (oldest first), and of `inPlay`, the game
/// on the table when there is one: not yet recorded, its hands count as any game's, but it is
/// neither finished nor left and has no total yet.
RecordStatistics ComputeStatistics(std::span<const GameRecord> games,
                                   const GameRecord* inPlay = nullptr);

/// The practice hands in figures, counted apart from games: they have no totals.
struct PracticeStatistics {
    std::int64_t hands = 0;
    /// Solved with the player's own formula, or claimed rightly to have no solution.
    std::int64_t solved = 0;
    std::int64_t rightClaims = 0;
};

/// The figures of the practice hands `hands`.
PracticeStatistics ComputePracticeStatistics(std::span<const PracticeRecord> hands);

} // namespace quorix
