// SPDX-License-Identifier: GPL-3.0-or-later
// The deck: card values, the ordered fill, and the shuffle's draws, order and result.
#include "game/deck.h"
#include "game/tests/deal.h"
#include "base/random.h"

#include <gtest/gtest.h>

namespace quorix {
namespace {

using fakes::FakeRandom;

TEST(GameDeck, CardValueIsIndexOverFourPlusOne) {
    const struct {
        CardIndex card;
        int value;
    } cases[] = {{0, 1}, {3, 1}, {4, 2}, {7, 2}, {20, 6}, {35, 9}, {36, 10}, {39, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(CardValue(c.card), c.value) << "card " << c.card;
    }
}

TEST(GameDeck, UnshuffledHandHoldsTheFourSuitsOfItsValue) {
    const Deck deck;
    for (int hand = 1; hand <= kHands; ++hand) {
        for (int position = 1; position <= kPositions; ++position) {
            EXPECT_EQ(CardValue(deck.At(hand, position)), hand);
            EXPECT_EQ(deck.At(hand, position) % 4, position - 1) << "suits in order";
        }
    }
}

// The shuffle takes exactly 1001 swaps' worth of numbers, the last of them still counting: what
// is drawn next (the sounds of the game) must not depend on how the deck came out.
TEST(GameDeck, ShuffleSeedsOnceAndItsLastSwapCountsAndIsTheLast) {
    FakeRandom random;
    random.script.assign(1000 * 4, 0.0); // 1000 swaps of hand 1 position 1 with itself
    random.script.insert(random.script.end(), {0.15, 0.6, 0.95, 0.9, 0.123});
    Deck deck;
    ShuffleDeck(deck, random, 1);
    EXPECT_EQ(random.seeds, 1);
    EXPECT_EQ(deck.At(2, 3), 39) << "the 1001st swap is made";
    EXPECT_EQ(deck.At(10, 4), 6);
    ASSERT_EQ(random.script.size(), 1u) << "nothing is drawn after it";
    EXPECT_EQ(random.script.front(), 0.123);
}

TEST(GameDeck, DrawsAreHandPositionHandPosition) {
    FakeRandom random;
    // 0.15 -> hand 2, 0.6 -> position 3, 0.95 -> hand 10, 0.9 -> position 4; then zeros, which
    // swap hand 1 position 1 with itself 1000 times.
    random.script = {0.15, 0.6, 0.95, 0.9};
    random.script.insert(random.script.end(), 1000 * 4, 0.0);
    Deck deck;
    ShuffleDeck(deck, random, 1);
    const Deck ordered;
    for (int hand = 1; hand <= kHands; ++hand) {
        for (int position = 1; position <= kPositions; ++position) {
            CardIndex expected = ordered.At(hand, position);
            if (hand == 2 && position == 3) {
                expected = 39; // the last card of the ordered deck
            } else if (hand == 10 && position == 4) {
                expected = 6; // hand 2 position 3 of the ordered deck
            }
            EXPECT_EQ(deck.At(hand, position), expected) << hand << "/" << position;
        }
    }
}

TEST(GameDeck, ShuffleRefillsBeforeSwapping) {
    FakeRandom random;
    random.script.assign(1001 * 4, 0.0);
    Deck deck;
    deck.At(1, 1) = 39; // a stale deck from the last game
    ShuffleDeck(deck, random, 1);
    EXPECT_EQ(deck.At(1, 1), 0);
}

// Each draw r in [0, 1) picks hand floor(r x 10 + 1) and position floor(r x 4 + 1): the edges
// of the bands, up to a number a hair below 1, which must still land in hand 10, position 4.
TEST(GameDeck, DrawBandsPickEveryHandAndPosition) {
    const struct {
        double hand;
        double position;
        int expectedHand;
        int expectedPosition;
    } cases[] = {
        {0.1, 0.25, 2, 2},
        {0.0999, 0.2499, 1, 1},
        {0.55, 0.5, 6, 3},
        {0.9, 0.75, 10, 4},
        {0.999999999, 0.999999999, 10, 4},
    };
    const Deck ordered;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hand);
        FakeRandom random;
        // One swap with hand 1 position 1, then 1000 that change nothing.
        random.script = {c.hand, c.position, 0.0, 0.0};
        random.script.insert(random.script.end(), 1000 * 4, 0.0);
        Deck deck;
        ShuffleDeck(deck, random, 1);
        EXPECT_EQ(deck.At(1, 1), ordered.At(c.expectedHand, c.expectedPosition));
        EXPECT_EQ(deck.At(c.expectedHand, c.expectedPosition), ordered.At(1, 1));
    }
}

TEST(GameDeck, ScriptedDealsProduceTheAskedHands) {
    FakeRandom random;
    fakes::ScriptDeal(random, {{1, 2, 3, 4}, {10, 10, 4, 4}, {5, 5, 5, 5}});
    Deck deck;
    ShuffleDeck(deck, random, 1);
    const int expected[3][4] = {{1, 2, 3, 4}, {10, 10, 4, 4}, {5, 5, 5, 5}};
    for (int hand = 1; hand <= 3; ++hand) {
        for (int position = 1; position <= kPositions; ++position) {
            EXPECT_EQ(CardValue(deck.At(hand, position)), expected[hand - 1][position - 1]);
        }
    }
    EXPECT_TRUE(random.script.empty());
}

// ---- deal numbers

// The generator is the standard's 64-bit Mersenne twister: the standard itself fixes its
// 10000th output from the default seed 5489, and the conversion keeps its top 53 bits.
TEST(GameDeals, TheSharedGeneratorIsTheStandardEngineWithAFixedConversion) {
    SharedRandom random;
    random.Seed(5489);
    double last = 0.0;
    for (int draw = 0; draw < 10000; ++draw) {
        last = random.Next();
    }
    EXPECT_EQ(last, static_cast<double>(9981545732273789042ull >> 11) * 0x1.0p-53);
}

// The promise of a deal number: these forty cards, in every version. Should a change of the
// shuffle or the generator move one card, every number players have shared would deal another
// game; this pins the mapping as it was first published.
TEST(GameDeals, ANumberAlwaysDealsTheSameFortyCards) {
    using Layout = std::array<std::array<CardIndex, kPositions>, kHands>;
    const struct {
        std::int32_t deal;
        Layout hands;
    } cases[] = {
        {1,
         {{{25, 23, 0, 21},
           {10, 28, 35, 4},
           {8, 30, 3, 19},
           {9, 39, 17, 5},
           {22, 18, 20, 33},
           {2, 24, 38, 34},
           {31, 14, 7, 12},
           {11, 29, 13, 37},
           {32, 15, 16, 27},
           {6, 36, 1, 26}}}},
        {2,
         {{{9, 13, 26, 8},
           {32, 16, 1, 19},
           {27, 11, 2, 30},
           {22, 24, 34, 31},
           {20, 17, 0, 12},
           {14, 3, 10, 33},
           {37, 7, 36, 35},
           {38, 28, 39, 5},
           {15, 4, 21, 6},
           {25, 18, 29, 23}}}},
        {11982,
         {{{31, 7, 4, 38},
           {3, 30, 16, 22},
           {33, 13, 34, 24},
           {17, 11, 23, 28},
           {32, 21, 10, 2},
           {26, 29, 1, 25},
           {36, 0, 37, 9},
           {35, 27, 14, 15},
           {20, 6, 12, 19},
           {5, 8, 39, 18}}}},
        {kLastDeal,
         {{{9, 28, 7, 39},
           {38, 20, 27, 24},
           {29, 10, 22, 34},
           {31, 15, 33, 14},
           {1, 13, 21, 3},
           {17, 32, 16, 19},
           {25, 4, 11, 30},
           {6, 8, 36, 26},
           {18, 12, 37, 35},
           {23, 5, 0, 2}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deal);
        SharedRandom random;
        random.SeedFromClock(); // whatever came before the deal
        random.Next();
        Deck deck;
        ShuffleDeck(deck, random, c.deal);
        for (int hand = 1; hand <= kHands; ++hand) {
            for (int position = 1; position <= kPositions; ++position) {
                EXPECT_EQ(deck.At(hand, position), c.hands[static_cast<std::size_t>(hand - 1)]
                                                          [static_cast<std::size_t>(position - 1)])
                    << hand << "/" << position;
            }
        }
    }
}

TEST(GameDeals, DealNumbersAreWholeNumbersFromOneToTheLast) {
    const struct {
        const char* text;
        std::optional<std::int32_t> deal;
    } cases[] = {
        {"1", 1},
        {"11982", 11982},
        {" 42\t", 42},
        {"0002", 2},
        {"2147483647", kLastDeal},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"+5", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"12a", std::nullopt},
        {"1.5", std::nullopt},
        {"1 2", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"seven", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseDealNumber(c.text), c.deal) << '"' << c.text << '"';
    }
    EXPECT_EQ(BadDealNumberMessage("-5"),
              "'-5' is not a deal number: deal numbers are whole numbers from 1 to 2147483647.");
    EXPECT_EQ(BadDealNumberMessage(std::string(50, 'x') + "\n"),
              "'" + std::string(40, 'x') +
                  "...' is not a deal number: deal numbers are whole numbers from 1 to "
                  "2147483647.");
}

} // namespace
} // namespace quorix
