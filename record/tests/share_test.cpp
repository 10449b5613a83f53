// SPDX-License-Identifier: GPL-3.0-or-later
// The shared result of a daily game: the exact text, and what it must never tell.
#include "record/share.h"

#include <gtest/gtest.h>

namespace quorix {
namespace {

// A daily game of every ending: the text is pinned byte for byte, since players compare it.
TEST(ShareText, ADailyGameIsItsDayTotalAndOneSymbolAHand) {
    GameRecord game;
    game.deal = 1299805209;
    game.daily = Date{2027, 1, 5};
    game.date = {2027, 1, 6};
    game.total = 412300;
    game.finished = true;
    const HandEnding endings[kHands] = {HandEnding::Solved,      HandEnding::NoSolutionRight,
                                        HandEnding::SolverShown, HandEnding::HintsToTheEnd,
                                        HandEnding::Passed,      HandEnding::Solved,
                                        HandEnding::Solved,      HandEnding::Solved,
                                        HandEnding::Passed,      HandEnding::Solved};
    const char* formulas[kHands] = {"1x2x3x4 = 24",
                                    "No solution!",
                                    "((4+6)-2)x3=24",
                                    "(5-(8-7))x6=24",
                                    "(",
                                    "7x3+3 = 24",
                                    "6x4 = 24",
                                    "8x3 = 24",
                                    "",
                                    "10+10+2+2 = 24"};
    for (int i = 0; i < kHands; ++i) {
        game.hands[static_cast<std::size_t>(i)].ending = endings[i];
        game.hands[static_cast<std::size_t>(i)].formula = formulas[i];
        game.hands[static_cast<std::size_t>(i)].cards = {static_cast<CardIndex>(4 * i), 1, 2, 3};
    }
    const std::string text = ShareText(game);
    EXPECT_EQ(text, "Quorix daily 2027-01-05: 412300\n"
                    "\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA6\xF0\x9F\x9F\xA8\xF0\x9F\x9F\xA8\xE2\xAC\x9C"
                    "\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA9\xE2\xAC\x9C\xF0\x9F\x9F\xA9");
    // No spoiler: no formula, and no digit but the date's and the total's.
    for (const char* formula : formulas) {
        if (*formula != '\0') {
            EXPECT_EQ(text.find(formula), std::string::npos) << formula;
        }
    }
    const std::string symbols = text.substr(text.find('\n') + 1);
    EXPECT_EQ(symbols.find_first_of("0123456789+-x%()="), std::string::npos);

    // A game left at hand 3 shows the hands it never reached as such.
    GameRecord left = game;
    left.finished = false;
    left.total = 70000;
    left.hands[2].ending = HandEnding::Abandoned;
    for (int i = 3; i < kHands; ++i) {
        left.hands[static_cast<std::size_t>(i)].ending = HandEnding::NotPlayed;
    }
    EXPECT_EQ(ShareText(left),
              "Quorix daily 2027-01-05: 70000\n"
              "\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA6\xE2\xAC\x9B\xE2\xAC\x9B\xE2\xAC\x9B"
              "\xE2\xAC\x9B\xE2\xAC\x9B\xE2\xAC\x9B\xE2\xAC\x9B\xE2\xAC\x9B");
}

} // namespace
} // namespace quorix
