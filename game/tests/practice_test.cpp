// SPDX-License-Identifier: GPL-3.0-or-later
// Practice by difficulty: the sets of each difficulty, hands drawn as often as a deck deals
// them, and a practice hand at the table that is judged but never scored.
#include "game/practice.h"
#include "game/tests/table_fixture.h"
#include "solver/solutions.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace quorix {
namespace {

using fakes::GameTableTest;

// The counts of sets that the readme's table of difficulties gives, and all the deck's draws.
TEST(PracticeSets, EachDifficultyHoldsItsSetsWithTheDecksDraws) {
    const int expected[] = {715, 49, 162, 167 + 149, 178, 10};
    std::int64_t draws = 0;
    for (int difficulty = kAnyDifficulty; difficulty <= kHardestDifficulty; ++difficulty) {
        SCOPED_TRACE(difficulty);
        EXPECT_EQ(static_cast<int>(PracticeSets(difficulty).size()), expected[difficulty]);
        for (const PracticeSet& set : PracticeSets(difficulty)) {
            if (difficulty != kAnyDifficulty) {
                EXPECT_EQ(Difficulty(Solutions(set.values)), difficulty);
                draws += set.draws;
            }
        }
    }
    EXPECT_EQ(draws, 91390); // C(40, 4): every draw of four cards lies in one set
    const auto find = [](std::array<int, kPositions> values) {
        for (const PracticeSet& set : PracticeSets(kAnyDifficulty)) {
            if (set.values == values) {
                return set.draws;
            }
        }
        return std::int64_t{0};
    };
    EXPECT_EQ(find({1, 2, 3, 4}), 256);
    EXPECT_EQ(find({3, 3, 8, 8}), 36);
    EXPECT_EQ(find({5, 5, 5, 5}), 1);
    EXPECT_TRUE(PracticeSets(6).empty());
}

// The generator behind the draws in this test: the program's own conversion, from a fixed
// seed, so that the figures below are the same in every run.
class SeededRandom final : public Random {
public:
    void SeedFromClock() override {}
    void Seed(std::uint64_t seed) override { engine_.seed(seed); }
    std::int32_t DealFromClock() override { return 1; }
    double Next() override { return last_ = static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double Last() const override { return last_; }

private:
    std::mt19937_64 engine_{20270105};
    double last_ = 0;
};

// Pearson's statistic of `counts` against the sets' draws, and the value it stays below but
// once in a thousand runs when the draws follow the deck (Wilson and Hilferty's approximation
// of the chi-square quantile, z = 3.09).
struct ChiSquare {
    double statistic = 0;
    double limit = 0;
};

ChiSquare Against(std::span<const PracticeSet> sets,
                  const std::map<std::array<int, 4>, int>& counts, int hands) {
    std::int64_t total = 0;
    for (const PracticeSet& set : sets) {
        total += set.draws;
    }
    ChiSquare chi;
    for (const PracticeSet& set : sets) {
        const double expected = static_cast<double>(hands) * static_cast<double>(set.draws) /
                                static_cast<double>(total);
        const auto found = counts.find(set.values);
        const double observed = found == counts.end() ? 0.0 : found->second;
        chi.statistic += (observed - expected) * (observed - expected) / expected;
    }
    const double k = static_cast<double>(sets.size() - 1);
    const double h = 2.0 / (9.0 * k);
    chi.limit = k * std::pow(1.0 - h + 3.09 * std::sqrt(h), 3.0);
    return chi;
}

// Every hand drawn is of the difficulty asked for, its cards are four different cards, and the
// sets come as often as the deck deals them: a draw that took every set alike would fail.
TEST(PracticeHands, AreOfTheirDifficultyAndFollowTheDecksFrequencies) {
    SeededRandom random;
    for (int difficulty = kAnyDifficulty; difficulty <= kHardestDifficulty; ++difficulty) {
        SCOPED_TRACE(difficulty);
        const std::span<const PracticeSet> sets = PracticeSets(difficulty);
        const int hands = 400 * static_cast<int>(sets.size());
        std::map<std::array<int, 4>, int> counts;
        std::map<CardIndex, int> suitsOfTheAces;
        for (int i = 0; i < hands; ++i) {
            std::array<CardIndex, kPositions> cards = DrawPracticeHand(sets, random);
            std::array<int, kPositions> values{};
            for (std::size_t k = 0; k < cards.size(); ++k) {
                ASSERT_GE(cards[k], 0);
                ASSERT_LT(cards[k], 40);
                values[k] = CardValue(cards[k]);
                if (cards[k] < 4) {
                    ++suitsOfTheAces[cards[k]];
                }
            }
            std::sort(cards.begin(), cards.end());
            ASSERT_EQ(std::adjacent_find(cards.begin(), cards.end()), cards.end());
            std::sort(values.begin(), values.end());
            ++counts[values];
        }
        if (difficulty != kAnyDifficulty) {
            for (const auto& [values, count] : counts) {
                ASSERT_EQ(Difficulty(Solutions(values)), difficulty);
            }
        }
        const ChiSquare chi = Against(sets, counts, hands);
        std::printf("difficulty %d: %zu sets, %d hands, chi-square %.1f, limit %.1f\n", difficulty,
                    sets.size(), hands, chi.statistic, chi.limit);
        EXPECT_LT(chi.statistic, chi.limit);
        // The same test sees through a draw that takes every set alike.
        std::map<std::array<int, 4>, int> alike;
        for (const PracticeSet& set : sets) {
            alike[set.values] = hands / static_cast<int>(sets.size());
        }
        if (difficulty != 5) { // the hardest sets happen to be drawn nearly alike
            EXPECT_GT(Against(sets, alike, hands).statistic, chi.limit);
        }
        // No suit is favoured.
        for (const auto& [ace, count] : suitsOfTheAces) {
            const double share =
                static_cast<double>(count) / static_cast<double>(suitsOfTheAces.begin()->second);
            EXPECT_NEAR(share, 1.0, 0.2) << "ace " << ace;
        }
    }
}

// A practice hand is judged like any hand and reported apart from games; it scores nothing,
// never reaches the top ten, and Next deals another of the same difficulty. Leaving it for a
// game asks nothing.
TEST_F(GameTableTest, APracticeHandIsJudgedButNeverScored) {
    table.StartPractice(1);
    ASSERT_TRUE(table.Practising());
    EXPECT_FALSE(table.GameInPlay());
    EXPECT_FALSE(table.Bonus());
    EXPECT_FALSE(table.ShownScore());
    std::array<int, kPositions> values{};
    for (int k = 0; k < kPositions; ++k) {
        values[static_cast<std::size_t>(k)] = table.Card(k).value;
    }
    EXPECT_EQ(Difficulty(Solutions(values)), 1);
    const std::vector<Solution> solutions = Solutions(values);
    // Enter the first solution, card by card, as a player would.
    ports.clock.Advance(9);
    Enter(solutions.front().formula);
    EXPECT_EQ(table.Status(), "Right!");
    EXPECT_FALSE(table.EntryEnabled());
    EXPECT_EQ(table.PracticeHand().ending, HandEnding::Solved);
    EXPECT_FALSE(table.ShownScore());
    ASSERT_EQ(log.practice.size(), 1u);
    EXPECT_EQ(log.practice[0].hand.ending, HandEnding::Solved);
    EXPECT_EQ(log.practice[0].hand.seconds, 9);
    EXPECT_EQ(log.practice[0].hand.points, 0);
    EXPECT_EQ(log.practice[0].difficulty, 1);
    EXPECT_EQ(log.practice[0].date, ports.clock.today);

    table.Next();
    EXPECT_TRUE(table.EntryEnabled());
    table.Next(); // passed
    ASSERT_EQ(log.practice.size(), 2u);
    EXPECT_EQ(log.practice[1].hand.ending, HandEnding::Passed);
    EXPECT_EQ(log.practice[1].difficulty, 1);
    table.Solve();
    ASSERT_EQ(log.practice.size(), 3u);

    EXPECT_TRUE(log.games.empty());
    EXPECT_TRUE(log.hands.empty());
    EXPECT_TRUE(ports.topTen.totals.empty());
    table.NewGame();
    EXPECT_FALSE(table.Practising());
    EXPECT_TRUE(ports.dialogs.asked.empty());
    EXPECT_EQ(table.Bonus(), GameTable::kStartBonus);
    EXPECT_EQ(log.practice.size(), 3u);
}

// A game in play is left without a question for practice, and logged as left; the last game
// stays what the review shows.
TEST_F(GameTableTest, PracticeLeavesTheGameInPlayAndKeepsItForTheReview) {
    NewGame({{1, 2, 3, 4}});
    Enter("1x2x3x4");
    table.Next();
    table.StartPractice(kAnyDifficulty);
    EXPECT_TRUE(ports.dialogs.asked.empty());
    ASSERT_EQ(log.games.size(), 1u);
    EXPECT_FALSE(log.games[0].finished);
    EXPECT_EQ(table.Game().hands[0].ending, HandEnding::Solved);
    EXPECT_EQ(table.Game().hands[1].ending, HandEnding::Abandoned);
    table.Hint();
    EXPECT_EQ(table.Game().hands[0].hints, 0);
    EXPECT_EQ(table.PracticeHand().hints, 1);
}

} // namespace
} // namespace quorix
