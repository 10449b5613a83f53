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

// The days of a record played on 2027-01-01 to 01-03, missed on 01-04, played 01-05 (twice)
// and 01-06, each a day's result, looked at from several days.
TEST(DailyStanding, AMissedDayEndsTheStreakAndADayPlayedTwiceCountsOnce) {
    std::vector<GameRecord> games;
    for (const int day : {1, 2, 3, 5, 5, 6}) {
        games.push_back(Daily({2027, 1, day}, 1000 * day));
    }
    games.push_back(Ordinary(500000)); // no daily game: no day
    const struct {
        int today;
        std::optional<std::int64_t> todayTotal;
        std::int64_t current;
    } views[] = {
        {3, 3000, 3},         // the first run, today played
        {4, std::nullopt, 3}, // today still to play: the run lasts until the day ends
        {5, 5000, 1},         // 01-04 was missed: a new run, the replay not counted again
        {6, 6000, 2},         {7, std::nullopt, 2}, {8, std::nullopt, 0}, // 01-07 missed
    };
    for (const auto& [today, todayTotal, current] : views) {
        SCOPED_TRACE(today);
        const DailyStanding standing = ComputeDailyStanding(games, {2027, 1, today});
        EXPECT_EQ(standing.todayTotal, todayTotal);
        EXPECT_EQ(standing.currentStreak, current);
        EXPECT_EQ(standing.longestStreak, 3);
    }
    EXPECT_EQ(ComputeDailyStanding({}, {2027, 1, 1}).longestStreak, 0);
}

// The streak runs over months, years and leap days by the calendar.
TEST(DailyStanding, TheStreakFollowsTheCalendar) {
    const std::vector<GameRecord> games{Daily({2027, 12, 31}, 1), Daily({2028, 1, 1}, 1),
                                        Daily({2028, 2, 28}, 1), Daily({2028, 2, 29}, 1),
                                        Daily({2028, 3, 1}, 1)};
    EXPECT_EQ(ComputeDailyStanding(games, {2028, 1, 1}).currentStreak, 2);
    EXPECT_EQ(ComputeDailyStanding(games, {2028, 3, 1}).currentStreak, 3);
    EXPECT_EQ(ComputeDailyStanding(games, {2028, 3, 1}).longestStreak, 3);
}

// A day is the local date the clock reported as the deal started. A game started late on
// 01-05 and finished on 01-06 (after midnight, or after the clock moved east) counts for
// 01-05; the deal of 01-06 is still to play. A clock that moved west back to 01-05 gives the
// 01-05 deal again: a replay, not a second day. Moving far east past 01-07 misses it.
TEST(DailyStanding, ATimeZoneChangeCountsTheDaysTheClockReported) {
    GameRecord lateNight = Daily({2027, 1, 5}, 300000);
    lateNight.date = {2027, 1, 6}; // finished the next day by the clock
    std::vector<GameRecord> games{Daily({2027, 1, 4}, 200000), lateNight};
    DailyStanding standing = ComputeDailyStanding(games, {2027, 1, 6});
    EXPECT_FALSE(standing.todayTotal);
    EXPECT_EQ(standing.currentStreak, 2);

    games.push_back(Daily({2027, 1, 5}, 900000)); // westwards: 01-05 once more
    standing = ComputeDailyStanding(games, {2027, 1, 5});
    EXPECT_EQ(standing.todayTotal, 300000);
    EXPECT_EQ(standing.currentStreak, 2);
    EXPECT_EQ(standing.longestStreak, 2);

    games.push_back(Daily({2027, 1, 6}, 100000));
    games.push_back(Daily({2027, 1, 8}, 100000)); // eastwards past 01-07
    standing = ComputeDailyStanding(games, {2027, 1, 8});
    EXPECT_EQ(standing.currentStreak, 1);
    EXPECT_EQ(standing.longestStreak, 3);
}

} // namespace
} // namespace quorix
