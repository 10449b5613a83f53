// SPDX-License-Identifier: GPL-3.0-or-later
// The game table driven as a player would: loading, dealing, entry, judging, scoring, sound.
#include "game/tests/table_fixture.h"

#include <gmock/gmock.h>

#include <set>

namespace quorix {
namespace {

using fakes::FakePorts;
using fakes::GameTableTest;
using ::testing::AllOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Ge;
using ::testing::Le;

// Nine hands to skip, then 1 2 3 4 in hand 10.
const fakes::HandValues kHandTenIs1234 = {
    {1, 1, 1, 2}, {2, 2, 3, 3}, {3, 4, 4, 4}, {5, 5, 5, 5},     {6, 6, 6, 6},
    {7, 7, 7, 7}, {8, 8, 8, 8}, {9, 9, 9, 9}, {10, 10, 10, 10}, {1, 2, 3, 4}};

bool EntryControlsEnabled(const GameTable& table) {
    bool all = table.NoSolutionEnabled() && table.ClearFormulaEnabled();
    for (int i = 0; i < 6; ++i) {
        all = all && table.MOperatorEnabled(i);
    }
    return all;
}

bool AnyControlEnabled(const GameTable& table) {
    bool any = table.NoSolutionEnabled() || table.ClearFormulaEnabled();
    for (int i = 0; i < 6; ++i) {
        any = any || table.MOperatorEnabled(i);
    }
    for (int i = 0; i < 3; ++i) {
        any = any || table.ActionCtrlEnabled(i);
    }
    for (int k = 0; k < kPositions; ++k) {
        any = any || table.Card(k).enabled;
    }
    return any;
}

// ---- window load and close

TEST_F(GameTableTest, LoadShowsBacksAndDisablesTheGame) {
    EXPECT_FALSE(AnyControlEnabled(table));
    for (int k = 0; k < kPositions; ++k) {
        EXPECT_EQ(table.Card(k).picture, table.State().cardBack);
        EXPECT_EQ(table.Card(k).valueText, "0");
    }
    EXPECT_EQ(table.StatusPanel(), "To start, select menu Game/New");
    EXPECT_EQ(table.State().handNumber, 0);
    EXPECT_FALSE(table.Timer1Enabled());
    EXPECT_EQ(table.UserFormula(), "");
    EXPECT_EQ(table.handPanel(), "");
    EXPECT_EQ(table.ClockTick(), "");
    EXPECT_EQ(table.TotalScore(), "");
    EXPECT_EQ(ports.random.seeds, 1) << "the generator is seeded as the window loads";
}

TEST(GameTableLoad, CardBackIsOneOfFourByTheFirstDraw) {
    const struct {
        double draw;
        int back;
    } cases[] = {{0.0, 40}, {0.2499, 40}, {0.25, 41}, {0.6, 42}, {0.75, 43}, {0.9999, 43}};
    for (const auto& c : cases) {
        FakePorts ports;
        ports.random.script = {c.draw};
        GameTable table(ports.dialogs, ports.clock, ports.random, ports.wave, ports.music,
                        ports.settings, ports.topTen);
        table.FormLoad();
        EXPECT_EQ(table.State().cardBack, c.back) << "draw " << c.draw;
        EXPECT_EQ(table.Card(2).picture, c.back);
    }
}

TEST(GameTableLoad, StoredSwitchesSetChecksMusicAndSoundInOrder) {
    const struct {
        const char* backSong; // nullptr: not stored
        const char* soundEffect;
        bool unreadable;
        bool musicChecked;
        bool soundChecked;
        const char* musicCommand;
    } cases[] = {
        {nullptr, nullptr, false, true, true, "music:Play"}, // first run
        {"On", "Off", false, true, false, "music:Play"},
        {"Off", "On", false, false, true, "music:Pause"},
        {"on", "ON", false, false, false, "music:Pause"}, // only the exact "On" is on
        {"", "", false, false, false, "music:Pause"},
        {"On", "On", true, false, false, "music:Pause"}, // a store that cannot be read
    };
    for (const auto& c : cases) {
        FakePorts ports;
        if (c.backSong) {
            ports.settings.values["BackSong"] = c.backSong;
        }
        if (c.soundEffect) {
            ports.settings.values["SoundEffect"] = c.soundEffect;
        }
        ports.settings.unreadable = c.unreadable;
        GameTable table(ports.dialogs, ports.clock, ports.random, ports.wave, ports.music,
                        ports.settings, ports.topTen);
        table.FormLoad();
        EXPECT_EQ(table.mnuBackgroundChecked(), c.musicChecked);
        EXPECT_EQ(table.mnuSoundeffectChecked(), c.soundChecked);
        EXPECT_EQ(table.State().soundEffectsOn, c.soundChecked);
        EXPECT_THAT(ports.log,
                    ElementsAre("music:Open", "load:BackSong", c.musicCommand, "load:SoundEffect"));
    }
}

TEST(GameTableLoad, CloseStoresBothSwitchesAsTheirCheckMarks) {
    const struct {
        bool toggleMusic;
        bool toggleSound;
        const char* backSong;
        const char* soundEffect;
    } cases[] = {{false, false, "On", "On"},
                 {true, false, "Off", "On"},
                 {false, true, "On", "Off"},
                 {true, true, "Off", "Off"}};
    for (const auto& c : cases) {
        FakePorts ports;
        GameTable table(ports.dialogs, ports.clock, ports.random, ports.wave, ports.music,
                        ports.settings, ports.topTen);
        table.FormLoad();
        if (c.toggleMusic) {
            table.mnuBackground_Click();
        }
        if (c.toggleSound) {
            table.mnuSoundeffect_Click();
        }
        ports.log.clear();
        table.FormUnload();
        EXPECT_THAT(ports.log, ElementsAre(std::string("store:BackSong=") + c.backSong,
                                           std::string("store:SoundEffect=") + c.soundEffect));
    }
}

TEST_F(GameTableTest, MusicMenuPausesAndResumesAndTheEndRewindsAndPlays) {
    ports.music.commands.clear();
    table.mnuBackground_Click();
    table.mnuBackground_Click();
    ports.music.Finish(); // the device reports the end through the hook FormLoad set
    EXPECT_THAT(ports.music.commands, ElementsAre("Pause", "Play", "Open", "Play"));
}

TEST(GameTableLoad, DestroyedTableUnhooksTheMusicEnd) {
    FakePorts ports;
    {
        GameTable table(ports.dialogs, ports.clock, ports.random, ports.wave, ports.music,
                        ports.settings, ports.topTen);
        table.FormLoad();
        ASSERT_TRUE(ports.music.finished);
    }
    EXPECT_FALSE(ports.music.finished);
}

// ---- dealing and the game's course

TEST_F(GameTableTest, WholeGameDealsEveryCardOnceAndNextIsOffInHandTen) {
    table.START_Click();
    std::multiset<int> dealt;
    for (int hand = 1; hand <= kHands; ++hand) {
        EXPECT_EQ(table.State().handNumber, hand);
        EXPECT_EQ(table.handPanel(), std::to_string(hand));
        EXPECT_EQ(table.ActionCtrlEnabled(GameTable::kNext), hand < kHands) << "hand " << hand;
        EXPECT_TRUE(EntryControlsEnabled(table));
        for (int k = 0; k < kPositions; ++k) {
            const TableCard& card = table.Card(k);
            EXPECT_TRUE(card.enabled);
            dealt.insert(card.picture);
            EXPECT_EQ(card.valueText,
                      std::to_string(CardValue(static_cast<CardIndex>(card.picture))));
        }
        table.ActionCtrl_Click(GameTable::kNext);
    }
    EXPECT_EQ(table.State().handNumber, 10) << "Next is off in hand 10, never past it";
    std::multiset<int> all;
    for (int c = 0; c < 40; ++c) {
        all.insert(c);
    }
    EXPECT_EQ(dealt, all);
    EXPECT_TRUE(ports.dialogs.messages.empty()) << "the game ends only when hand 10 ends";
}

TEST_F(GameTableTest, RightFormulaInHandTenEndsTheGameWithMessageAndTopTen) {
    NewGame(kHandTenIs1234);
    for (int hand = 1; hand < kHands; ++hand) {
        table.ActionCtrl_Click(GameTable::kNext);
    }
    ports.clock.Advance(10);
    Enter("1x2x3x4");
    // Solved within 50 seconds with no tick: 20000 + 50000.
    EXPECT_EQ(table.UserFormula(), "1x2x3x4 = 24");
    EXPECT_THAT(ports.dialogs.messages, ElementsAre("Congratulation! You got 70000"));
    EXPECT_THAT(ports.topTen.totals, ElementsAre(70000));
    EXPECT_FALSE(AnyControlEnabled(table)) << "game over: only the menus work";
}

TEST_F(GameTableTest, GameWithTotalZeroEndsSilently) {
    table.START_Click();
    for (int hand = 1; hand <= kHands; ++hand) {
        table.ActionCtrl_Click(GameTable::kSolver);
        table.ActionCtrl_Click(GameTable::kNext);
    }
    EXPECT_FALSE(AnyControlEnabled(table));
    EXPECT_TRUE(ports.dialogs.messages.empty());
    EXPECT_TRUE(ports.topTen.totals.empty());
}

TEST_F(GameTableTest, NewGameInTheMiddleStartsOverWithoutMessage) {
    NewGame({{1, 2, 3, 4}});
    Enter("1x2x3x4");
    ASSERT_EQ(table.TotalScore(), "70000");
    table.ActionCtrl_Click(GameTable::kNext);
    table.START_Click();
    EXPECT_EQ(table.State().handNumber, 1);
    EXPECT_EQ(table.State().runningTotal, "0");
    EXPECT_EQ(table.TotalScore(), "0");
    EXPECT_EQ(table.ClockTick(), "20000");
    EXPECT_EQ(table.StatusPanel(), "Enter fomula by click buttons");
    EXPECT_TRUE(ports.dialogs.messages.empty());
    EXPECT_TRUE(ports.topTen.totals.empty());
}

TEST_F(GameTableTest, NextSkipsAnUnsolvedHandWithoutScore) {
    NewGame({{1, 2, 3, 4}, {2, 3, 4, 5}, {6, 6, 6, 6}});
    Enter("1x2x3x4");
    table.ActionCtrl_Click(GameTable::kNext);
    Enter("2+3");
    table.ActionCtrl_Click(GameTable::kNext);
    EXPECT_EQ(table.State().handNumber, 3);
    EXPECT_EQ(table.UserFormula(), "");
    EXPECT_EQ(table.TotalScore(), "0") << "the label shows 0 during every hand";
    EXPECT_EQ(table.State().runningTotal, "70000") << "the total carries on";
}

// ---- formula entry

TEST_F(GameTableTest, EntryRulesRefuseWithTheirMessages) {
    const struct {
        const char* inputs;
        const char* formula;
        const char* status;
        int clicks;
    } cases[] = {
        {"-", "", "Select a numeric number", 0},
        {"(+", "(", "Select a numeric number", 1},
        {"1+x", "1+", "Select a numeric number", 2},
        {")", "", "Select an Operator", 0},
        {"1+)", "1+", "Select an Operator", 2},
        {"()", "(", "Select an Operator", 1},
        {"1(", "1", "Select an Operator", 1},
        {"(1)(", "(1)", "Select an Operator", 3},
        {"1)", "1", "Too many ')'!", 1},
        {"(1+2))", "(1+2)", "Too many ')'!", 5},
        {"12", "1", "Select an operator", 1},
        {"(1)2", "(1)", "Select an operator", 3},
        {"((1+2)x3)", "((1+2)x3)", "", 9},
        {"-1", "1", "Select a numeric number", 1}, // an accepted input keeps the message
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputs);
        ports.wave.played.clear();
        NewGame({{1, 2, 3, 4}});
        Enter(c.inputs);
        EXPECT_EQ(table.UserFormula(), c.formula);
        const std::string expectedStatus = *c.status ? c.status : "Enter fomula by click buttons";
        EXPECT_EQ(table.StatusPanel(), expectedStatus);
        EXPECT_EQ(Clicks(), c.clicks) << "a click for each accepted input, none for a refusal";
        EXPECT_GE(table.State().openBrackets, 0);
    }
}

TEST_F(GameTableTest, RefusedCardStaysAvailable) {
    NewGame({{1, 2, 3, 4}});
    Enter("1");
    table.Card_Click(1); // the 2, right after a number
    EXPECT_TRUE(table.Card(1).enabled);
    EXPECT_EQ(table.Card(1).picture, table.GetDeck().At(1, 2));
    EXPECT_FALSE(table.Card(0).enabled);
    EXPECT_EQ(table.Card(0).picture, TableCard::kNoPicture) << "a used card loses its picture";
}

TEST_F(GameTableTest, FourthCardJudgesWithMissingBracketsAndValueFormats) {
    const struct {
        fakes::HandValues hand;
        const char* inputs;
        const char* formula;
        const char* status;
    } cases[] = {
        {{{1, 2, 3, 4}}, "1+2+3+4", "1+2+3+4 = 10", "Wrong, try again!"},
        {{{1, 2, 3, 4}}, "1%2+3+4", "1%2+3+4 = 7.50", "Wrong, try again!"},
        {{{1, 2, 3, 4}}, "1-2x3%4", "1-2x3%4 = -0.50", "Wrong, try again!"},
        {{{1, 2, 3, 4}}, "((1+2)%4x3", "((1+2)%4x3) = 2.25", "Wrong, try again!"},
        // An exact half of the second decimal rounds away from zero, as a player reads it.
        {{{1, 8, 2, 2}}, "1%8+2-2", "1%8+2-2 = 0.13", "Wrong, try again!"},
        {{{5, 8, 1, 1}}, "5%8x1x1", "5%8x1x1 = 0.63", "Wrong, try again!"},
        {{{3, 3, 1, 8}}, "3-3-1%8", "3-3-1%8 = -0.13", "Wrong, try again!"},
        {{{1, 3, 2, 2}}, "1%3x2-2", "1%3x2-2 = -1.33", "Wrong, try again!"},
        // A value within 0.05 of a whole number takes the general form: 1/1000 is not "0.00".
        {{{1, 10, 10, 10}}, "1%10%10%10", "1%10%10%10 = 0.001", "Wrong, try again!"},
        {{{10, 10, 10, 10}}, "10x10x10x10", "10x10x10x10 = 10000", "Wrong, try again!"},
        // 0 x -1 is a negative zero in floating point; the player sees 0.
        {{{1, 1, 2, 3}}, "(1-1)x(2-3", "(1-1)x(2-3) = 0", "Wrong, try again!"},
        {{{4, 1, 2, 3}}, "4x(1+2+3", "4x(1+2+3) = 24", "Right!"},
        {{{1, 2, 3, 4}}, "((1+2+3)x4", "((1+2+3)x4) = 24", "Right!"},
        // 8/(3-8/3) is a hair off 24 in floating point and still right.
        {{{3, 3, 8, 8}}, "8%(3-8%3", "8%(3-8%3) = 24", "Right!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputs);
        NewGame(c.hand);
        Enter(c.inputs);
        EXPECT_EQ(table.UserFormula(), c.formula);
        EXPECT_EQ(table.StatusPanel(), c.status);
    }
}

// A player holding the "(" key: however many brackets go in, the formula is still judged by its
// value. The count of open brackets stops at its 16-bit limit, where a further "(" changes
// nothing.
TEST_F(GameTableTest, ThousandsOfBracketsStayAFormula) {
    const struct {
        int pressed;
        int entered;
    } cases[] = {{10000, 10000}, {32767, 32767}, {40000, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        NewGame({{4, 6, 1, 1}});
        ports.wave.played.clear();
        for (int i = 0; i < c.pressed; ++i) {
            table.MOperator_Click(4);
        }
        EXPECT_EQ(table.State().openBrackets, c.entered);
        EXPECT_EQ(Clicks(), c.entered) << "no click for a bracket that did not go in";
        EXPECT_EQ(table.StatusPanel(), "Enter fomula by click buttons");
        Enter("4x6x1x1");
        const auto run = static_cast<std::size_t>(c.entered);
        EXPECT_EQ(table.UserFormula(),
                  std::string(run, '(') + "4x6x1x1" + std::string(run, ')') + " = 24");
        EXPECT_EQ(table.StatusPanel(), "Right!");
        EXPECT_TRUE(ports.dialogs.messages.empty());
    }
}

TEST_F(GameTableTest, DivisionByZeroIsWrongAfterTheEvaluatorsMessage) {
    NewGame({{1, 2, 2, 3}});
    Enter("1%(2-2)x3");
    EXPECT_EQ(table.UserFormula(), "1%(2-2)x3 = 0");
    EXPECT_EQ(table.StatusPanel(), "Wrong, try again!");
    EXPECT_EQ(ports.dialogs.messages.size(), 1u);
    EXPECT_TRUE(table.ClearFormulaEnabled()) << "the hand goes on";
    EXPECT_TRUE(table.Timer1Enabled());
}

TEST_F(GameTableTest, AfterWrongFormulaOnlyEraseAndTheActionsWork) {
    NewGame({{1, 2, 3, 4}});
    for (int tick = 0; tick < 3; ++tick) {
        table.Timer1_Timer();
    }
    Enter("1+2+3+4");
    const std::string judged = table.UserFormula();
    const int clicks = Clicks();
    Enter("+(");
    Type("+1");
    EXPECT_EQ(table.UserFormula(), judged);
    EXPECT_EQ(Clicks(), clicks);
    table.ClearFormula_Click();
    EXPECT_EQ(table.UserFormula(), "");
    EXPECT_EQ(table.StatusPanel(), "");
    for (int k = 0; k < kPositions; ++k) {
        EXPECT_TRUE(table.Card(k).enabled);
        EXPECT_EQ(table.Card(k).picture, table.GetDeck().At(1, k + 1));
    }
    EXPECT_EQ(table.ClockTick(), "19700") << "Erase leaves the bonus clock alone";
    EXPECT_TRUE(table.Timer1Enabled());
    Enter("1x2x3x4");
    EXPECT_EQ(table.StatusPanel(), "Right!");
}

// ---- scoring and the bonus clock

TEST(GameTableScore, HandScoreAtTheBandEdges) {
    const struct {
        std::int16_t elapsed;
        std::int16_t bonus;
        const char* score;
    } cases[] = {
        {0, 20000, "70000"},   {0, 0, "50000"},      {49, 10200, "60200"},
        {50, 10000, "50000"},  {51, 9900, "49950"},  {99, 0, "45000"},
        {60, 101, "45050"},    {60, 103, "45052"}, // half of an odd bonus: ties to even
        {100, 20000, "40000"}, {149, 0, "40000"},    {150, 20000, "35000"},
        {250, 0, "25000"},     {499, 20000, "5000"}, {500, 20000, "0"},
        {32767, 20000, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HandScore(c.elapsed, c.bonus), c.score)
            << "elapsed " << c.elapsed << " bonus " << c.bonus;
    }
}

TEST_F(GameTableTest, BonusFallsByHundredEachTickToZeroAndStays) {
    table.Timer1_Timer(); // the timer is off before the first game
    EXPECT_EQ(table.ClockTick(), "");
    table.START_Click();
    EXPECT_EQ(table.ClockTick(), "20000");
    table.Timer1_Timer();
    EXPECT_EQ(table.ClockTick(), "19900");
    for (int tick = 1; tick < 200; ++tick) {
        table.Timer1_Timer();
    }
    EXPECT_EQ(table.ClockTick(), "0");
    for (int tick = 0; tick < 50; ++tick) {
        table.Timer1_Timer();
    }
    EXPECT_EQ(table.ClockTick(), "0");
    table.ActionCtrl_Click(GameTable::kNext);
    EXPECT_EQ(table.ClockTick(), "20000");
}

TEST_F(GameTableTest, SolvedHandsScoreByTimeAndBonusAndAddUp) {
    NewGame({{1, 2, 3, 4}, {4, 1, 2, 3}, {6, 6, 6, 6}});
    ports.clock.Advance(30);
    for (int tick = 0; tick < 10; ++tick) {
        table.Timer1_Timer();
    }
    Enter("1x2x3x4");
    EXPECT_EQ(table.TotalScore(), "69000"); // 19000 + 50000
    EXPECT_FALSE(table.Timer1Enabled()) << "a solved hand stops the clock";
    table.Timer1_Timer();
    EXPECT_EQ(table.ClockTick(), "19000");
    EXPECT_EQ(table.State().accumulatedSeconds, "30");

    table.ActionCtrl_Click(GameTable::kNext);
    EXPECT_EQ(table.TotalScore(), "0");
    ports.clock.Advance(60);
    Enter("4x(1+2+3");
    EXPECT_EQ(table.TotalScore(), "124000"); // 69000 + 20000 / 2 + 45000
    EXPECT_EQ(table.State().runningTotal, "124000");
}

TEST_F(GameTableTest, UnsolvedHandKeepsTheClockRunning) {
    NewGame({{1, 2, 3, 4}});
    table.ActionCtrl_Click(GameTable::kSolver);
    EXPECT_TRUE(table.Timer1Enabled());
    table.Timer1_Timer();
    EXPECT_EQ(table.ClockTick(), "19900");
    EXPECT_EQ(table.TotalScore(), "0");
}

TEST_F(GameTableTest, ElapsedBeyondSixteenBitsScoresZeroNotAWrappedTime) {
    // 65546 seconds would wrap to 10 in 16 bits and score a full 70000.
    const std::int64_t cases[] = {65546, 100000, 500};
    for (std::int64_t seconds : cases) {
        NewGame({{1, 2, 3, 4}});
        ports.clock.Advance(seconds);
        Enter("1x2x3x4");
        EXPECT_EQ(table.TotalScore(), "0") << seconds << " s";
        EXPECT_EQ(table.State().accumulatedSeconds, std::to_string(seconds));
    }
}

// ---- sound

TEST_F(GameTableTest, SoundKindForEachEventAndStatusAfterItsSound) {
    std::vector<std::string> statusWhilePlaying;
    ports.wave.onPlay = [&](int) { statusWhilePlaying.push_back(table.StatusPanel()); };
    NewGame({{1, 2, 3, 4}, {4, 1, 2, 3}});
    EXPECT_TRUE(ports.wave.played.empty()) << "dealing makes no sound";
    Enter("1+2+3+4");
    ASSERT_EQ(ports.wave.played.size(), 8u);
    EXPECT_THAT(std::vector<int>(ports.wave.played.begin(), ports.wave.played.begin() + 7),
                Each(1005));
    EXPECT_THAT(ports.wave.played.back(), AllOf(Ge(1002), Le(1004)));
    EXPECT_EQ(statusWhilePlaying.back(), "Enter fomula by click buttons")
        << "the wrong status shows after its sound";
    EXPECT_EQ(table.StatusPanel(), "Wrong, try again!");

    table.ActionCtrl_Click(GameTable::kNext);
    ports.wave.played.clear();
    statusWhilePlaying.clear();
    Enter("4x(1+2+3");
    ASSERT_EQ(ports.wave.played.size(), 9u);
    EXPECT_THAT(ports.wave.played.back(), AllOf(Ge(1006), Le(1008)));
    EXPECT_NE(statusWhilePlaying.back(), "Right!");
    EXPECT_EQ(table.StatusPanel(), "Right!");
}

TEST_F(GameTableTest, GoodAndBadSoundsAreChosenByTheDraw) {
    const struct {
        double draw;
        int good;
        int bad;
    } cases[] = {{0.0, 1006, 1002}, {0.34, 1007, 1003}, {0.99, 1008, 1004}};
    for (const auto& c : cases) {
        NewGame({{1, 2, 3, 4}});
        ports.wave.played.clear();
        ports.random.script = {c.draw, c.draw};
        table.ShowStatus("Right!");
        table.ShowStatus("Wrong, try again!");
        EXPECT_THAT(ports.wave.played, ElementsAre(c.good, c.bad)) << "draw " << c.draw;
    }
}

TEST_F(GameTableTest, NoSoundWhileSoundEffectsAreOff) {
    table.mnuSoundeffect_Click();
    EXPECT_FALSE(table.State().soundEffectsOn);
    NewGame({{1, 2, 3, 4}, {4, 1, 2, 3}});
    Enter("1+2+3+4");
    table.ActionCtrl_Click(GameTable::kNext);
    Enter("4x(1+2+3");
    EXPECT_EQ(table.StatusPanel(), "Right!");
    EXPECT_TRUE(ports.wave.played.empty());
    table.mnuSoundeffect_Click();
    table.ShowStatus("Right!");
    EXPECT_EQ(ports.wave.played.size(), 1u);
}

TEST_F(GameTableTest, RenderHandlerRunsBeforeBlockingSoundsAndBoxes) {
    std::vector<std::string> formulaAtRender;
    table.SetRenderHandler([&] { formulaAtRender.push_back(table.UserFormula()); });
    NewGame(kHandTenIs1234);
    for (int hand = 1; hand < kHands; ++hand) {
        table.ActionCtrl_Click(GameTable::kNext);
    }
    Enter("1x2x3x4");
    ASSERT_FALSE(formulaAtRender.empty());
    EXPECT_EQ(formulaAtRender.back(), "1x2x3x4 = 24")
        << "the judged formula is on the table behind the end-of-game box";
}

} // namespace
} // namespace quorix
