// SPDX-License-Identifier: GPL-3.0-or-later
// Numbered deals on the table: Game/New draws a number, a chosen number replays its hands.
#include "game/tests/table_fixture.h"
#include "base/random.h"

#include <gmock/gmock.h>

namespace quorix {
namespace {

using fakes::FakePorts;
using fakes::GameTableTest;
using ::testing::ElementsAre;

// A table on the real shared generator, so that the numbers and the deals are the game's own.
struct RealDealTable {
    RealDealTable() { table.Start(); }
    std::array<CardIndex, kHands * kPositions> Cards() const {
        std::array<CardIndex, kHands * kPositions> cards{};
        for (int hand = 1; hand <= kHands; ++hand) {
            for (int k = 1; k <= kPositions; ++k) {
                cards[static_cast<std::size_t>((hand - 1) * kPositions + k - 1)] =
                    table.CurrentDeck().At(hand, k);
            }
        }
        return cards;
    }
    FakePorts ports;
    SharedRandom random;
    GameTable table{ports.dialogs, ports.clock,    random,      ports.wave,
                    ports.music,   ports.settings, ports.topTen};
};

TEST(GameDealNumbers, TheSameNumberDealsTheSameHandsWhateverCameBefore) {
    RealDealTable fresh;
    fresh.table.PlayDeal(11982);

    RealDealTable played;
    // Another card back, games and sounds drawn from the same generator before the deal.
    played.random.Seed(99);
    played.table.Start();
    played.table.NewGame();
    played.table.Hint();
    played.table.ClaimNoSolution();
    played.table.Next();
    played.table.PlayDeal(2);
    played.table.Solve();
    played.table.PlayDeal(11982);

    EXPECT_EQ(fresh.Cards(), played.Cards());
    EXPECT_EQ(fresh.table.Card(0).value, 8) << "deal 11982 opens with 8 2 2 10";
    EXPECT_EQ(fresh.table.Card(3).value, 10);

    RealDealTable other;
    other.table.PlayDeal(11983);
    EXPECT_NE(fresh.Cards(), other.Cards());
}

TEST_F(GameTableTest, NewGameDrawsItsNumberAndAChosenDealIsMarked) {
    ports.random.nextDeal = 123456;
    table.NewGame();
    EXPECT_EQ(table.Game().deal, 123456);
    EXPECT_FALSE(table.Game().chosenDeal);
    EXPECT_THAT(ports.random.seededWith, ElementsAre(123456u)) << "the shuffle is seeded by it";

    table.PlayDeal(77);
    EXPECT_EQ(table.Game().deal, 77);
    EXPECT_TRUE(table.Game().chosenDeal);
    EXPECT_EQ(table.HandNumber(), 1);
    EXPECT_EQ(table.Bonus(), 20000);
    EXPECT_EQ(table.Status(), "Enter fomula by click buttons");
    ASSERT_EQ(log.games.size(), 1u) << "the game left for the deal is logged";
    EXPECT_EQ(log.games[0].deal, 123456);
}

TEST_F(GameTableTest, DealNumberBoxPlaysAGoodNumberAndKeepsABadOneForMending) {
    // Each entry is followed by Cancel: a refused entry leaves the box asking again.
    const struct {
        const char* entry;
        bool played;
    } cases[] = {{"0", false},          {"-7", false},    {"abc", false},
                 {"2147483648", false}, {"3.5", false},   {"", false}, // Cancel
                 {"2147483647", true},  {" 11982 ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        ports.dialogs.messages.clear();
        ports.dialogs.refusals.clear();
        ports.dialogs.questions.clear();
        ports.dialogs.answers = {c.entry, ""};
        const std::int32_t before = table.Game().deal;
        table.AskForDeal();
        ASSERT_FALSE(ports.dialogs.questions.empty());
        EXPECT_EQ(ports.dialogs.questions.back().prompt, "Deal number (1 to 2147483647):");
        EXPECT_TRUE(ports.dialogs.messages.empty()) << "what is wrong is said in the box itself";
        if (c.played) {
            EXPECT_EQ(ports.dialogs.questions.size(), 1u);
            EXPECT_TRUE(ports.dialogs.refusals.empty());
            EXPECT_EQ(table.Game().deal, *ParseDealNumber(c.entry));
            EXPECT_TRUE(table.Game().chosenDeal);
            EXPECT_TRUE(table.GameInPlay());
        } else {
            EXPECT_EQ(table.Game().deal, before) << "nothing else happens";
            EXPECT_EQ(table.GameInPlay(), before != 0);
            if (*c.entry == '\0') {
                EXPECT_EQ(ports.dialogs.questions.size(), 1u) << "Cancel closes the box";
                EXPECT_TRUE(ports.dialogs.refusals.empty()) << "Cancel says nothing";
            } else {
                EXPECT_EQ(ports.dialogs.questions.size(), 2u) << "the box stays open";
                EXPECT_THAT(ports.dialogs.refusals, ElementsAre(BadDealNumberMessage(c.entry)));
            }
        }
    }

    // Mended in the box: the good number is played.
    ports.dialogs.answers = {"12x", "12"};
    table.AskForDeal();
    EXPECT_EQ(table.Game().deal, 12);
    EXPECT_TRUE(table.GameInPlay());
}

TEST_F(GameTableTest, PlayingADealAgainAsksBeforeLeavingTheGameInPlay) {
    // Nothing in play: the deal starts at once, nothing asked.
    EXPECT_TRUE(table.ReplayDeal(500));
    EXPECT_TRUE(ports.dialogs.asked.empty());
    EXPECT_EQ(table.Game().deal, 500);
    EXPECT_TRUE(table.Game().chosenDeal);
    ASSERT_TRUE(log.games.empty());

    // In play, No: the game goes on as it was, unlogged.
    table.Next();
    ports.dialogs.yesNo = {false};
    EXPECT_FALSE(table.ReplayDeal(500));
    ASSERT_EQ(ports.dialogs.asked.size(), 1u);
    EXPECT_THAT(ports.dialogs.asked[0], ::testing::HasSubstr("deal 500"));
    EXPECT_EQ(table.HandNumber(), 2);
    EXPECT_TRUE(table.GameInPlay());
    EXPECT_TRUE(log.games.empty());

    // Yes: left, logged as left, and the deal starts from its first hand.
    ports.dialogs.yesNo = {true};
    EXPECT_TRUE(table.ReplayDeal(500));
    EXPECT_EQ(ports.dialogs.asked.size(), 2u);
    EXPECT_EQ(table.HandNumber(), 1);
    ASSERT_EQ(log.games.size(), 1u);
    EXPECT_FALSE(log.games[0].finished);

    EXPECT_FALSE(table.ReplayDeal(0)) << "no deal has number 0";
    EXPECT_EQ(ports.dialogs.asked.size(), 2u);
}

} // namespace
} // namespace quorix
