// SPDX-License-Identifier: GPL-3.0-or-later
// The daily deal: the rule from a date to its deal number, and the table playing it.
#include "game/daily.h"
#include "game/tests/table_fixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

namespace quorix {
namespace {

using fakes::GameTableTest;

// The rule is a promise to every player: these deals are what the readme's arithmetic gives,
// worked out apart from this code, and must never change between versions.
TEST(DailyDeal, PinnedDatesKeepTheirDeals) {
    const struct {
        Date date;
        std::int64_t day;
        std::int32_t deal;
    } pinned[] = {
        {{2000, 1, 1}, 0, 1603551318},      {{2000, 2, 29}, 59, 1645683491},
        {{2024, 2, 29}, 8825, 442982289},   {{2027, 1, 5}, 9866, 1299805209},
        {{2027, 1, 6}, 9867, 626749389},    {{2038, 1, 19}, 13898, 1945347781},
        {{2038, 1, 20}, 13899, 1281883912}, {{2100, 2, 28}, 36583, 99210691},
        {{2100, 3, 1}, 36584, 310519451},   {{9999, 12, 31}, 2921939, 1273253261},
    };
    for (const auto& [date, day, deal] : pinned) {
        SCOPED_TRACE(::testing::Message() << date.year << "-" << date.month << "-" << date.day);
        EXPECT_EQ(DayNumber(date), day);
        EXPECT_EQ(DailyDeal(date), deal);
    }
}

TEST(DailyDeal, CalendarKnowsItsLeapYears) {
    EXPECT_TRUE(IsCalendarDate({2000, 2, 29}));  // divisible by 400
    EXPECT_FALSE(IsCalendarDate({2100, 2, 29})); // by 100 only
    EXPECT_TRUE(IsCalendarDate({2024, 2, 29}));
    EXPECT_FALSE(IsCalendarDate({2027, 2, 29}));
    EXPECT_FALSE(IsCalendarDate({2027, 4, 31}));
    EXPECT_FALSE(IsCalendarDate({2027, 13, 1}));
    // 2100 has no leap day, so 28 February and 1 March are neighbours.
    EXPECT_EQ(DayNumber({2100, 3, 1}) - DayNumber({2100, 2, 28}), 1);
    EXPECT_EQ(DayNumber({2000, 3, 1}) - DayNumber({2000, 2, 28}), 2);
    EXPECT_EQ(DayNumber({1999, 12, 31}), -1);
}

// No two days of the whole range share a deal, so consecutive days never do either, and every
// deal is a deal number.
TEST(DailyDeal, EveryDayOfTheRangeHasADealOfItsOwn) {
    std::vector<std::int32_t> deals;
    Date date = kFirstDailyDate;
    for (;;) {
        const std::int32_t deal = DailyDeal(date);
        ASSERT_GE(deal, 1);
        ASSERT_LE(deal, kLastDeal);
        deals.push_back(deal);
        if (date == kLastDailyDate) {
            break;
        }
        ++date.day;
        if (!IsCalendarDate(date)) {
            date.day = 1;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
    }
    EXPECT_EQ(static_cast<std::int64_t>(deals.size()), DayNumber(kLastDailyDate) + 1);
    std::sort(deals.begin(), deals.end());
    EXPECT_EQ(std::adjacent_find(deals.begin(), deals.end()), deals.end());
}

TEST(DailyDeal, DatesOutsideTheRangePlayTheNearestDay) {
    const struct {
        Date clock;
        Date played;
        DailyClamp clamp;
    } cases[] = {
        {{1970, 1, 1}, {2000, 1, 1}, DailyClamp::Before},
        {{1999, 12, 31}, {2000, 1, 1}, DailyClamp::Before},
        {{2000, 1, 1}, {2000, 1, 1}, DailyClamp::None},
        {{9999, 12, 31}, {9999, 12, 31}, DailyClamp::None},
        {{10000, 1, 1}, {9999, 12, 31}, DailyClamp::After},
        {{2027, 2, 31}, {2027, 2, 28}, DailyClamp::None},
    };
    for (const auto& [clock, played, clamp] : cases) {
        SCOPED_TRACE(::testing::Message() << clock.year << "-" << clock.month << "-" << clock.day);
        const DailyDay day = DailyDayOf(clock);
        EXPECT_EQ(day.date, played);
        EXPECT_EQ(day.clamp, clamp);
        EXPECT_EQ(DailyDeal(clock), DailyDeal(played));
    }
}

// The daily deal is a game like any other: the same shuffle, scored, into the top ten, and
// its report carries the day it belongs to.
TEST_F(GameTableTest, DailyDealIsTheDaysDealScoredAndRecordedWithItsDate) {
    ports.clock.today = {2027, 1, 5};
    ScriptDeal(ports.random, {{1, 2, 3, 4}});
    table.PlayDaily();
    EXPECT_EQ(table.Game().deal, 1299805209);
    EXPECT_EQ(ports.random.seededWith.back(), 1299805209u);
    EXPECT_FALSE(table.Game().chosenDeal);
    EXPECT_EQ(table.DailyNote(), DailyClamp::None);
    Enter("1x2x3x4");
    for (int hand = 2; hand <= kHands; ++hand) {
        table.Next();
    }
    table.Solve();
    ASSERT_EQ(log.games.size(), 1u);
    EXPECT_TRUE(log.games[0].finished);
    ASSERT_TRUE(log.games[0].daily.has_value());
    EXPECT_EQ(*log.games[0].daily, (Date{2027, 1, 5}));
    EXPECT_EQ(ports.topTen.totals, std::vector<std::int32_t>{70000});

    // A game from New afterwards is no daily game.
    table.NewGame();
    table.NewGame();
    ASSERT_EQ(log.games.size(), 2u);
    EXPECT_FALSE(log.games[1].daily.has_value());
}

TEST_F(GameTableTest, DailyDealOfAClampedClockSaysSoUntilTheStatusChanges) {
    ports.clock.today = {1970, 1, 1};
    table.PlayDaily();
    EXPECT_EQ(table.Game().deal, DailyDeal(kFirstDailyDate));
    EXPECT_EQ(table.Game().daily, kFirstDailyDate);
    EXPECT_EQ(table.DailyNote(), DailyClamp::Before);
    table.PlayOperator(0); // refused: "Select a numeric number"
    EXPECT_EQ(table.DailyNote(), DailyClamp::None);
    ports.clock.today = {12000, 6, 1};
    table.PlayDaily();
    EXPECT_EQ(table.Game().daily, kLastDailyDate);
    EXPECT_EQ(table.DailyNote(), DailyClamp::After);
}

} // namespace
} // namespace quorix
