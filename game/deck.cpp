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
            // Hand 3, position 2 gets 2 * 4 + 1 = 9, which CardValue reads as 9 / 4 + 1 = 3.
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

void ShuffleDeck(Deck& deck, Random& random, std::int32_t deal) {
    // Starting from the ordered fill makes the result depend on the seeded draws alone, not on how
    // the deck lay before.
    deck = Deck{};
    random.Seed(static_cast<std::uint64_t>(deal));
    for (int swap = 0; swap <= 1000; ++swap) {
        // Four draws in exactly this order, so a seeded game replays card for card.
        const int h1 = Draw(random, kHands);
        const int k1 = Draw(random, kPositions);
        const int h2 = Draw(random, kHands);
        const int k2 = Draw(random, kPositions);
        // The draws sit in locals because C++ does not fix the order in which arguments are
        // evaluated; nested calls could draw in another order.
        std::swap(deck.At(h1, k1), deck.At(h2, k2));
    }
}

std::optional<std::int32_t> ParseDealNumber(std::string_view text) {
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    // Ten digits reach at most 9999999999, so the 64-bit sum below cannot overflow. Leading zeros
    // count: 0000000007 is deal 7, but one more zero is refused.
    if (text.empty() || text.size() > 10) {
        return std::nullopt;
    }
    std::int64_t number = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        number = number * 10 + (ch - '0');
    }
    // Ten digits can still pass the limit: 2147483648 is refused here, before the narrowing cast.
    if (number < 1 || number > kLastDeal) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number);
}

std::string BadDealNumberMessage(std::string_view text) {
    constexpr std::size_t kQuoted = 40;
    std::string quoted;
    for (const char ch : text.substr(0, kQuoted)) {
        // Each byte outside printable ASCII becomes its own question mark, so a two-byte UTF-8
        // letter shows as two.
        const auto byte = static_cast<unsigned char>(ch);
        quoted += byte >= 0x20 && byte < 0x7f ? ch : '?';
    }
    if (text.size() > kQuoted) {
        quoted += "...";
    }
    return "'" + quoted + "' is not a deal number: deal numbers are whole numbers from 1 to " +
           std::to_string(kLastDeal) + ".";
}

} // namespace quorix
