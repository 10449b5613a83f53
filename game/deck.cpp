// SPDX-License-Identifier: GPL-3.0-or-later
// The ordered fill and the 1001-swap shuffle of the deck.
#include "game/deck.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorix {

Deck::Deck() {
    for (int hand = 1; hand <= kHands; ++hand) {
        for (int position = 1; position <= kPositions; ++position) {
            At(hand, position) = static_cast<CardIndex>((hand - 1) * kPositions + (position - 1));
        }
    }
}

namespace {

// floor(r * count + 1) for r in [0, 1); the clamp only guards a generator that strays to 1.0.
int Draw(Random& random, int count) {
    const int value = static_cast<int>(std::floor(random.Next() * count + 1));
    return std::clamp(value, 1, count);
}

} // namespace

void ShuffleDeck(Deck& deck, Random& random) {
    deck = Deck{};
    random.SeedFromClock();
    for (int swap = 0; swap <= 1000; ++swap) {
        // Four draws in exactly this order, so a seeded game replays card for card.
        const int h1 = Draw(random, kHands);
        const int k1 = Draw(random, kPositions);
        const int h2 = Draw(random, kHands);
        const int k2 = Draw(random, kPositions);
        std::swap(deck.At(h1, k1), deck.At(h2, k2));
    }
}

} // namespace quorix
