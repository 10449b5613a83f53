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

// Next is left out because it is off in the last hand while these three still work.
bool EntryControlsEnabled(const GameTable& table) {
    return table.EntryEnabled() && table.HintEnabled() && table.SolverEnabled();
}

// Counts Next and the four cards as well, so a false result means that nothing but the menus is
// left to the player.
bool AnyControlEnabled(const GameTable& table) {
    bool any =
        table.EntryEnabled() || table.NextEnabled() || table.HintEnabled() || table.SolverEnabled();
    for (int k = 0; k < kPositions; ++k) {
        any = any || table.Card(k).enabled;
    }
    return any;
}

// ---- window load and close

TEST_F(GameTableTest, LoadShowsBacksAndDisablesTheGame) {
    EXPECT_FALSE(AnyControlEnabled(table));
    for (int k = 0; k < kPositions; ++k) {
        // Before a deal the cards show the chosen back, and the value 0 belongs to no card.
        EXPECT_EQ(table.Card(k).picture, table.State().cardBack);
        EXPECT_EQ(table.Card(k).value, 0);
    }
    EXPECT_EQ(table.Status(), "To start, select menu Game/New");
    EXPECT_EQ(table.State().handNumber, 0);
    EXPECT_FALSE(table.ClockRunning());
    EXPECT_EQ(table.Formula(), "");
    EXPECT_EQ(table.HandNumber(), 0) << "the hand panel shows nothing";
    // An empty bonus or score means that nothing is shown, which differs from a shown 0.
    EXPECT_EQ(table.Bonus(), std::nullopt);
    EXPECT_EQ(table.ShownScore(), std::nullopt);
    EXPECT_EQ(ports.random.seeds, 1) << "the generator is seeded as the window loads";
}

TEST(GameTableLoad, CardBackIsOneOfFourByTheFirstDraw) {
    const struct {
        double draw;
        int back;
    } cases[] = {{0.0, 40}, {0.2499, 40}, {0.25, 41}, {0.6, 42}, {0.75, 43}, {0.9999, 43}};
    for (const auto& c : cases) {
        FakePorts ports;
        // Set before Start, which takes the first draw for the card back.
        ports.random.script = {c.draw};
        GameTable table(ports.dialogs, ports.clock, ports.random, ports.wave, ports.music,
                        ports.settings, ports.topTen);
        table.Start();
        EXPECT_EQ(table.State().cardBack, c.back) << "draw " << c.draw;
        EXPECT_EQ(table.Card(2).picture, c.back);
    }
}

// A switch never stored counts as on, while a stored text other than "On" counts as off, the empty
// one included. When the store cannot be read both are off, even though "On" is in it.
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
        // A null leaves the key out of the store altogether, which is not the same as storing "".
        if (c.backSong) {
            ports.settings.values["BackSong"] = c.backSong;
        }
        if (c.soundEffect) {
            ports.settings.values["SoundEffect"] = c.soundEffect;
        }
        ports.settings.unreadable = c.unreadable;
        GameTable table(ports.dialogs, ports.clock, ports.random, ports.wave, ports.music,
                        ports.settings, ports.topTen);
        table.Start();
        EXPECT_EQ(table.MusicOn(), c.musicChecked);
        EXPECT_EQ(table.SoundEffectsOn(), c.soundChecked);
        // The exact list fixes the order: the music is opened before its switch is read, and it is
        // told to play or pause before the sound switch is read.
        EXPECT_THAT(ports.log, ElementsAre("music:Open", "load:BackSong", c.musicCommand,
                                           "load:SoundEffect", "load:TableSize"));
    }
}

// Nothing is stored beforehand, so both switches start on and a toggle turns one off.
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
        table.Start();
        if (c.toggleMusic) {
            table.ToggleMusic();
        }
        if (c.toggleSound) {
            table.ToggleSoundEffects();
        }
        // Drops what loading and toggling logged, so that the list below is the work of Close
        // alone.
        ports.log.clear();
        table.Close();
        EXPECT_THAT(ports.log, ElementsAre(std::string("store:BackSong=") + c.backSong,
                                           std::string("store:SoundEffect=") + c.soundEffect));
    }
}

