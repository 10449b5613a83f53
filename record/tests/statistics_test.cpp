// SPDX-License-Identifier: GPL-3.0-or-later
// The player's figures from recorded games, worked out by hand.
#include "record/statistics.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>
#include <vector>

namespace quorix {
namespace {

// The defaults let a test name only the figures it is about. Formula and points are not set here
// and keep the defaults of `HandRecord`.
HandRecord Hand(HandEnding ending, std::int64_t seconds = 0, int hints = 0, int wrongClaims = 0,
                std::array<CardIndex, kPositions> cards = {0, 4, 8, 12}) {
    HandRecord hand;
    hand.cards = cards;
    hand.ending = ending;
    hand.seconds = seconds;
    hand.hints = hints;
    hand.wrongClaims = wrongClaims;
    return hand;
}

// Copies `hands` to the front of the game's hands, and the places after them keep their defaults.
// The index is not checked, so pass at most `kHands` hands.
GameRecord Game(std::int64_t total, bool finished, std::vector<HandRecord> hands = {}) {
    GameRecord game;
    game.total = total;
    game.finished = finished;
    for (std::size_t i = 0; i < hands.size(); ++i) {
        game.hands[i] = hands[i];
    }
    return game;
}

TEST(RecordStatistics, AnEmptyRecordHasNothingToShow) {
    const RecordStatistics figures = ComputeStatistics({});
    EXPECT_EQ(figures.gamesFinished, 0);
    EXPECT_EQ(figures.gamesLeft, 0);
    // With no game to average or compare, these hold no value at all, which differs from a best
    // total or mean of 0.
    EXPECT_FALSE(figures.bestTotal || figures.meanTotal || figures.recentMeanTotal);
    EXPECT_FALSE(figures.fastestSolved || figures.meanSolvedSeconds);
    EXPECT_TRUE(figures.chartedTotals.empty());
}

TEST(RecordStatistics, TotalsComeFromFinishedGamesAndHandsFromEveryGame) {
    const std::vector<GameRecord> games = {
        Game(70000, true,
             {Hand(HandEnding::Solved, 12, 0, 1, {0, 4, 8, 12}),
              Hand(HandEnding::NoSolutionRight, 3), Hand(HandEnding::SolverShown, 7, 0, 2),
              Hand(HandEnding::HintsToTheEnd, 840, 12), Hand(HandEnding::Passed, 141, 2)}),
        // Left by New: its hands count, its total does not.
        Game(900000, false,
             {Hand(HandEnding::Solved, 4, 1, 0, {20, 24, 28, 32}), Hand(HandEnding::Abandoned)}),
        Game(20000, true, {Hand(HandEnding::Solved, 4, 0, 0, {36, 37, 38, 39})}),
    };
    const RecordStatistics figures = ComputeStatistics(games);
    EXPECT_EQ(figures.gamesFinished, 2);
    EXPECT_EQ(figures.gamesLeft, 1);
    // The left game's 900000 would win if totals of unfinished games counted.
    EXPECT_EQ(figures.bestTotal, 70000);
    // (70000 + 20000) / 2. The recent mean is the same because both finished games fit in its
    // window.
    EXPECT_EQ(figures.meanTotal, 45000.0);
    EXPECT_EQ(figures.recentMeanTotal, 45000.0);
    EXPECT_EQ(figures.recentGames, 2);
    EXPECT_EQ(figures.handsSolved, 3);
    EXPECT_EQ(figures.rightClaims, 1);
    // 1 on a solved hand plus 2 on the hand where the solver was shown: wrong claims add up
    // whatever the ending.
    EXPECT_EQ(figures.wrongClaims, 3);
    EXPECT_EQ(figures.solverUses, 1);
    // 12 + 2 from the first game and 1 from the left one.
    EXPECT_EQ(figures.hints, 15);
    ASSERT_TRUE(figures.fastestSolved.has_value());
    // The right claim took only 3 seconds but is no solved hand, so 4 is the fastest.
    EXPECT_EQ(figures.fastestSolved->seconds, 4);
    EXPECT_EQ(figures.fastestSolved->cards, (std::array<CardIndex, kPositions>{20, 24, 28, 32}))
        << "of two equally fast hands, the first";
    // (12 + 4 + 4) / 3, compared exactly, over the solved hands of finished and left games alike.
    EXPECT_EQ(figures.meanSolvedSeconds, 20.0 / 3);
    EXPECT_EQ(figures.chartedTotals, (std::vector<std::int64_t>{70000, 20000}));
}

TEST(RecordStatistics, TheRecentMeanAndTheChartTakeTheLastFinishedGames) {
    std::vector<GameRecord> games;
    for (int i = 1; i <= 60; ++i) {
        games.push_back(Game(i * 1000, true));
        // An unfinished game follows each finished one, so a window that counted records before
        // filtering would fail: the last 10 records hold only 5 finished games.
        games.push_back(Game(5, false)); // never among the totals
    }
    const RecordStatistics figures = ComputeStatistics(games);
    EXPECT_EQ(figures.gamesFinished, 60);
    EXPECT_EQ(figures.bestTotal, 60000);
    // The mean of 1000 to 60000 in steps of 1000 is (1000 + 60000) / 2.
    EXPECT_EQ(figures.meanTotal, 30500.0);
    EXPECT_EQ(figures.recentGames, 10);
    EXPECT_EQ(figures.recentMeanTotal, 55500.0) << "games 51 to 60";
    std::vector<std::int64_t> last50(50);
    // Counts 11 to 60, which the loop turns into 11000 to 60000.
    std::iota(last50.begin(), last50.end(), 11);
    for (auto& total : last50) {
        total *= 1000;
    }
    EXPECT_EQ(figures.chartedTotals, last50) << "games 11 to 60, oldest first";
    EXPECT_FALSE(figures.fastestSolved.has_value());
}

TEST(RecordStatistics, TheLargestFieldsAddUpWithoutOverflow) {
    // The largest counts a hand can hold, in more hands than a 32-bit figure or a 64-bit sum
    // of seconds can take.
    constexpr std::int64_t kMostInAnInt = std::numeric_limits<int>::max();
    // 2^53 seconds in each of 125 x 10 solved hands: a signed 64-bit sum overflows from 1024 such
    // hands on. Multiples of 2^53 this small are exact as doubles, so the mean can be compared
    // exactly.
    constexpr std::int64_t kLongHand = std::int64_t{1} << 53;
    constexpr std::int64_t kGames = 125;
    std::vector<GameRecord> games;
    // Passed hands stay out of the solved mean while their hints and wrong claims still add up,
    // here to 4294967294 each.
    games.push_back(Game(0, false,
                         {Hand(HandEnding::Passed, 0, std::numeric_limits<int>::max(),
                               std::numeric_limits<int>::max()),
                          Hand(HandEnding::Passed, 0, std::numeric_limits<int>::max(),
                               std::numeric_limits<int>::max())}));
    for (std::int64_t i = 0; i < kGames; ++i) {
        games.push_back(
            Game(0, true, std::vector<HandRecord>(kHands, Hand(HandEnding::Solved, kLongHand))));
    }
    const RecordStatistics figures = ComputeStatistics(games);
    EXPECT_EQ(figures.hints, 2 * kMostInAnInt);
    EXPECT_EQ(figures.wrongClaims, 2 * kMostInAnInt);
    EXPECT_EQ(figures.handsSolved, kGames * kHands);
    EXPECT_EQ(figures.meanSolvedSeconds, static_cast<double>(kLongHand));
    ASSERT_TRUE(figures.fastestSolved.has_value());
    EXPECT_EQ(figures.fastestSolved->seconds, kLongHand);
}

TEST(RecordStatistics, TheGameInPlayCountsItsHandsButNoTotalAndNoGame) {
    const std::vector<GameRecord> games = {
        Game(70000, true, {Hand(HandEnding::Solved, 12), Hand(HandEnding::SolverShown, 7)})};
    // One hand solved between hands, the next on the table with a hint and a wrong claim.
    const GameRecord inPlay =
        Game(50000, false,
             {Hand(HandEnding::Solved, 6, 0, 0, {1, 5, 9, 13}), Hand(HandEnding::InPlay, 0, 1, 1)});
    // The same games without and with the game in play, so that each difference below comes from
    // that one argument.
    const RecordStatistics without = ComputeStatistics(games);
    const RecordStatistics figures = ComputeStatistics(games, &inPlay);
    EXPECT_FALSE(without.countsGameInPlay);
    EXPECT_TRUE(figures.countsGameInPlay);
    EXPECT_EQ(without.handsSolved, 1);
    EXPECT_EQ(figures.handsSolved, 2);
    EXPECT_EQ(figures.hints, 1);
    EXPECT_EQ(figures.wrongClaims, 1);
    // (12 + 6) / 2. Neither the 7 seconds of the solver's hand nor the 0 seconds of the hand still
    // on the table enters the mean.
    EXPECT_EQ(figures.meanSolvedSeconds, 9.0);
    ASSERT_TRUE(figures.fastestSolved.has_value());
    EXPECT_EQ(figures.fastestSolved->cards, (std::array<CardIndex, kPositions>{1, 5, 9, 13}));
    // Not finished and not left, and its total so far is no game's total.
    EXPECT_EQ(figures.gamesFinished, 1);
    EXPECT_EQ(figures.gamesLeft, 0);
    // Counting the 50000 so far would give 60000.
    EXPECT_EQ(figures.meanTotal, 70000.0);
    EXPECT_EQ(figures.chartedTotals, (std::vector<std::int64_t>{70000}));
}

} // namespace
} // namespace quorix
