// SPDX-License-Identifier: GPL-3.0-or-later
// Deals chosen hands: the random numbers that make the shuffle lay out a given deck.
#pragma once

#include "game/deck.h"
#include "base/tests/fakes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <utility>
#include <vector>

namespace quorix::fakes {

/// Hands listed as 4 values each, in table order; the rest of the deck is filled with the
/// unused cards in order. Each value takes the next unused suit.
using HandValues = std::vector<std::array<int, kPositions>>;

/// The 40 cards, hand by hand, that `hands` asks for (at most four of a value in all).
inline std::array<CardIndex, kHands * kPositions> LayoutFor(const HandValues& hands) {
    std::array<bool, kHands * kPositions> used{};
    std::array<CardIndex, kHands * kPositions> layout{};
    std::size_t cell = 0;
    for (const auto& hand : hands) {
        for (int value : hand) {
            [[maybe_unused]] const std::size_t before = cell;
            for (int suit = 0; suit < 4; ++suit) {
                const auto card = static_cast<std::size_t>((value - 1) * 4 + suit);
                if (!used[card]) {
                    used[card] = true;
                    layout[cell++] = static_cast<CardIndex>(card);
                    break;
                }
            }
            assert(cell == before + 1 && "a value asked for more than four times");
        }
    }
    for (std::size_t card = 0; card < used.size(); ++card) {
        if (!used[card]) {
            layout[cell++] = static_cast<CardIndex>(card);
        }
    }
    return layout;
}

/// The 4004 random numbers that make the shuffle produce `layout`: the swaps that sort the
/// ordered fill into it come first, the rest swap the first cell with itself.
inline std::vector<double>
ShuffleDrawsFor(const std::array<CardIndex, kHands * kPositions>& layout) {
    std::array<CardIndex, kHands * kPositions> current{};
    for (std::size_t i = 0; i < current.size(); ++i) {
        current[i] = static_cast<CardIndex>(i);
    }
    // A number in the middle of the band that floor(r * count + 1) maps to `index` (1-based).
    const auto draw = [](int index, int count) { return (index - 0.5) / count; };
    std::vector<double> draws;
    const auto addSwap = [&](std::size_t a, std::size_t b) {
        draws.push_back(draw(static_cast<int>(a / kPositions) + 1, kHands));
        draws.push_back(draw(static_cast<int>(a % kPositions) + 1, kPositions));
        draws.push_back(draw(static_cast<int>(b / kPositions) + 1, kHands));
        draws.push_back(draw(static_cast<int>(b % kPositions) + 1, kPositions));
    };
    for (std::size_t cell = 0; cell < layout.size(); ++cell) {
        const auto from = static_cast<std::size_t>(
            std::find(current.begin(), current.end(), layout[cell]) - current.begin());
        if (from != cell) {
            std::swap(current[cell], current[from]);
            addSwap(cell, from);
        }
    }
    while (draws.size() < 1001 * 4) {
        addSwap(0, 0);
    }
    return draws;
}

/// Queues the numbers that make the next shuffle deal `hands` (then the rest of the deck).
inline void ScriptDeal(FakeRandom& random, const HandValues& hands) {
    const auto draws = ShuffleDrawsFor(LayoutFor(hands));
    random.script.insert(random.script.end(), draws.begin(), draws.end());
}

} // namespace quorix::fakes