// A size is taken only when the stored text is exactly one of the three. "175" is a number but not
// a choice, and " 150" has a space in front; both read as 100.
TEST(GameTableLoad, TableSizeIsStoredWhenChosenAndOlderFilesReadAsTheTablesOwnSize) {
    const struct {
        const char* stored; // nullptr: a file from before the choice existed
        int size;
    } cases[] = {{nullptr, 100}, {"100", 100}, {"150", 150}, {"200", 200},
                 {"175", 100},   {"On", 100},  {"", 100},    {" 150", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        FakePorts ports;
        if (c.stored) {
            ports.settings.values["TableSize"] = c.stored;
        }
        GameTable table(ports.dialogs, ports.clock, ports.random, ports.wave, ports.music,
                        ports.settings, ports.topTen);
        table.Start();
        EXPECT_EQ(table.TableSize(), c.size);
        ports.log.clear();
        // A refused size keeps the current one and writes nothing to the store.
        table.SetTableSize(120); // not one of the three
        EXPECT_EQ(table.TableSize(), c.size);
        EXPECT_TRUE(ports.log.empty());
        table.SetTableSize(200);
        EXPECT_EQ(table.TableSize(), 200);
        // The store is written without waiting for Close. That holds also in the case that starts
        // at 200, where the choice changes nothing.
        EXPECT_THAT(ports.log, ElementsAre("store:TableSize=200")) << "remembered at once";
    }
}

TEST_F(GameTableTest, MusicMenuPausesAndResumesAndTheEndRewindsAndPlays) {
    // Loading has already sent commands, which would otherwise head the list.
    ports.music.commands.clear();
    table.ToggleMusic();
    table.ToggleMusic();
    ports.music.Finish(); // the device reports the end through the hook FormLoad set
    // Two toggles give Pause and Play; the end of the song gives Open, which takes it back to its
    // start, and Play.
    EXPECT_THAT(ports.music.commands, ElementsAre("Pause", "Play", "Open", "Play"));
}

// The inner block ends the table's life while the ports live on, as the music may outlast its
// listener.
TEST(GameTableLoad, DestroyedTableUnhooksTheMusicEnd) {
    FakePorts ports;
    {
        GameTable table(ports.dialogs, ports.clock, ports.random, ports.wave, ports.music,
                        ports.settings, ports.topTen);
        table.Start();
        // Asserted first, because the check after the block would also pass if no hook had ever
        // been set.
        ASSERT_TRUE(ports.music.finished);
    }
    // A hook left behind would call into a table that no longer exists.
    EXPECT_FALSE(ports.music.finished);
}

// ---- dealing and the game's course

TEST_F(GameTableTest, WholeGameDealsEveryCardOnceAndNextIsOffInHandTen) {
    table.NewGame();
    // A multiset keeps repeats, so a card dealt twice shows up as well as one never dealt.
    std::multiset<int> dealt;
    for (int hand = 1; hand <= kHands; ++hand) {
        EXPECT_EQ(table.State().handNumber, hand);
        EXPECT_EQ(table.HandNumber(), hand);
        EXPECT_EQ(table.NextEnabled(), hand < kHands) << "hand " << hand;
        EXPECT_TRUE(EntryControlsEnabled(table));
        for (int k = 0; k < kPositions; ++k) {
            const TableCard& card = table.Card(k);
            EXPECT_TRUE(card.enabled);
            dealt.insert(card.picture);
            EXPECT_EQ(card.value, CardValue(static_cast<CardIndex>(card.picture)));
        }
        // The tenth call comes while Next is off, and it must leave the table in hand ten.
        table.Next();
    }
    EXPECT_EQ(table.State().handNumber, 10) << "Next is off in hand 10, never past it";
    std::multiset<int> all;
    // The whole deck is cards 0 to 39, each once: ten hands of four use it up.
    for (int c = 0; c < 40; ++c) {
        all.insert(c);
    }
    EXPECT_EQ(dealt, all);
    EXPECT_TRUE(ports.dialogs.messages.empty()) << "the game ends only when hand 10 ends";
}

TEST_F(GameTableTest, RightFormulaInHandTenEndsTheGameWithMessageAndTopTen) {
    // The nine hands before are skipped without a solution, so the total comes from hand ten
    // alone.
    NewGame(kHandTenIs1234);
    for (int hand = 1; hand < kHands; ++hand) {
        table.Next();
    }
    // Moving the clock gives no tick, so the ten seconds leave the bonus at 20000.
    ports.clock.Advance(10);
    Enter("1x2x3x4");
    // Solved within 50 seconds with no tick: 20000 + 50000.
    EXPECT_EQ(table.Formula(), "1x2x3x4 = 24");
    EXPECT_THAT(ports.dialogs.messages, ElementsAre("Congratulation! You got 70000"));
    EXPECT_THAT(ports.topTen.totals, ElementsAre(70000));
    EXPECT_FALSE(AnyControlEnabled(table)) << "game over: only the menus work";
}

TEST_F(GameTableTest, GameWithTotalZeroEndsSilently) {
    table.NewGame();
    for (int hand = 1; hand <= kHands; ++hand) {
        // A hand shown by the solver earns nothing, so ten of them leave the total at 0.
        table.Solve();
        // After hand ten this call has no effect, since the game is over by then.
        table.Next();
    }
    EXPECT_FALSE(AnyControlEnabled(table));
    EXPECT_TRUE(ports.dialogs.messages.empty());
    // A game without points is not offered to the top ten.
    EXPECT_TRUE(ports.topTen.totals.empty());
}

TEST_F(GameTableTest, NewGameInTheMiddleStartsOverWithoutMessage) {
    NewGame({{1, 2, 3, 4}});
    Enter("1x2x3x4");
    // Asserted so that the zeros below prove a reset and not a score that was never made.
    ASSERT_EQ(table.ShownScore(), 70000);
    table.Next();
    table.NewGame();
    EXPECT_EQ(table.State().handNumber, 1);
    EXPECT_EQ(table.State().runningTotal, 0);
    // The new game shows a score of 0, where the table before its first game shows none.
    EXPECT_EQ(table.ShownScore(), 0);
    EXPECT_EQ(table.Bonus(), 20000);
    EXPECT_EQ(table.Status(), "Enter fomula by click buttons");
    EXPECT_TRUE(ports.dialogs.messages.empty());
    EXPECT_TRUE(ports.topTen.totals.empty());
}

TEST_F(GameTableTest, NextSkipsAnUnsolvedHandWithoutScore) {
    NewGame({{1, 2, 3, 4}, {2, 3, 4, 5}, {6, 6, 6, 6}});
    Enter("1x2x3x4");
    table.Next();
    // Left unfinished on purpose: Next must also clear a formula that was begun.
    Enter("2+3");
    table.Next();
    EXPECT_EQ(table.State().handNumber, 3);
    EXPECT_EQ(table.Formula(), "");
    // The shown score and the running total are separate: 70000 is kept from hand 1 while the
    // label reads 0.
    EXPECT_EQ(table.ShownScore(), 0) << "the label shows 0 during every hand";
    EXPECT_EQ(table.State().runningTotal, 70000) << "the total carries on";
}

// ---- formula entry

TEST_F(GameTableTest, EntryRulesRefuseWithTheirMessages) {
    // `formula` is what remains once the refused inputs are left out, and `clicks` counts the
    // accepted ones. In "(1+2))" five inputs go in and the sixth is refused, as no bracket is open
    // for it.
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
        // Dealing makes no sound, so clearing before the new game is enough for the count.
        ports.wave.played.clear();
        NewGame({{1, 2, 3, 4}});
        Enter(c.inputs);
        EXPECT_EQ(table.Formula(), c.formula);
        // An empty status in a case stands for the message of a new hand, which is still there
        // when nothing was refused.
        const std::string expectedStatus = *c.status ? c.status : "Enter fomula by click buttons";
        EXPECT_EQ(table.Status(), expectedStatus);
        EXPECT_EQ(Clicks(), c.clicks) << "a click for each accepted input, none for a refusal";
        EXPECT_GE(table.State().openBrackets, 0);
    }
}

