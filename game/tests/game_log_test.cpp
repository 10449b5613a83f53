// SPDX-License-Identifier: GPL-3.0-or-later
// What the table reports of a game as it is played: each hand's end, and the game's.
#include "game/tests/table_fixture.h"

#include <gmock/gmock.h>

namespace quorix {
namespace {

using fakes::GameTableTest;
using ::testing::ElementsAre;

// Every way a hand can end, each in a hand of its own, with what the report must hold.
TEST_F(GameTableTest, EachWayAHandEndsIsReportedOnceWithItsTimeHintsAndPoints) {
    // Each value takes its next unused suit, so the four 1s here are four different cards, as are
    // the four 10s. No value may appear more than four times across the hands, or the layout's
    // assert fires.
    NewGame(
        {{1, 2, 3, 4}, {1, 1, 1, 9}, {2, 3, 4, 6}, {2, 3, 4, 6}, {5, 6, 7, 8}, {10, 10, 10, 10}});
    ports.clock.Advance(12);
    Enter("1x2x3x4"); // solved in 12 s: 20000 + 50000
    table.Next();     // after a solved hand Next only deals
    ports.clock.Advance(3);
    table.ClaimNoSolution(); // right
    table.Next();
    // An unfinished entry that Solve replaces: the report must hold the Solver's text, not "2+".
    // The wrong claim before it is counted but costs no time, so the hand reads 7 s.
    Enter("2+");
    table.ClaimNoSolution(); // wrong: the hand goes on
    ports.clock.Advance(7);
    table.Solve();
    table.Next();
    // Two hints at 70 s each plus 1 s on the clock make the expected 141. Erase sets the table's
    // own hintsTaken back to 0, so the record needs a count that Erase leaves alone.
    table.Hint();
    table.Erase(); // the hint is paid for and counted even if erased
    table.Hint();
    ports.clock.Advance(1);
    table.Next(); // passed, with what was entered
    // The solution has 12 tokens up to and including "=", hence 12 hints and 840 s. The limit of
    // 30 keeps the test from hanging if the hints never run out.
    for (int hint = 0; hint < 30 && table.HintEnabled(); ++hint) {
        table.Hint();
    }
    table.Next();
    table.Hint(); // no solution: the hint ends the hand, free of time

    // Asserted, because the loop below indexes the reported hands and must not run past them.
    ASSERT_THAT(log.handNumbers, ElementsAre(1, 2, 3, 4, 5, 6));
    // The seconds include the hint penalties. The points belong to the one hand, not to the
    // running total: hand 2 reads 70000 while the game stands at 140000.
    const struct {
        HandEnding ending;
        const char* formula;
        std::int64_t seconds;
        int hints;
        int wrongClaims;
        std::int32_t points;
    } expected[] = {
        {HandEnding::Solved, "1x2x3x4 = 24", 12, 0, 0, 70000},
        {HandEnding::NoSolutionRight, "No solution!", 3, 0, 0, 70000},
        {HandEnding::SolverShown, "((4+6)-2)x3=24", 7, 0, 1, 0},
        {HandEnding::Passed, "(", 141, 2, 0, 0},
        {HandEnding::HintsToTheEnd, "(5-(8-7))x6=24", 70 * 12, 12, 0, 0},
        {HandEnding::HintsToTheEnd, "No solution!", 0, 1, 0, 0},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i + 1);
        const HandRecord& hand = log.hands[i];
        EXPECT_EQ(hand.ending, expected[i].ending);
        EXPECT_EQ(hand.formula, expected[i].formula);
        EXPECT_EQ(hand.seconds, expected[i].seconds);
        EXPECT_EQ(hand.hints, expected[i].hints);
        EXPECT_EQ(hand.wrongClaims, expected[i].wrongClaims);
        EXPECT_EQ(hand.points, expected[i].points);
        EXPECT_EQ(hand, table.Game().hands[i]) << "the game holds what was reported";
    }
    // The deck counts hands and positions from 1, the log from 0, so hands[3] is compared with
    // deck hand 4.
    EXPECT_EQ(log.hands[3].cards, (std::array<CardIndex, 4>{
                                      table.CurrentDeck().At(4, 1), table.CurrentDeck().At(4, 2),
                                      table.CurrentDeck().At(4, 3), table.CurrentDeck().At(4, 4)}));
    // Hand 6 has ended but Next has not been pressed, so hand 7 is still undealt.
    EXPECT_EQ(table.Game().hands[6].ending, HandEnding::NotPlayed);
    table.Next();
    EXPECT_EQ(table.Game().hands[6].ending, HandEnding::InPlay);
    EXPECT_EQ(log.hands.size(), 6u) << "Next after an ended hand reports nothing";
    EXPECT_EQ(table.Game().total, 140000);
    EXPECT_TRUE(log.games.empty()) << "the game goes on";
}

TEST_F(GameTableTest, TheTenthHandEndsTheGameBeforeItsMessage) {
    NewGame({{1, 2, 3, 4}});
    Enter("1x2x3x4");
    // Nine calls lead to hand 10. The first leaves the solved hand and only deals; the other eight
    // pass hands 2 to 9.
    for (int hand = 1; hand < kHands; ++hand) {
        table.Next();
    }
    // Moved on in mid-game, so the date check below holds only if the record takes its date after
    // this point.
    ports.clock.today = {2026, 12, 30};
    table.Solve();
    ASSERT_EQ(log.games.size(), 1u);
    const GameRecord& game = log.games[0];
    EXPECT_TRUE(game.finished);
    EXPECT_EQ(game.total, 70000);
    EXPECT_EQ(game.date, (Date{2026, 12, 30}));
    EXPECT_EQ(game.hands[0].ending, HandEnding::Solved);
    for (int hand = 2; hand < kHands; ++hand) {
        EXPECT_EQ(game.hands[static_cast<std::size_t>(hand - 1)].ending, HandEnding::Passed);
    }
    EXPECT_EQ(game.hands[9].ending, HandEnding::SolverShown);
    EXPECT_THAT(log.messagesAtGameEnd, ElementsAre(0u)) << "logged before the box can block";
    EXPECT_FALSE(table.GameInPlay());
    EXPECT_EQ(table.Game(), game) << "the last game stays for the review";

    // Starting anew after a finished game must log nothing; Close then logs the new game, taking
    // the count from 1 to 2.
    table.NewGame();
    table.Close();
    EXPECT_EQ(log.games.size(), 2u) << "only the game left in play is logged again";
    table.Close();
    EXPECT_EQ(log.games.size(), 2u);
}

TEST_F(GameTableTest, AGameLeftByNewOrCloseIsLoggedUnfinished) {
    const struct { bool byClose; } cases[] = {{false}, {true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byClose);
        NewGame({{1, 2, 3, 4}, {5, 5, 5, 5}});
        // In the second case NewGame itself logs the game that the first case started last.
        // Without clearing, games[0] would be an older record.
        log.games.clear(); // the game the last case left in play
        Enter("1x2x3x4");
        table.Next();
        // Two of the four 5s stay unused, so nothing is judged and the hand is still in play when
        // the game is left.
        Enter("5x5");
        if (c.byClose) {
            table.Close();
        } else {
            table.NewGame();
        }
        ASSERT_EQ(log.games.size(), 1u);
        const GameRecord& game = log.games[0];
        EXPECT_FALSE(game.finished);
        EXPECT_EQ(game.total, 70000);
        EXPECT_EQ(game.hands[1].ending, HandEnding::Abandoned);
        EXPECT_EQ(game.hands[1].formula, "5x5");
        EXPECT_EQ(game.hands[2].ending, HandEnding::NotPlayed);
        EXPECT_EQ(table.GameInPlay(), !c.byClose) << "a new game is in play, none after Exit";
    }
}

TEST_F(GameTableTest, NothingIsLoggedBeforeTheFirstGame) {
    table.Next();
    table.Close();
    EXPECT_TRUE(log.hands.empty());
    EXPECT_TRUE(log.games.empty());
}

} // namespace
} // namespace quorix
