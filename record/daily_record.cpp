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

DailyStanding ComputeDailyStanding(std::span<const GameRecord> games, const Date& today) {
    DailyStanding standing;
    const std::vector<DailyResult> results = DailyResults(games);
    const std::int64_t todayNumber = DayNumber(DailyDayOf(today).date);
    std::int64_t run = 0;
    std::int64_t previous = 0;
    for (const DailyResult& result : results) {
        const std::int64_t day = DayNumber(result.date);
        run = run > 0 && day == previous + 1 ? run + 1 : 1;
        previous = day;
        standing.longestStreak = std::max(standing.longestStreak, run);
        if (day == todayNumber) {
            standing.todayTotal = result.total;
        }
    }
    // The last run goes on while it reaches today, or yesterday with today still to play; a
    // result dated after today (a clock put back) neither starts nor ends it.
    std::int64_t current = 0;
    std::int64_t expected = standing.todayTotal ? todayNumber : todayNumber - 1;
    for (auto result = results.rbegin(); result != results.rend(); ++result) {
        const std::int64_t day = DayNumber(result->date);
        if (day > expected) {
            continue;
        }
        if (day != expected) {
            break;
        }
        ++current;
        --expected;
    }
    standing.currentStreak = current;
    return standing;
}

} // namespace quorix