TEST_F(GameTableTest, RefusedCardStaysAvailable) {
    NewGame({{1, 2, 3, 4}});
    Enter("1");
    // PlayCard counts from 0 and the deck's positions from 1, so card 1 here is position 2 below.
    table.PlayCard(1); // the 2, right after a number
    EXPECT_TRUE(table.Card(1).enabled);
    EXPECT_EQ(table.Card(1).picture, table.CurrentDeck().At(1, 2));
    EXPECT_FALSE(table.Card(0).enabled);
    EXPECT_EQ(table.Card(0).picture, TableCard::kNoPicture) << "a used card loses its picture";
}

// The fourth card sets off the judging, and brackets still open are closed first: "((1+2)%4x3"
// gets one ")" and gives 3 / 4 x 3 = 2.25. The sign % divides and ranks with x, from left to
// right, so "1%3x2-2" is 0.67 - 2 = -1.33.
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
        // A wrong formula locks the entry, so each case needs a game of its own.
        NewGame(c.hand);
        Enter(c.inputs);
        EXPECT_EQ(table.Formula(), c.formula);
        EXPECT_EQ(table.Status(), c.status);
    }
}

// A player holding the "(" key: however many brackets go in, the formula is still judged by its
// value. The count of open brackets stops at its 16-bit limit, where a further "(" changes
// nothing.
TEST_F(GameTableTest, ThousandsOfBracketsStayAFormula) {
    // In the last case 40000 presses put in 32767 brackets, and the other 7233 must leave no
    // trace: no count, no click and no message.
    const struct {
        int pressed;
        int entered;
    } cases[] = {{10000, 10000}, {32767, 32767}, {40000, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressed);
        NewGame({{4, 6, 1, 1}});
        ports.wave.played.clear();
        for (int i = 0; i < c.pressed; ++i) {
            // Operator 4 is the opening bracket.
            table.PlayOperator(4);
        }
        EXPECT_EQ(table.State().openBrackets, c.entered);
        EXPECT_EQ(Clicks(), c.entered) << "no click for a bracket that did not go in";
        EXPECT_EQ(table.Status(), "Enter fomula by click buttons");
        // 4 x 6 x 1 x 1 is 24, so the verdict depends on the brackets being balanced and evaluated
        // rightly.
        Enter("4x6x1x1");
        const auto run = static_cast<std::size_t>(c.entered);
        // Judging adds as many closing brackets as were open, here up to 32767.
        EXPECT_EQ(table.Formula(),
                  std::string(run, '(') + "4x6x1x1" + std::string(run, ')') + " = 24");
        EXPECT_EQ(table.Status(), "Right!");
        // The evaluator gets through this nesting without putting up a message.
        EXPECT_TRUE(ports.dialogs.messages.empty());
    }
}

