// SPDX-License-Identifier: GPL-3.0-or-later
// Practice by difficulty: single hands of a chosen difficulty, drawn as often as a shuffled
// deck deals their card values.
#pragma once

#include "base/ports.h"
#include "game/deck.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace quorix {

/// Practice of any difficulty; otherwise 1 (easy) to 5 (hard).
inline constexpr int kAnyDifficulty = 0;
inline constexpr int kHardestDifficulty = 5;

/// One set of four card values, in rising order, and how many of the deck's four-card draws
/// (unordered, out of C(40, 4) = 91390) give it: the product of C(4, m) over its values, m
/// the number of times a value occurs. A set with four different values comes 256 times as
/// often as four of a kind.
struct PracticeSet {
    std::array<int, kPositions> values{};
    std::int64_t draws = 0;
    int difficulty = 0;
};

/// Every set of card values of `difficulty` (1..5, or kAnyDifficulty for all 715), in rising
/// order of values; worked out once, on first use.
std::span<const PracticeSet> PracticeSets(int difficulty);

/// Four cards of one of `sets`, chosen with a probability in proportion to its draws, so that a
/// set comes exactly as often as the first four cards of a shuffled deck show it among these
/// sets; then which of its suits and in what order, as a deck deals them. Draws from `random`.
std::array<CardIndex, kPositions> DrawPracticeHand(std::span<const PracticeSet> sets,
                                                   Random& random);

} // namespace quorix
