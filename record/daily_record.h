// SPDX-License-Identifier: GPL-3.0-or-later
// The daily deal in the record: each day's result, the replays beside it, and the streak of
// days with a result.
#pragma once

#include "game/game_record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorix {

/// The result of one day's daily deal: the first daily game of that date that was finished.
struct DailyResult {
    Date date;
    std::int64_t total = 0;
    /// The game's place in the record.
    std::size_t game = 0;
};

/// Each date's result, in the order of the dates. A daily game left during play is no result,
/// and a finished one after the day's result is a replay: it changes nothing.
std::vector<DailyResult> DailyResults(std::span<const GameRecord> games);

/// Whether `games[index]` is a daily game played again after its date already had a result.
bool IsDailyReplay(std::span<const GameRecord> games, std::size_t index);

/// Where the player stands with the daily deal on a given day.
struct DailyStanding {
    /// Today's result; none while today's deal is still to play.
    std::optional<std::int64_t> todayTotal;
    /// Consecutive days with a result, up to today, or up to yesterday while today's deal is
    /// still to play: a missed day ends it.
    std::int64_t currentStreak = 0;
    /// The most consecutive days with a result there have ever been.
    std::int64_t longestStreak = 0;
};

/// Where the record `games` leaves the player on `today`, the local date as the clock reports
/// it. Days are the dates of the deals played (the local date as each game started), so a game
/// finished after midnight, or after the clock moved to another time zone, still counts for
/// its own day.
DailyStanding ComputeDailyStanding(std::span<const GameRecord> games, const Date& today);

} // namespace quorix