TEST_F(GameTableTest, DivisionByZeroIsWrongAfterTheEvaluatorsMessage) {
    NewGame({{1, 2, 2, 3}});
    Enter("1%(2-2)x3");
    // A division by zero gives the value 0, so the formula is judged like any other wrong one.
    EXPECT_EQ(table.Formula(), "1%(2-2)x3 = 0");
    EXPECT_EQ(table.Status(), "Wrong, try again!");
    EXPECT_EQ(ports.dialogs.messages.size(), 1u);
    EXPECT_TRUE(table.EntryEnabled()) << "the hand goes on";
    EXPECT_TRUE(table.ClockRunning());
}

TEST_F(GameTableTest, AfterWrongFormulaOnlyEraseAndTheActionsWork) {
    NewGame({{1, 2, 3, 4}});
    // Three ticks take 300 off the bonus, so a bonus put back to 20000 by Erase would be noticed.
    for (int tick = 0; tick < 3; ++tick) {
        table.Tick();
    }
    Enter("1+2+3+4");
    // Formula and click count are kept here to show that the inputs after the verdict change
    // neither.
    const std::string judged = table.Formula();
    const int clicks = Clicks();
    // Tried through the buttons and then through the keys, since both ways in must be closed.
    Enter("+(");
    Type("+1");
    EXPECT_EQ(table.Formula(), judged);
    EXPECT_EQ(Clicks(), clicks);
    table.Erase();
    EXPECT_EQ(table.Formula(), "");
    EXPECT_EQ(table.Status(), "");
    // Erase gives back the cards that were used, with their pictures, and not just the formula.
    for (int k = 0; k < kPositions; ++k) {
        EXPECT_TRUE(table.Card(k).enabled);
        EXPECT_EQ(table.Card(k).picture, table.CurrentDeck().At(1, k + 1));
    }
    EXPECT_EQ(table.Bonus(), 19700) << "Erase leaves the bonus clock alone";
    EXPECT_TRUE(table.ClockRunning());
    // The hand can still be solved after a wrong try.
    Enter("1x2x3x4");
    EXPECT_EQ(table.Status(), "Right!");
}

