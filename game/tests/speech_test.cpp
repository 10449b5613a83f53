// SPDX-License-Identifier: GPL-3.0-or-later
// What the table gives a screen reader to say after each of the player's actions.
#include "game/tests/table_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace quorix {
namespace {

using fakes::GameTableTest;

// The steps play one game in order, and each relies on the state the one before it left: the
// second refusal needs the "1+" still standing, and the total of 140000 needs the 70000 of hand 1.
TEST_F(GameTableTest, EachActionIsSpokenOnceAsOneUtterance) {
    const struct {
        const char* what;
        std::function<void()> act;
        const char* spoken;
    } steps[] = {
        {"deal",
         [this] {
             // Three hands are fixed at once because the two later calls of Next deal the second
             // and third.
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
             // Next is called and its speech thrown away first, so that what is compared is the
             // key's own "2" and not the new hand.
             Type("2");
         },
         "2"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Taking the speech also empties it. The step that does nothing expects "", which would
        // fail if the last utterance were still there.
        EXPECT_EQ(table.TakeSpeech(), step.spoken);
    }
}

// The window speaks what the table says at each notice but the one before a sound (which only
// paints): the fourth card is heard once, formula and verdict together, and only a box that
// opens over the table has the formula heard on its own first.
TEST_F(GameTableTest, TheJudgedFormulaIsHeardOnceWithItsVerdict) {
    std::vector<std::string> heard;
    table.SetChangeHandler([this, &heard](Refresh refresh) {
        // At Refresh::Now the speech is left untaken, so the formula waits there and comes out
        // joined to its verdict at the next notice.
        if (refresh != Refresh::Now) {
            if (std::string said = table.TakeSpeech(); !said.empty()) {
                heard.push_back(refresh == Refresh::BeforeDialog ? "before box: " + said : said);
            }
        }
    });
    const struct {
        const char* what;
        const char* entered;
        std::vector<std::string> spoken;
    } cases[] = {
        {"right", "1x2x3x4", {"1x2x3x4 = 24. Right! Hand score 70000, total 70000. Hand over."}},
        {"wrong, with a bracket closed", "(1+2+3x4", {"(1+2+3x4) = 15. Wrong, try again!"}},
        {"the evaluator's message",
         "1%(2-2)x3",
         {"before box: 1%(2-2)x3", "1%(2-2)x3 = 0. Wrong, try again!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame({{1, 2, 3, 4}, {1, 2, 2, 3}});
        // Dividing by 2-2 takes two twos, which only the second hand has; the other cases are
        // played in the first.
        if (std::string(c.entered).find("2-2") != std::string::npos) {
            table.Next();
        }
        const std::string entered = c.entered;
        // Everything but the last character goes in first and its speech is dropped. For "1x2x3x4"
        // that is "1x2x3x", so what is heard afterwards comes from the fourth card alone.
        Enter(entered.substr(0, entered.size() - 1));
        heard.clear();
        Enter(entered.substr(entered.size() - 1));
        EXPECT_EQ(heard, c.spoken);
    }
}

// Hints are taken in the last hand until they switch themselves off, with no hand solved, so the
// game ends with a total of 0 and without a box to say it.
TEST_F(GameTableTest, TheLastHintOfTheGameIsHeardWithTheGamesEnd) {
    NewGame({{1, 1, 1, 1}});
    for (int hand = 1; hand < kHands; ++hand) {
        table.Next();
    }
    (void)table.TakeSpeech();
    // The limit of 40 ends the loop even if hints were never switched off.
    for (int hint = 0; hint < 40 && table.HintEnabled(); ++hint) {
        table.Hint();
        // Speech is dropped while hints are still on; the hint that ends the game keeps its speech
        // for the checks below.
        if (table.HintEnabled()) {
            (void)table.TakeSpeech();
        }
    }
    const std::string last = table.TakeSpeech();
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // "Hint: ".
    EXPECT_EQ(last.rfind("Hint: ", 0), 0u) << last;
    EXPECT_TRUE(last.ends_with(" Game over, total 0.")) << last;
}

// A typed key that enters nothing says why; what the formula needs next is still said first.
TEST_F(GameTableTest, AKeyForACardNotLeftSaysSo) {
    // The hand is 1, 2, 3, 2: it has no seven and no ten, and a single ace and three. In the last
    // case a three is there to be played, so the missing operator is the reason given.
    const struct {
        const char* what;
        const char* typedBefore;
        const char* key;
        std::vector<SpeechPart> spoken;
    } cases[] = {
        {"a value not dealt", "", "7", {{SpeechPart::Kind::NoCardLeft, "", 7}}},
        {"a card already used", "3+", "3", {{SpeechPart::Kind::NoCardLeft, "", 3}}},
        {"an ace already used", "a+", "a", {{SpeechPart::Kind::NoCardLeft, "", 1}}},
        {"a zero with no ten", "", "0", {{SpeechPart::Kind::NoCardLeft, "", 0}}},
        {"a card there, an operator due", "2", "3",
         {{SpeechPart::Kind::Text, "Select an operator"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame({{1, 2, 3, 2}});
        Type(c.typedBefore);
        // Kept to show that the refused key left the formula as it was.
        const std::string formula = table.Formula();
        (void)table.TakeSpeechParts();
        Type(c.key);
        EXPECT_EQ(table.TakeSpeechParts(), c.spoken);
        EXPECT_EQ(table.Formula(), formula);
    }
}

// The formula so far, asked for, with the brackets that are still open.
TEST_F(GameTableTest, TheFormulaIsSaidWhenAskedWithItsOpenBrackets) {
    using Kind = SpeechPart::Kind;
    // Open brackets are a part of their own and are left out when there are none: "(1+(2" leaves
    // two, "(1+2)x" none. A judged formula is said with its value.
    const struct {
        const char* entered;
        std::vector<SpeechPart> spoken;
    } cases[] = {
        {"", {{Kind::FormulaText, ""}}},
        {"(1+(2", {{Kind::FormulaText, "(1+(2"}, {Kind::OpenBrackets, "", 2}}},
        {"(1+2)x", {{Kind::FormulaText, "(1+2)x"}}},
        {"1+2+3+4", {{Kind::FormulaText, "1+2+3+4 = 10"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entered);
        NewGame({{1, 2, 3, 4}});
        Enter(c.entered);
        (void)table.TakeSpeechParts();
        // The speech of the entry was taken just before, so the answer to the question stands
        // alone.
        table.SpeakFormula();
        EXPECT_EQ(table.TakeSpeechParts(), c.spoken);
    }
}

// The box that ends a game with points says the total; the last card's speech leaves it out,
// so that the total is heard once.
TEST_F(GameTableTest, AGameWithPointsEndsWithTheTotalLeftToTheBox) {
    // The first six hands use up the fives to the tens, 24 cards, and the other 16 make four hands
    // of 1, 2, 3, 4. The last hand can therefore be solved by the formula below.
    NewGame({{5, 5, 5, 5}, {6, 6, 6, 6}, {7, 7, 7, 7}, {8, 8, 8, 8}, {9, 9, 9, 9},
             {10, 10, 10, 10}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}});
    for (int hand = 1; hand < kHands; ++hand) {
        table.Next();
    }
    // The last card is held back so that its speech can be taken without that of the earlier ones.
    Enter("1x2x3x");
    (void)table.TakeSpeech();
    Enter("4");
    // The hand score is said but no total, unlike a solved hand in the middle of a game.
    EXPECT_EQ(table.TakeSpeech(), "1x2x3x4 = 24. Right! Hand score 70000. Game over.");
    ASSERT_FALSE(ports.dialogs.messages.empty());
    EXPECT_EQ(ports.dialogs.messages.back(), "Congratulation! You got 70000");
}

TEST_F(GameTableTest, BeforeTheFirstGameTheStandingIsTheStatus) {
    // There is no hand, bonus or score to tell yet, so the status line stands in for them.
    table.SpeakStanding();
    EXPECT_EQ(table.TakeSpeech(), "To start, select menu Game/New");
}

} // namespace
} // namespace quorix
