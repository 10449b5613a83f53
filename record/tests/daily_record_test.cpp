// SPDX-License-Identifier: GPL-3.0-or-later
// The daily deal in the record: the day's result, replays and the streak.
#include "record/daily_record.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorix {
namespace {

GameRecord Daily(Date day, std::int64_t total, bool finished = true) {
    GameRecord game;
    game.daily = day;
    game.date = day;
    game.total = total;
    game.finished = finished;
    return game;
}

GameRecord Ordinary(std::int64_t total) {
    GameRecord game;
    game.total = total;
    game.finished = true;
    return game;
}

// The first finished daily game of a date is its result; one left during play is none, a
// later one that day is a replay, and other games and other days do not touch it.
TEST(DailyResults, TheFirstFinishedDailyGameOfADateIsItsResult) {
    const std::vector<GameRecord> games{
        Daily({2027, 1, 5}, 90000, false), // left: no result, and no replay either
        Ordinary(400000),
        Daily({2027, 1, 5}, 210000), // the day's result
        Daily({2027, 1, 5}, 600000), // a replay, better or not
        Daily({2027, 1, 4}, 50000),  // played late, for the day before
        Daily({2027, 1, 5}, 0),      // another replay
    };
    const std::vector<DailyResult> results = DailyResults(games);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].date, (Date{2027, 1, 4}));
    EXPECT_EQ(results[0].total, 50000);
    EXPECT_EQ(results[0].game, 4u);
    EXPECT_EQ(results[1].date, (Date{2027, 1, 5}));
    EXPECT_EQ(results[1].total, 210000);
    EXPECT_EQ(results[1].game, 2u);

    const bool replays[] = {false, false, false, true, false, true};
    for (std::size_t i = 0; i < games.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IsDailyReplay(games, i), replays[i]);
    }
}

} // namespace
} // namespace quorix
