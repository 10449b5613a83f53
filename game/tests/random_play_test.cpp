// SPDX-License-Identifier: GPL-3.0-or-later
// Thousands of games of random clicks, keys, ticks, hints and menu toggles, checking after every
// event the invariants that any sequence of player actions must keep.
#include "game/table.h"
#include "base/tests/fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {
namespace {

using fakes::FakePorts;

// Accepts an optional leading minus, digits and at most one point, with a digit somewhere: "-0.50"
// and "10000" pass, while "", "-" and "1.2.3" fail. An exponent such as "1e5" fails too, since the
// letter reaches the last branch.
bool IsNumber(std::string_view text) {
    if (text.empty()) {
        return false;
    }
    // Only a minus in first place is skipped; one further on is refused in the loop.
    std::size_t i = text[0] == '-' ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            digit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// Checks the characters and not their order, so "+)1" passes. The empty formula of a new hand
// passes as well, because nothing in it can be found outside the set.
bool OnlyFormulaTokens(std::string_view text) {
    return text.find_first_not_of("0123456789+-x%()") == std::string_view::npos;
}

// The formula line: tokens being entered; a judged formula "<tokens> = <value>"; or the
// solver's text "<tokens>=24" or "No solution!".
::testing::AssertionResult WellFormedFormula(const std::string& formula) {
    // Tested before the token checks, which would refuse its letters.
    if (formula == "No solution!") {
        return ::testing::AssertionSuccess();
    }
    // The spaces tell a judged formula from the solver's text: "8%(3-(8%3))=24" has no " = " and
    // falls to the next branch.
    const auto judged = formula.find(" = ");
    if (judged != std::string::npos) {
        // For "1+2+3+4 = 10" the separator is found at 7, so the tokens are the first seven
        // characters and the value starts at 7 + 3 = 10.
        if (OnlyFormulaTokens(std::string_view(formula).substr(0, judged)) &&
            IsNumber(std::string_view(formula).substr(judged + 3))) {
            return ::testing::AssertionSuccess();
        }
    } else if (formula.ends_with("=24")) {
        if (OnlyFormulaTokens(std::string_view(formula).substr(0, formula.size() - 3))) {
            return ::testing::AssertionSuccess();
        }
    } else if (OnlyFormulaTokens(formula)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "formula \"" << formula << "\"";
}

// A judged formula ("<tokens> = <value>") holds the hand's four values, each once, whatever the
// player and the hints did before it was judged.
::testing::AssertionResult JudgedFormulaUsesTheHand(const GameTable& table) {
    const std::string& formula = table.Formula();
    const auto judged = formula.find(" = ");
    if (judged == std::string::npos) {
        return ::testing::AssertionSuccess();
    }
    std::vector<int> numbers;
    // The scan stops at the separator, so that the value after it is not taken for a fifth card.
    for (std::size_t i = 0; i < judged;) {
        if (formula[i] < '0' || formula[i] > '9') {
            ++i;
            continue;
        }
        int number = 0;
        // Neighbouring digits make one number, so the 10 in "10x2" is read as ten and not as 1 and
        // 0.
        for (; i < judged && formula[i] >= '0' && formula[i] <= '9'; ++i) {
            number = number * 10 + (formula[i] - '0');
        }
        numbers.push_back(number);
    }
    std::vector<int> hand;
    // The hand is read from the deck because a used card on the table has lost its picture. The
    // deck counts positions from 1.
    for (int k = 1; k <= kPositions; ++k) {
        hand.push_back(CardValue(table.CurrentDeck().At(table.State().handNumber, k)));
    }
    // Sorting both sides makes the order of play irrelevant but keeps duplicates: a hand of 3, 3,
    // 8, 8 needs two threes in the formula.
    std::sort(numbers.begin(), numbers.end());
    std::sort(hand.begin(), hand.end());
    if (numbers != hand) {
        return ::testing::AssertionFailure()
               << "judged \"" << formula << "\" in hand " << table.State().handNumber << " of "
               << ::testing::PrintToString(hand);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Invariants(const GameTable& table) {
    const GameState& state = table.State();
    // Hand 0 is the table before its first game, so it is allowed here.
    if (state.handNumber < 0 || state.handNumber > kHands) {
        return ::testing::AssertionFailure() << "hand " << state.handNumber;
    }
    if (state.openBrackets < 0) {
        return ::testing::AssertionFailure() << "open brackets " << state.openBrackets;
    }
    // No bonus is shown before the first game, and then there is nothing to check. Otherwise it
    // starts at 20000 and falls in steps of 100, so a remainder means a broken step.
    if (const std::optional<int> bonus = table.Bonus()) {
        if (*bonus < 0 || *bonus > 20000 || *bonus % 100 != 0) {
            return ::testing::AssertionFailure() << "bonus " << *bonus;
        }
    }
    if (state.runningTotal < 0 || table.ShownScore().value_or(0) < 0) {
        return ::testing::AssertionFailure() << "negative total";
    }
    // The failed result is returned as it is, which carries the formula's own message to the
    // assertion.
    if (auto formula = WellFormedFormula(table.Formula()); !formula) {
        return formula;
    }
    if (auto cards = JudgedFormulaUsesTheHand(table); !cards) {
        return cards;
    }
    // Next may be on from hand 1 to the hand before the last; from the last hand there is nowhere
    // to go.
    if (table.NextEnabled() && (state.handNumber < 1 || state.handNumber >= kHands)) {
        return ::testing::AssertionFailure() << "Next enabled in hand " << state.handNumber;
    }
    for (int k = 0; k < kPositions; ++k) {
        const TableCard& card = table.Card(k);
        // Used cards and backs are not enabled and are passed over. The hand number is tested
        // first, so that the deck is not asked for a card of hand 0. Cards count from 0 and the
        // deck's positions from 1, hence k + 1.
        if (card.enabled && (state.handNumber < 1 ||
                             card.picture != table.CurrentDeck().At(state.handNumber, k + 1) ||
                             card.value != CardValue(static_cast<CardIndex>(card.picture)))) {
            return ::testing::AssertionFailure() << "available card " << k << " shows no face";
        }
    }
    return ::testing::AssertionSuccess();
}

// The player's choices come from a fixed seed, so a failure can be run again, and the game and
// step in its message lead to the event that caused it.
TEST(GameRandomPlay, ThousandsOfGamesKeepTheInvariants) {
    constexpr int kGames = 4000;
    constexpr std::string_view kKeys = "0123456789aAxX*/\\+-%()= qb\r";
    std::mt19937 player(12345);
    const auto pick = [&](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(player);
    };
    // Declared before the table so that it outlives it: the table unhooks itself from the music
    // when it is destroyed.
    FakePorts ports;
    GameTable table(ports.dialogs, ports.clock, ports.random, ports.wave, ports.music,
                    ports.settings, ports.topTen);
    table.Start();
    ASSERT_TRUE(Invariants(table));
    int gamesEnded = 0;
    long events = 0;
    for (int game = 0; game < kGames; ++game) {
        // Keep the recorders small; only this game's calls matter.
        ports.log.clear();
        ports.wave.played.clear();
        ports.dialogs.messages.clear();
        ports.topTen.totals.clear();
        table.NewGame();
        ASSERT_TRUE(Invariants(table));
        for (int step = 0; step < 400; ++step) {
            // The bounds below are running sums of percentages: 30 for cards, 15 for operators, 15
            // for keys, 8 for ticks, and so on down to 1 for each switch.
            const int roll = pick(100);
            if (roll < 30) {
                // pick(5) gives 0 to 4, and one time in eight 1 is taken off, so -1 and 4 turn up
                // beside the four real positions.
                table.PlayCard(pick(5) - (pick(8) == 0 ? 1 : 0)); // now and then out of range
            } else if (roll < 45) {
                table.PlayOperator(pick(6));
            } else if (roll < 60) {
                table.TypeKey(static_cast<char16_t>(
                    kKeys[static_cast<std::size_t>(pick(static_cast<int>(kKeys.size())))]));
            } else if (roll < 68) {
                table.Tick();
            } else if (roll < 72) {
                // Moves the clock by 0 to 39 seconds without a tick, so elapsed time and bonus
                // drift apart in ways a steady game would not show.
                ports.clock.Advance(pick(40));
            } else if (roll < 76) {
                table.Erase();
            } else if (roll < 80) {
                table.ClaimNoSolution();
            } else if (roll < 98) {
                // These are called whether or not their buttons are enabled, so the refusals are
                // tried as well.
                const int action = pick(3);
                if (action == 0) {
                    table.Next();
                } else if (action == 1) {
                    table.Hint();
                } else {
                    table.Solve();
                }
            } else if (roll < 99) {
                table.ToggleSoundEffects();
            } else {
                table.ToggleMusic();
            }
            ++events;
            ASSERT_TRUE(Invariants(table)) << "game " << game << " step " << step;
            // The hand number alone is not enough, since the last hand is still played under it.
            const bool over =
                table.State().handNumber == kHands && !table.HintEnabled() && !table.EntryEnabled();
            if (over) {
                ++gamesEnded;
                // A message exactly for a non-zero total, and the same total to the top ten.
                const std::int64_t total = table.State().runningTotal;
                if (total == 0) {
                    // A box from the evaluator may have opened during the game, so messages are
                    // allowed as long as the last is not the one for points.
                    EXPECT_TRUE(ports.dialogs.messages.empty() ||
                                ports.dialogs.messages.back().find("Congratulation") ==
                                    std::string::npos);
                    EXPECT_TRUE(ports.topTen.totals.empty());
                } else {
                    // Asserted, because back() on an empty list is undefined.
                    ASSERT_FALSE(ports.topTen.totals.empty());
                    EXPECT_EQ(ports.topTen.totals.back(), total);
                    EXPECT_EQ(ports.dialogs.messages.back(),
                              "Congratulation! You got " + std::to_string(total));
                }
                break;
            }
        }
    }
    // Without this the checks at the game's end could pass by hardly ever running.
    EXPECT_GT(gamesEnded, kGames / 2) << "most games should reach their end";
    RecordProperty("events", std::to_string(events));
}

} // namespace
} // namespace quorix
