// SPDX-License-Identifier: GPL-3.0-or-later
// Each day's daily result, and the replays.
#include "record/daily_record.h"

#include "game/daily.h"

#include <algorithm>
#include <map>

namespace quorix {

std::vector<DailyResult> DailyResults(std::span<const GameRecord> games) {
    // By day number, so that the dates come in calendar order whatever the record's order.
    std::map<std::int64_t, DailyResult> byDay;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const GameRecord& game = games[i];
        if (!game.daily || !game.finished || !IsCalendarDate(*game.daily)) {
            continue;
        }
        byDay.try_emplace(DayNumber(*game.daily), DailyResult{*game.daily, game.total, i});
    }
    std::vector<DailyResult> results;
    results.reserve(byDay.size());
    for (const auto& [day, result] : byDay) {
        results.push_back(result);
    }
    return results;
}

bool IsDailyReplay(std::span<const GameRecord> games, std::size_t index) {
    if (index >= games.size() || !games[index].daily) {
        return false;
    }
    for (std::size_t i = 0; i < index; ++i) {
        if (games[i].daily == games[index].daily && games[i].finished) {
            return true;
        }
    }
    return false;
}

} // namespace quorix