// ---- scoring and the bonus clock

TEST(GameTableScore, HandScoreAtTheBandEdges) {
    const struct {
        // Time and bonus are 16-bit here, and 32767 is the longest time that can be passed in.
        std::int16_t elapsed;
        std::int16_t bonus;
        std::int32_t score;
    } cases[] = {
        {0, 20000, 70000},   {0, 0, 50000},      {49, 10200, 60200},
        {50, 10000, 50000},  {51, 9900, 49950},  {99, 0, 45000},
        {60, 101, 45050},    {60, 103, 45052}, // half of an odd bonus: ties to even
        {100, 20000, 40000}, {149, 0, 40000},    {150, 20000, 35000},
        {250, 0, 25000},     {499, 20000, 5000}, {500, 20000, 0},
        {32767, 20000, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HandScore(c.elapsed, c.bonus), c.score)
            << "elapsed " << c.elapsed << " bonus " << c.bonus;
    }
}

TEST_F(GameTableTest, BonusFallsByHundredEachTickToZeroAndStays) {
    table.Tick(); // the timer is off before the first game
    EXPECT_EQ(table.Bonus(), std::nullopt);
    table.NewGame();
    EXPECT_EQ(table.Bonus(), 20000);
    table.Tick();
    EXPECT_EQ(table.Bonus(), 19900);
    // One tick has gone already, so the loop adds 199. Together 200 ticks of 100 use up exactly
    // the 20000.
    for (int tick = 1; tick < 200; ++tick) {
        table.Tick();
    }
    EXPECT_EQ(table.Bonus(), 0);
    // Further ticks must not take the bonus below 0.
    for (int tick = 0; tick < 50; ++tick) {
        table.Tick();
    }
    EXPECT_EQ(table.Bonus(), 0);
    table.Next();
    // The next hand starts with the full bonus, even after one that ran out.
    EXPECT_EQ(table.Bonus(), 20000);
}

