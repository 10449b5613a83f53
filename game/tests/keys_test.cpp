// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard: operator keys and their aliases, the 1-and-10 handling, and when keys count.
#include "game/tests/table_fixture.h"

namespace quorix {
namespace {

using fakes::GameTableTest;

TEST_F(GameTableTest, KeysEnterCardsAndOperators) {
    const struct {
        fakes::HandValues hand;
        const char* keys;
        const char* formula;
        bool pendingOne;
    } cases[] = {
        // A 1 and a 10 on the table: "1" waits for what follows.
        {{{1, 10, 2, 3}}, "10", "10", false},
        {{{1, 10, 2, 3}}, "1+", "1+", false},
        {{{1, 10, 2, 3}}, "a", "1", false},
        {{{1, 10, 2, 3}}, "A", "1", false},
        {{{1, 10, 2, 3}}, "1", "", true},
        {{{1, 10, 2, 3}}, "1 ", "1", false},      // any other key enters the waiting 1
        {{{1, 10, 2, 3}}, "12", "1", false},      // the 1, then the 2 is refused after a number
        {{{1, 10, 2, 3}}, "1(", "1", false},      // the 1, then "(" is refused after a number
        {{{10, 1, 2, 3}}, "10x1", "10x1", false}, // with the 10 gone, "1" is the 1
        // Only one of the two kinds: "1" means that one at once.
        {{{10, 2, 3, 4}}, "1", "10", false},
        {{{10, 2, 3, 4}}, "0", "", false},
        {{{1, 2, 3, 4}}, "1", "1", false},
        {{{1, 2, 3, 4}}, "0", "", false},
        // Operator keys and their aliases.
        {{{1, 2, 3, 4}}, "1X2", "1x2", false},
        {{{1, 2, 3, 4}}, "1*2", "1x2", false},
        {{{1, 2, 3, 4}}, "1/2", "1%2", false},
        {{{1, 2, 3, 4}}, "1\\2", "1%2", false},
        {{{1, 2, 3, 4}}, "(1+2)-3%4", "(1+2)-3%4 = 2.25", false},
        {{{1, 2, 3, 4}}, "5b2", "2", false}, // no 5 on the table; "b" is no key of the game
        {{{4, 1, 2, 3}}, "4x(1+2+3", "4x(1+2+3) = 24", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        table.MutableState().pendingOne = false;
        NewGame(c.hand);
        Type(c.keys);
        EXPECT_EQ(table.UserFormula(), c.formula);
        EXPECT_EQ(table.State().pendingOne, c.pendingOne);
    }
}

TEST_F(GameTableTest, KeysBeforeTheFirstGameAreIgnored) {
    Type("1+2a10(");
    EXPECT_EQ(table.UserFormula(), "");
    EXPECT_FALSE(table.State().pendingOne);
    EXPECT_TRUE(ports.wave.played.empty());
    EXPECT_EQ(table.StatusPanel(), "To start, select menu Game/New");
}

TEST_F(GameTableTest, KeysAreIgnoredInTheTenthHandWhereOnlyTheMouseWorks) {
    fakes::HandValues hands;
    for (int value = 1; value <= kHands; ++value) {
        hands.push_back({value, value, value, value});
    }
    NewGame(hands);
    for (int hand = 1; hand < kHands; ++hand) {
        table.ActionCtrl_Click(GameTable::kNext);
    }
    ASSERT_FALSE(table.ActionCtrlEnabled(GameTable::kNext));
    ASSERT_EQ(table.Card(0).valueText, "10");
    ports.wave.played.clear();
    const std::string status = table.StatusPanel();
    Type("1a0(+)x*/23456789-%");
    EXPECT_EQ(table.UserFormula(), "");
    EXPECT_TRUE(ports.wave.played.empty()) << "not even a click";
    EXPECT_EQ(table.StatusPanel(), status);
    EXPECT_FALSE(table.State().pendingOne);
    for (int k = 0; k < kPositions; ++k) {
        EXPECT_TRUE(table.Card(k).enabled) << k;
    }
    table.Card_Click(0);
    table.MOperator_Click(0);
    EXPECT_EQ(table.UserFormula(), "10+") << "the mouse plays the tenth hand";
}

TEST_F(GameTableTest, KeysEnterNothingOnceTheHandIsOver) {
    NewGame({{1, 10, 2, 3}});
    table.ActionCtrl_Click(GameTable::kSolver);
    const std::string shown = table.UserFormula();
    Type("1+a(10");
    EXPECT_EQ(table.UserFormula(), shown);
}

TEST_F(GameTableTest, WaitingOneSurvivesNextAndEntersTheNewHandsOne) {
    NewGame({{1, 10, 2, 3}, {5, 1, 6, 7}});
    Type("1");
    ASSERT_TRUE(table.State().pendingOne);
    table.ActionCtrl_Click(GameTable::kNext);
    EXPECT_TRUE(table.State().pendingOne) << "dealing leaves the keyboard state alone";
    Type("+");
    EXPECT_EQ(table.UserFormula(), "1+");
    EXPECT_FALSE(table.Card(1).enabled) << "the 1 of the new hand was entered";
}

TEST_F(GameTableTest, WaitingOneSurvivesErase) {
    NewGame({{1, 10, 2, 3}});
    Type("1");
    table.ClearFormula_Click();
    Type("0");
    EXPECT_EQ(table.UserFormula(), "10");
}

} // namespace
} // namespace quorix
