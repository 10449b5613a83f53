// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard: operator keys and their aliases, the 1-and-10 handling, and when keys count.
#include "game/tests/table_fixture.h"

namespace quorix {
namespace {

using fakes::GameTableTest;

TEST(GameTableKeys, KeysEnterCardsAndOperators) {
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
        // A table of its own: a waiting "1" outlives a new game.
        fakes::FakePorts ports;
        GameTable table(ports.dialogs, ports.clock, ports.random, ports.wave, ports.music,
                        ports.settings, ports.topTen);
        table.Start();
        fakes::ScriptDeal(ports.random, c.hand);
        table.NewGame();
        for (const char key : std::string_view(c.keys)) {
            table.TypeKey(static_cast<char16_t>(key));
        }
        EXPECT_EQ(table.Formula(), c.formula);
        EXPECT_EQ(table.State().pendingOne, c.pendingOne);
    }
}

TEST_F(GameTableTest, KeysBeforeTheFirstGameAreIgnored) {
    Type("1+2a10(");
    EXPECT_EQ(table.Formula(), "");
    EXPECT_FALSE(table.State().pendingOne);
    EXPECT_TRUE(ports.wave.played.empty());
    EXPECT_EQ(table.Status(), "To start, select menu Game/New");
}

TEST_F(GameTableTest, KeysAreIgnoredInTheTenthHandWhereOnlyTheMouseWorks) {
    fakes::HandValues hands;
    for (int value = 1; value <= kHands; ++value) {
        hands.push_back({value, value, value, value});
    }
    NewGame(hands);
    for (int hand = 1; hand < kHands; ++hand) {
        table.Next();
    }
    ASSERT_FALSE(table.NextEnabled());
    ASSERT_EQ(table.Card(0).value, 10);
    ports.wave.played.clear();
    const std::string status = table.Status();
    Type("1a0(+)x*/23456789-%");
    EXPECT_EQ(table.Formula(), "");
    EXPECT_TRUE(ports.wave.played.empty()) << "not even a click";
    EXPECT_EQ(table.Status(), status);
    EXPECT_FALSE(table.State().pendingOne);
    for (int k = 0; k < kPositions; ++k) {
        EXPECT_TRUE(table.Card(k).enabled) << k;
    }
    table.PlayCard(0);
    table.PlayOperator(0);
    EXPECT_EQ(table.Formula(), "10+") << "the mouse plays the tenth hand";
}

TEST_F(GameTableTest, KeysEnterNothingOnceTheHandIsOver) {
    NewGame({{1, 10, 2, 3}});
    table.Solve();
    const std::string shown = table.Formula();
    Type("1+a(10");
    EXPECT_EQ(table.Formula(), shown);
}

TEST_F(GameTableTest, WaitingOneSurvivesNextAndEntersTheNewHandsOne) {
    NewGame({{1, 10, 2, 3}, {5, 1, 6, 7}});
    Type("1");
    ASSERT_TRUE(table.State().pendingOne);
    table.Next();
    EXPECT_TRUE(table.State().pendingOne) << "dealing leaves the keyboard state alone";
    Type("+");
    EXPECT_EQ(table.Formula(), "1+");
    EXPECT_FALSE(table.Card(1).enabled) << "the 1 of the new hand was entered";
}

TEST_F(GameTableTest, WaitingOneSurvivesErase) {
    NewGame({{1, 10, 2, 3}});
    Type("1");
    table.Erase();
    Type("0");
    EXPECT_EQ(table.Formula(), "10");
}

} // namespace
} // namespace quorix