TEST_F(GameTableTest, SolvedHandsScoreByTimeAndBonusAndAddUp) {
    NewGame({{1, 2, 3, 4}, {4, 1, 2, 3}, {6, 6, 6, 6}});
    ports.clock.Advance(30);
    // Ten ticks of 100 leave 19000 of the bonus. The clock was moved on its own, and its 30
    // seconds keep the hand in the first band.
    for (int tick = 0; tick < 10; ++tick) {
        table.Tick();
    }
    Enter("1x2x3x4");
    EXPECT_EQ(table.ShownScore(), 69000); // 19000 + 50000
    EXPECT_FALSE(table.ClockRunning()) << "a solved hand stops the clock";
    // A tick that arrives after the clock was stopped must not change the bonus.
    table.Tick();
    EXPECT_EQ(table.Bonus(), 19000);
    EXPECT_EQ(table.State().accumulatedSeconds, 30);

    table.Next();
    EXPECT_EQ(table.ShownScore(), 0);
    // 60 seconds fall in the second band, where half of the untouched bonus counts.
    ports.clock.Advance(60);
    Enter("4x(1+2+3");
    EXPECT_EQ(table.ShownScore(), 124000); // 69000 + 20000 / 2 + 45000
    EXPECT_EQ(table.State().runningTotal, 124000);
}

TEST_F(GameTableTest, UnsolvedHandKeepsTheClockRunning) {
    NewGame({{1, 2, 3, 4}});
    table.Solve();
    // The hand is over but earned nothing, and unlike a solved one it leaves the clock running.
    EXPECT_TRUE(table.ClockRunning());
    table.Tick();
    EXPECT_EQ(table.Bonus(), 19900);
    EXPECT_EQ(table.ShownScore(), 0);
}

TEST_F(GameTableTest, ElapsedBeyondSixteenBitsScoresZeroNotAWrappedTime) {
    // 65546 seconds would wrap to 10 in 16 bits and score a full 70000.
    const std::int64_t cases[] = {65546, 100000, 500};
    // 500 is the first second that scores 0. The longer times must do the same: cut to 16 signed
    // bits, 100000 would become -31072.
    for (std::int64_t seconds : cases) {
        NewGame({{1, 2, 3, 4}});
        ports.clock.Advance(seconds);
        Enter("1x2x3x4");
        EXPECT_EQ(table.ShownScore(), 0) << seconds << " s";
        // The seconds kept in the state are not cut, although the score is worked out from a
        // 16-bit time.
        EXPECT_EQ(table.State().accumulatedSeconds, seconds);
    }
}

// ---- sound

TEST_F(GameTableTest, SoundKindForEachEventAndStatusAfterItsSound) {
    std::vector<std::string> statusWhilePlaying;
    // Called as a sound starts, so the list holds the status the player sees while hearing it.
    ports.wave.onPlay = [&](int) { statusWhilePlaying.push_back(table.Status()); };
    NewGame({{1, 2, 3, 4}, {4, 1, 2, 3}});
    EXPECT_TRUE(ports.wave.played.empty()) << "dealing makes no sound";
    Enter("1+2+3+4");
    // "1+2+3+4" is seven inputs with a click each, and the verdict's sound makes eight.
    ASSERT_EQ(ports.wave.played.size(), 8u);
    EXPECT_THAT(std::vector<int>(ports.wave.played.begin(), ports.wave.played.begin() + 7),
                Each(1005));
    // The sound for a wrong formula is one of three picked by a draw, so any of them is accepted
    // here.
    EXPECT_THAT(ports.wave.played.back(), AllOf(Ge(1002), Le(1004)));
    EXPECT_EQ(statusWhilePlaying.back(), "Enter fomula by click buttons")
        << "the wrong status shows after its sound";
    EXPECT_EQ(table.Status(), "Wrong, try again!");

    table.Next();
    // Both lists are emptied so that the counts for the second hand start from nothing.
    ports.wave.played.clear();
    statusWhilePlaying.clear();
    Enter("4x(1+2+3");
    // Eight inputs and one verdict. The closing bracket that judging adds makes no click of its
    // own.
    ASSERT_EQ(ports.wave.played.size(), 9u);
    EXPECT_THAT(ports.wave.played.back(), AllOf(Ge(1006), Le(1008)));
    EXPECT_NE(statusWhilePlaying.back(), "Right!");
    EXPECT_EQ(table.Status(), "Right!");
}

