// SPDX-License-Identifier: GPL-3.0-or-later
// The sets of card values by difficulty, and a hand drawn from them as a deck deals.
#include "game/practice.h"

#include "solver/solutions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorix {
namespace {

// floor(r * count) for r in [0, 1), kept below count should a generator stray to 1.0.
int Below(Random& random, int count) {
    return std::clamp(static_cast<int>(std::floor(random.Next() * count)), 0, count - 1);
}

std::vector<PracticeSet> AllSets() {
    static constexpr std::int64_t kChoose4[] = {1, 4, 6, 4, 1}; // C(4, m)
    std::vector<PracticeSet> sets;
    for (int a = 1; a <= 10; ++a) {
        for (int b = a; b <= 10; ++b) {
            for (int c = b; c <= 10; ++c) {
                for (int d = c; d <= 10; ++d) {
                    PracticeSet set;
                    set.values = {a, b, c, d};
                    set.draws = 1;
                    for (int value = 1; value <= 10; ++value) {
                        set.draws *=
                            kChoose4[std::count(set.values.begin(), set.values.end(), value)];
                    }
                    set.difficulty = Difficulty(Solutions(set.values));
                    sets.push_back(set);
                }
            }
        }
    }
    return sets;
}

} // namespace

std::span<const PracticeSet> PracticeSets(int difficulty) {
    static const auto byDifficulty = [] {
        std::array<std::vector<PracticeSet>, kHardestDifficulty + 1> lists;
        lists[kAnyDifficulty] = AllSets();
        for (const PracticeSet& set : lists[kAnyDifficulty]) {
            lists[static_cast<std::size_t>(set.difficulty)].push_back(set);
        }
        return lists;
    }();
    if (difficulty < kAnyDifficulty || difficulty > kHardestDifficulty) {
        return {};
    }
    return byDifficulty[static_cast<std::size_t>(difficulty)];
}

std::array<CardIndex, kPositions> DrawPracticeHand(std::span<const PracticeSet> sets,
                                                   Random& random) {
    std::int64_t total = 0;
    for (const PracticeSet& set : sets) {
        total += set.draws;
    }
    // A point on the line of all draws, and the set whose stretch holds it.
    auto point = static_cast<std::int64_t>(std::floor(random.Next() * static_cast<double>(total)));
    point = std::clamp<std::int64_t>(point, 0, total - 1);
    const PracticeSet* chosen = &sets.back();
    for (const PracticeSet& set : sets) {
        if (point < set.draws) {
            chosen = &set;
            break;
        }
        point -= set.draws;
    }
    // Each value's cards in suits of their own, chosen at random among the four.
    std::array<CardIndex, kPositions> cards{};
    std::size_t k = 0;
    for (int value = 1; value <= 10; ++value) {
        std::array<int, 4> suits{0, 1, 2, 3};
        int taken = 0;
        for (const int v : chosen->values) {
            if (v != value) {
                continue;
            }
            std::swap(suits[static_cast<std::size_t>(taken)],
                      suits[static_cast<std::size_t>(taken + Below(random, 4 - taken))]);
            cards[k++] =
                static_cast<CardIndex>((value - 1) * 4 + suits[static_cast<std::size_t>(taken)]);
            ++taken;
        }
    }
    // In the order a deal lays them: any of the orders alike.
    for (std::size_t i = cards.size() - 1; i > 0; --i) {
        std::swap(cards[i],
                  cards[static_cast<std::size_t>(Below(random, static_cast<int>(i) + 1))]);
    }
    return cards;
}

} // namespace quorix
