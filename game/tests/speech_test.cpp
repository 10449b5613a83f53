// SPDX-License-Identifier: GPL-3.0-or-later
// What the table gives a screen reader to say after each of the player's actions.
#include "game/tests/table_fixture.h"

#include <functional>

namespace quorix {
namespace {

using fakes::GameTableTest;

TEST_F(GameTableTest, EachActionIsSpokenOnceAsOneUtterance) {
    const struct {
        const char* what;
        std::function<void()> act;
        const char* spoken;
    } steps[] = {
        {"deal",
         [this] {
             NewGame({{1, 2, 3, 4}, {3, 3, 8, 8}, {1, 1, 1, 9}});
         },
         "Hand 1: 1, 2, 3, 4."},
        {"a card", [this] { Enter("1"); }, "1"},
        {"an operator", [this] { Enter("+"); }, "1+"},
        {"a refusal", [this] { Enter("x"); }, "Select a numeric number"},
        {"the same refusal again", [this] { Enter("x"); }, "Select a numeric number"},
        {"the fourth card, wrong", [this] { Enter("2+3+4"); }, "1+2+3+4 = 10. Wrong, try again!"},
        {"erase", [this] { table.Erase(); }, "Erased."},
        {"the fourth card, right", [this] { Enter("1x2x3x4"); },
         "1x2x3x4 = 24. Right! Hand score 70000, total 70000. Hand over."},
        {"nothing happened", [] {}, ""},
        {"next", [this] { table.Next(); }, "Hand 2: 3, 3, 8, 8."},
        {"a hint", [this] { table.Hint(); }, "Hint: 8"},
        {"a refused hint", [this] { table.Hint(); }, "Hint: 8%"},
        {"a wrong claim", [this] { table.ClaimNoSolution(); }, "Wrong, try again!"},
        {"the solver", [this] { table.Solve(); }, "Solver: 8%(3-(8%3))=24. Hand over."},
        {"next again", [this] { table.Next(); }, "Hand 3: 1, 1, 1, 9."},
        {"a right claim", [this] { table.ClaimNoSolution(); },
         "No solution! Right! Hand score 70000, total 140000. Hand over."},
        {"the standing", [this] { table.SpeakStanding(); }, "Hand 3, bonus 20000, score 140000"},
        {"a key that plays a card",
         [this] {
             table.Next();
             (void)table.TakeSpeech();
             Type("2");
         },
         "2"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(table.TakeSpeech(), step.spoken);
    }
}

TEST_F(GameTableTest, TheLastHintOfTheGameIsHeardWithTheGamesEnd) {
    NewGame({{1, 1, 1, 1}});
    for (int hand = 1; hand < kHands; ++hand) {
        table.Next();
    }
    (void)table.TakeSpeech();
    for (int hint = 0; hint < 40 && table.HintEnabled(); ++hint) {
        table.Hint();
        if (table.HintEnabled()) {
            (void)table.TakeSpeech();
        }
    }
    const std::string last = table.TakeSpeech();
    EXPECT_EQ(last.rfind("Hint: ", 0), 0u) << last;
    EXPECT_TRUE(last.ends_with(" Game over, total 0.")) << last;
}

TEST_F(GameTableTest, BeforeTheFirstGameTheStandingIsTheStatus) {
    table.SpeakStanding();
    EXPECT_EQ(table.TakeSpeech(), "To start, select menu Game/New");
}

} // namespace
} // namespace quorix