TEST_F(GameTableTest, GoodAndBadSoundsAreChosenByTheDraw) {
    const struct {
        double draw;
        int good;
        int bad;
    } cases[] = {{0.0, 1006, 1002}, {0.34, 1007, 1003}, {0.99, 1008, 1004}};
    for (const auto& c : cases) {
        NewGame({{1, 2, 3, 4}});
        // Set after the deal, which takes draws of its own. Each of the two verdicts below uses
        // one.
        ports.random.script = {c.draw, c.draw};
        Enter("1+2+3+4");
        table.Erase();
        Enter("1x2x3x4");
        std::vector<int> verdicts;
        for (int wave : ports.wave.played) {
            // The clicks are left out, and the two verdicts remain in the order they were played.
            if (wave != 1005) {
                verdicts.push_back(wave);
            }
        }
        ports.wave.played.clear();
        EXPECT_THAT(verdicts, ElementsAre(c.bad, c.good)) << "draw " << c.draw;
    }
}

TEST_F(GameTableTest, NoSoundWhileSoundEffectsAreOff) {
    table.ToggleSoundEffects();
    EXPECT_FALSE(table.SoundEffectsOn());
    NewGame({{1, 2, 3, 4}, {4, 1, 2, 3}});
    Enter("1+2+3+4");
    table.Next();
    // Both verdicts are reached with the sound off, so a verdict that ignored the switch would be
    // caught as well as a click.
    Enter("4x(1+2+3");
    EXPECT_EQ(table.Status(), "Right!");
    EXPECT_TRUE(ports.wave.played.empty());
    table.ToggleSoundEffects();
    NewGame({{1, 2, 3, 4}});
    Enter("1");
    EXPECT_THAT(ports.wave.played, ElementsAre(1005)) << "switched on again, a click sounds";
}

TEST_F(GameTableTest, ChangeHandlerShowsTheTableBeforeBlockingSoundsAndBoxes) {
    std::vector<std::string> formulaAtRender;
    table.SetChangeHandler([&](Refresh refresh) {
        // Refresh::Now is the notice that has the window paint at once, ahead of something that
        // blocks; the other notices are not recorded.
        if (refresh == Refresh::Now) {
            formulaAtRender.push_back(table.Formula());
        }
    });
    NewGame(kHandTenIs1234);
    for (int hand = 1; hand < kHands; ++hand) {
        table.Next();
    }
    Enter("1x2x3x4");
    ASSERT_FALSE(formulaAtRender.empty());
    // The last such notice must already carry the judged formula, or the box would open over a
    // table that lacks the fourth card.
    EXPECT_EQ(formulaAtRender.back(), "1x2x3x4 = 24")
        << "the judged formula is on the table behind the end-of-game box";
}

TEST_F(GameTableTest, OneChangeNoticePerPlayerActionAndNoneForARefusedOne) {
    int notices = 0;
    // Counts Refresh::Later alone, so the extra notices before a sound or a box do not add to the
    // number.
    table.SetChangeHandler([&](Refresh refresh) { notices += refresh == Refresh::Later ? 1 : 0; });
    table.Next(); // Next is off before the first game
    EXPECT_EQ(notices, 0);
    NewGame({{1, 2, 3, 4}});
    EXPECT_EQ(notices, 1);
    Type("1"); // a key that plays a card, which the card's own click would notify as well
    EXPECT_EQ(notices, 2);
    // Six keys bring the count from 2 to 8, and the verdict on the last adds none of its own.
    Type("x2x3x4"); // the last card is judged within the same notice
    EXPECT_EQ(notices, 8);
    // Shows that the keys were all accepted; a refused one would have spoiled the formula.
    EXPECT_EQ(table.Status(), "Right!");
}

} // namespace
} // namespace quorix
