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

} // namespace quorix
