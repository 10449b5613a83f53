// SPDX-License-Identifier: GPL-3.0-or-later
// The deck: card values, the ordered fill, and the shuffle's draws, order and result.
#include "game/deck.h"
#include "game/tests/deal.h"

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
    ShuffleDeck(deck, random);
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
    ShuffleDeck(deck, random);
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
    ShuffleDeck(deck, random);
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
        ShuffleDeck(deck, random);
        EXPECT_EQ(deck.At(1, 1), ordered.At(c.expectedHand, c.expectedPosition));
        EXPECT_EQ(deck.At(c.expectedHand, c.expectedPosition), ordered.At(1, 1));
    }
}

TEST(GameDeck, ScriptedDealsProduceTheAskedHands) {
    FakeRandom random;
    fakes::ScriptDeal(random, {{1, 2, 3, 4}, {10, 10, 4, 4}, {5, 5, 5, 5}});
    Deck deck;
    ShuffleDeck(deck, random);
    const int expected[3][4] = {{1, 2, 3, 4}, {10, 10, 4, 4}, {5, 5, 5, 5}};
    for (int hand = 1; hand <= 3; ++hand) {
        for (int position = 1; position <= kPositions; ++position) {
            EXPECT_EQ(CardValue(deck.At(hand, position)), expected[hand - 1][position - 1]);
        }
    }
    EXPECT_TRUE(random.script.empty());
}

} // namespace
} // namespace quorix
