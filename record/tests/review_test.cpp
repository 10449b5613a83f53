// SPDX-License-Identifier: GPL-3.0-or-later
// The review of a game played on the real table: what each hand may show, its solutions and
// which of them the player found.
#include "record/review.h"

#include "game/tests/table_fixture.h"

#include <gmock/gmock.h>

namespace quorix {
namespace {

using fakes::GameTableTest;

const ReviewedHand& HandOf(const std::vector<ReviewedHand>& hands, int number) {
    return hands.at(static_cast<std::size_t>(number - 1));
}

// Which solution of a hand a formula typed in another order would be.
std::optional<std::size_t> SolutionOf(const ReviewedHand& hand, const char* formula) {
    return MatchSolution(formula, hand.solutions);
}

TEST_F(GameTableTest, ReviewShowsTheSolutionsOfEndedHandsOnlyAndMarksThePlayersOwn) {
    NewGame({{1, 2, 3, 4}, {3, 7, 2, 8}, {1, 1, 1, 9}, {2, 3, 4, 6}, {5, 5, 5, 5}});
    ports.clock.Advance(5);
    Enter("2x3x4%1"); // the same solution as 1x2x3x4
    table.Next();
    Enter("(3-7)x(2-8)"); // 24 through -4 and -6: the game takes it, no listed solution is it
    table.Next();
    table.ClaimNoSolution(); // right
    table.Next();
    table.Solve();
    table.Next();
    Enter("5x5"); // hand 5 stays in play

    ASSERT_FALSE(WasDealt(GameRecord{}));
    ASSERT_TRUE(WasDealt(table.Game()));
    const std::vector<ReviewedHand> hands = ReviewHands(table.Game());
    ASSERT_EQ(hands.size(), static_cast<std::size_t>(kHands));

    const ReviewedHand& solved = HandOf(hands, 1);
    EXPECT_TRUE(solved.dealt && solved.ended);
    EXPECT_EQ(solved.solutions.size(), 3u);
    EXPECT_EQ(solved.difficulty, Difficulty(solved.solutions));
    ASSERT_TRUE(solved.playersSolution.has_value());
    EXPECT_EQ(solved.playersSolution, SolutionOf(solved, "1x2x3x4"));
    EXPECT_NE(solved.playersSolution, SolutionOf(solved, "(1+2+3)x4"));
    EXPECT_FALSE(solved.shownSolution.has_value());

    const ReviewedHand& throughNegative = HandOf(hands, 2);
    EXPECT_EQ(throughNegative.hand.ending, HandEnding::Solved);
    EXPECT_FALSE(throughNegative.solutions.empty());
    EXPECT_FALSE(throughNegative.playersSolution.has_value());

    const ReviewedHand& claimed = HandOf(hands, 3);
    EXPECT_TRUE(claimed.ended);
    EXPECT_TRUE(claimed.solutions.empty());
    EXPECT_EQ(claimed.difficulty, 3) << "a hand with no solution";

    const ReviewedHand& shown = HandOf(hands, 4);
    ASSERT_TRUE(shown.shownSolution.has_value());
    EXPECT_EQ(shown.shownSolution, SolutionOf(shown, shown.hand.formula.c_str()));
    EXPECT_FALSE(shown.playersSolution.has_value());

    const ReviewedHand& onTable = HandOf(hands, 5);
    EXPECT_TRUE(onTable.dealt);
    EXPECT_FALSE(onTable.ended);
    EXPECT_TRUE(onTable.solutions.empty()) << "the review never helps with the hand on the table";
    EXPECT_EQ(onTable.difficulty, 0);

    for (int number = 6; number <= kHands; ++number) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(HandOf(hands, number).dealt);
        EXPECT_TRUE(HandOf(hands, number).solutions.empty());
    }
    EXPECT_EQ(HandValues(onTable.hand), (std::array<int, kPositions>{5, 5, 5, 5}));
}

TEST_F(GameTableTest, TheHandLeftWithTheGameShowsItsSolutions) {
    NewGame({{3, 3, 8, 8}});
    table.NewGame(); // hand 1 left on the table: over now
    ASSERT_EQ(log.games.size(), 1u);
    const std::vector<ReviewedHand> hands = ReviewHands(log.games[0]);
    const ReviewedHand& hand = hands.front();
    EXPECT_EQ(hand.hand.ending, HandEnding::Abandoned);
    EXPECT_TRUE(hand.ended);
    ASSERT_EQ(hand.solutions.size(), 1u);
    EXPECT_TRUE(hand.solutions[0].needsFraction);
    EXPECT_EQ(hand.difficulty, 5);
}

} // namespace
} // namespace quorix
