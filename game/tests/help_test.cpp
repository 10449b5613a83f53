// SPDX-License-Identifier: GPL-3.0-or-later
// Hint, Solver and No Solution on the table: the hint walk, its time penalty, and agreement.
#include "game/tests/table_fixture.h"
#include "solver/solver.h"

#include <gmock/gmock.h>

#include <array>

namespace quorix {
namespace {

using fakes::FakePorts;
using fakes::GameTableTest;
using ::testing::ElementsAre;
using ::testing::Ge;
using ::testing::Le;

void Hint(GameTable& table) {
    table.Hint();
}

// The solver's own answer for the hand on the table, asked directly, in table order. The tests
// below assert it first only as the premise of their walk (a regression snapshot of the search:
// the search itself is checked independently in solver/tests), so that a changed search fails
// here with its new answer rather than somewhere in the middle of a hint walk.
std::string SolveCurrentHand(const GameTable& table) {
    const int hand = table.State().handNumber;
    const Deck& deck = table.CurrentDeck();
    return SolutionText(FindSolution(CardValue(deck.At(hand, 1)), CardValue(deck.At(hand, 2)),
                                     CardValue(deck.At(hand, 3)), CardValue(deck.At(hand, 4))));
}

TEST_F(GameTableTest, TwelveHintsWalkThroughOneTwoThreeFour) {
    NewGame({{1, 2, 3, 4}});
    ASSERT_EQ(SolveCurrentHand(table), "(1x2)x(3x4)=24");
    const char* formulas[] = {"(",         "(1",         "(1x",        "(1x2",
                              "(1x2)",     "(1x2)x",     "(1x2)x(",    "(1x2)x(3",
                              "(1x2)x(3x", "(1x2)x(3x4", "(1x2)x(3x4", "(1x2)x(3x4)=24"};
    int hint = 0;
    for (const char* formula : formulas) {
        ++hint;
        SCOPED_TRACE(hint);
        ASSERT_TRUE(table.HintEnabled());
        Hint(table);
        EXPECT_EQ(table.Formula(), formula);
        EXPECT_EQ(table.State().accumulatedSeconds, 70 * hint);
        EXPECT_EQ(table.Status(), "Enter fomula by click buttons") << "a hint never judges";
    }
    EXPECT_EQ(table.State().hintsTaken, 12u);
    EXPECT_FALSE(table.HintEnabled());
    EXPECT_FALSE(table.EntryEnabled()) << "the hand is over";
    EXPECT_EQ(table.ShownScore(), 0) << "unscored";
    EXPECT_TRUE(table.ClockRunning());
    Hint(table); // a disabled button does nothing
    EXPECT_EQ(table.State().accumulatedSeconds, 840);
}

TEST_F(GameTableTest, HintTakesATenInOneStep) {
    NewGame({{10, 10, 4, 4}});
    ASSERT_EQ(SolveCurrentHand(table), "(10x10-4)%4=24");
    Hint(table);
    Hint(table);
    EXPECT_EQ(table.Formula(), "(10");
    EXPECT_EQ(table.State().hintsTaken, 2u);
    EXPECT_EQ(table.State().accumulatedSeconds, 140) << "two hints, the 10 costs once";
    EXPECT_FALSE(table.Card(0).enabled);
    EXPECT_EQ(table.Card(0).picture, TableCard::kNoPicture);
    EXPECT_TRUE(table.Card(1).enabled) << "only one 10 is taken";
}

TEST_F(GameTableTest, HintOnAHandWithoutSolutionEndsItFree) {
    NewGame({{1, 1, 1, 1}});
    Hint(table);
    EXPECT_EQ(table.Formula(), "No solution!");
    EXPECT_EQ(table.State().accumulatedSeconds, 0);
    EXPECT_FALSE(table.HintEnabled());
    EXPECT_FALSE(table.EntryEnabled());
    EXPECT_EQ(table.ShownScore(), 0);
    for (int k = 0; k < kPositions; ++k) {
        EXPECT_FALSE(table.Card(k).enabled);
    }
}

TEST_F(GameTableTest, FormulaFinishedAfterThreeHintsScoresWithTheirTime) {
    NewGame({{1, 2, 3, 4}});
    Hint(table);
    Hint(table);
    Hint(table);
    ASSERT_EQ(table.Formula(), "(1x");
    ports.clock.Advance(5);
    Enter("2)x3x4");
    EXPECT_EQ(table.Formula(), "(1x2)x3x4 = 24");
    EXPECT_EQ(table.State().accumulatedSeconds, 215);
    EXPECT_EQ(table.ShownScore(), 30000) << "215 s is the band of 200..249 s";
}

TEST_F(GameTableTest, EraseRestartsTheHintsAndEachCostsAgain) {
    NewGame({{1, 2, 3, 4}});
    Hint(table);
    Hint(table);
    table.Erase();
    EXPECT_EQ(table.State().hintsTaken, 0u);
    Hint(table);
    EXPECT_EQ(table.Formula(), "(");
    EXPECT_EQ(table.State().accumulatedSeconds, 210);
}

TEST_F(GameTableTest, HintAfterThePlayersOwnInputStillCountsButKeepsARefusedCard) {
    NewGame({{1, 2, 3, 4}});
    Enter("2");
    Hint(table); // "(" after a number is refused
    EXPECT_EQ(table.Status(), "Select an Operator");
    Hint(table); // the "1" is refused after a number, so its card stays
    EXPECT_EQ(table.Formula(), "2");
    EXPECT_EQ(table.Status(), "Select an operator");
    EXPECT_TRUE(table.Card(0).enabled);
    EXPECT_EQ(table.Card(0).picture, table.CurrentDeck().At(1, 1));
    EXPECT_EQ(table.State().hintsTaken, 2u);
    EXPECT_EQ(table.State().accumulatedSeconds, 140);
    EXPECT_TRUE(table.HintEnabled());
}

// A hinted value the formula refused, or one whose card the player has already used, must not
// let a later formula be judged without every card in it once: the card of a refused value
// stays on the table, and a value without a card left is not entered.
TEST_F(GameTableTest, HintedValueGoesInOnlyWithItsCard) {
    const struct {
        fakes::HandValues hand;
        const char* solution;
        const char* before; // entered by the player before the one hint
        const char* formulaAfterHint;
        const char* status;
        std::array<bool, kPositions> available;
        const char* after; // entered by the player afterwards, ending the hand
        const char* judged;
    } cases[] = {
        // The "9" is refused after the 6: the 9 stays, and 6x((3+1)) cannot be judged.
        {{{6, 9, 1, 3}},
         "9x(3-1)+6=24",
         "6",
         "6",
         "Select an operator",
         {false, true, true, true},
         "x((3+1)x9",
         "6x((3+1)x9) = 216"},
        // The only 9 is already in the formula: the hinted "9" is not entered a second time.
        {{{9, 8, 8, 1}},
         "9+8+(8-1)=24",
         "9x",
         "9x",
         "Enter fomula by click buttons",
         {false, true, true, true},
         "8+8-1",
         "9x8+8-1 = 79"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solution);
        NewGame(c.hand);
        ASSERT_EQ(SolveCurrentHand(table), c.solution);
        Enter(c.before);
        Hint(table);
        EXPECT_EQ(table.Formula(), c.formulaAfterHint);
        EXPECT_EQ(table.Status(), c.status);
        EXPECT_EQ(table.State().hintsTaken, 1u);
        EXPECT_EQ(table.State().accumulatedSeconds, 70) << "the hint counts all the same";
        for (int k = 0; k < kPositions; ++k) {
            EXPECT_EQ(table.Card(k).enabled, c.available[static_cast<std::size_t>(k)]) << k;
        }
        Enter(c.after);
        EXPECT_EQ(table.Formula(), c.judged);
        EXPECT_EQ(table.Status(), "Wrong, try again!");
    }
}

TEST_F(GameTableTest, SolverShowsTheSolutionAndEndsTheHandUnscored) {
    const struct {
        fakes::HandValues hand;
        const char* shown;
    } cases[] = {{{{1, 2, 3, 4}}, "(1x2)x(3x4)=24"}, {{{1, 1, 1, 1}}, "No solution!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        NewGame(c.hand);
        Enter("1+");
        ports.wave.played.clear();
        table.Solve();
        EXPECT_EQ(table.Formula(), c.shown);
        EXPECT_EQ(table.Status(), "");
        EXPECT_TRUE(ports.wave.played.empty());
        EXPECT_FALSE(table.SolverEnabled());
        EXPECT_FALSE(table.HintEnabled());
        EXPECT_TRUE(table.NextEnabled());
        EXPECT_EQ(table.ShownScore(), 0);
        EXPECT_TRUE(table.ClockRunning());
    }
}

TEST_F(GameTableTest, RightNoSolutionClaimScoresLikeARightFormula) {
    NewGame({{1, 1, 1, 1}});
    ports.clock.Advance(20);
    table.Tick();
    table.ClaimNoSolution();
    EXPECT_EQ(table.Formula(), "No solution!");
    EXPECT_EQ(table.Status(), "Right!");
    ASSERT_EQ(ports.wave.played.size(), 1u);
    EXPECT_THAT(ports.wave.played[0], ::testing::AllOf(Ge(1006), Le(1008)));
    EXPECT_FALSE(table.ClockRunning());
    EXPECT_EQ(table.ShownScore(), 69900); // 19900 + 50000
}

TEST_F(GameTableTest, WrongNoSolutionClaimOnlySaysSo) {
    NewGame({{1, 2, 3, 4}});
    Enter("1+");
    ports.wave.played.clear();
    table.ClaimNoSolution();
    EXPECT_EQ(table.Status(), "Wrong, try again!");
    ASSERT_EQ(ports.wave.played.size(), 1u);
    EXPECT_THAT(ports.wave.played[0], ::testing::AllOf(Ge(1002), Le(1004)));
    EXPECT_EQ(table.Formula(), "1+");
    EXPECT_EQ(table.State().accumulatedSeconds, 0);
    EXPECT_TRUE(table.ClockRunning());
    EXPECT_TRUE(table.EntryEnabled());
    EXPECT_TRUE(table.Card(1).enabled);
}

TEST_F(GameTableTest, SolverOnHandTenEndsTheGameWithTheTotalSoFar) {
    NewGame({{1, 2, 3, 4}});
    Enter("1x2x3x4");
    for (int hand = 1; hand < kHands; ++hand) {
        table.Next();
    }
    table.Solve();
    EXPECT_THAT(ports.dialogs.messages, ElementsAre("Congratulation! You got 70000"));
    EXPECT_THAT(ports.topTen.totals, ElementsAre(70000));
}

// The three actions on the same hands, each on its own table fed the same numbers: the hint
// walk ends on the Solver's text, and No Solution is right exactly when that text says so.
TEST(GameHelp, HintSolverAndNoSolutionAgree) {
    int withoutSolution = 0;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        FakePorts hinted, solved, claimed;
        hinted.random = fakes::FakeRandom(seed);
        solved.random = fakes::FakeRandom(seed);
        claimed.random = fakes::FakeRandom(seed);
        auto make = [](FakePorts& p) {
            auto table = std::make_unique<GameTable>(p.dialogs, p.clock, p.random, p.wave, p.music,
                                                     p.settings, p.topTen);
            table->Start();
            table->NewGame();
            return table;
        };
        auto a = make(hinted);
        auto b = make(solved);
        auto c = make(claimed);
        for (int hand = 1; hand <= kHands; ++hand) {
            const std::string solution = SolveCurrentHand(*a);
            int hints = 0;
            while (a->HintEnabled() && hints < 40) {
                Hint(*a);
                ++hints;
            }
            b->Solve();
            c->ClaimNoSolution();
            EXPECT_EQ(a->Formula(), b->Formula());
            EXPECT_EQ(b->Formula(), solution);
            const bool none = solution == "No solution!";
            withoutSolution += none ? 1 : 0;
            EXPECT_EQ(c->Status() == "Right!", none) << solution;
            EXPECT_EQ(hints, none ? 1
                                  : static_cast<int>(solution.size()) - 2 -
                                        static_cast<int>(
                                            std::count(solution.begin(), solution.end(), '0')))
                << solution << ": one hint per token up to and including '='";
            a->Next();
            b->Next();
            c->Next();
        }
    }
    EXPECT_GT(withoutSolution, 0) << "the sample should hold hands of both kinds";
}

} // namespace
} // namespace quorix
