// SPDX-License-Identifier: GPL-3.0-or-later
// Card identities, their values, and the deck of ten hands that every new game reshuffles.
#pragma once

#include "base/ports.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorix {

/// A card's identity 0..39: value `CardValue`, suit index % 4 (0 clubs, 1 diamonds, 2 hearts,
/// 3 spades). Picture indices 40..43 are the four backs.
using CardIndex = std::int16_t;

/// Hands in a game and cards in a hand.
inline constexpr int kHands = 10;
inline constexpr int kPositions = 4;

/// The value 1..10 of a card: four cards of each value, the aces first.
constexpr std::int16_t CardValue(CardIndex card) {
    return static_cast<std::int16_t>(card / 4 + 1);
}

/// The 40 cards laid out as 10 hands of 4 table positions. Addressed as the game speaks of it:
/// hand 1..10, position 1..4; hand n's position k goes to table card k - 1.
class Deck {
public:
    /// The unshuffled fill: hand h holds the four cards of value h, suits in order.
    Deck();
    /// The card at `position` (1..4) of `hand` (1..10).
    CardIndex At(int hand, int position) const { return cells_[Cell(hand, position)]; }
    /// Writable access to the same cell; only the shuffle writes.
    CardIndex& At(int hand, int position) { return cells_[Cell(hand, position)]; }

private:
    static std::size_t Cell(int hand, int position) {
        return static_cast<std::size_t>((hand - 1) * kPositions + (position - 1));
    }
    std::array<CardIndex, kHands * kPositions> cells_{};
};

/// Deal numbers run from 1 to this.
inline constexpr std::int32_t kLastDeal = 2147483647;

/// Refills `deck` in order, seeds `random` with the deal's number and makes 1001 swaps, each
/// drawn as four numbers in the order hand, position, hand, position. A swap of a cell with
/// itself is harmless, so the deck always ends holding every card once.
void ShuffleDeck(Deck& deck, Random& random, std::int32_t deal);

/// A deal number as the player writes it: decimal digits, blanks around them allowed, 1 to
/// 2147483647. Anything else (0, a sign, a fraction, letters, too many digits) is none.
std::optional<std::int32_t> ParseDealNumber(std::string_view text);

/// What the player is told about a refused deal number, quoting (at most 40 characters of) it.
std::string BadDealNumberMessage(std::string_view text);

} // namespace quorix
