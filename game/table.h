// SPDX-License-Identifier: GPL-3.0-or-later
// The game table model: the whole game behind the main window, with the state of every control
// the game reads or writes, so the window only forwards events and renders.
#pragma once

#include "arith/numtext.h"
#include "game/gcard.h"
#include "media/ports.h"
#include "ui/ports.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace quorix {

/// The state of the main window's game that is not the text or flag of a control.
struct GameState {
    std::int16_t handNumber = 0;     ///< 0 before the first deal of a game, then 1..10
    std::string lastToken = "Op(";   ///< kind of the last formula token: "Op(", "Op", "Op)", "Num"
    std::int16_t openBrackets = 0;   ///< "(" not yet closed; never negative
    std::string hintPrefix;          ///< the part of the solution text hints have revealed
    bool pendingOne = false;         ///< a "1" key waits for a possible "0"
    bool soundEffectsOn = true;      ///< sound effects play
    std::int16_t cardBack = 40;      ///< picture 40..43 of the back shown before the first game
    std::int64_t handStartTime = 0;  ///< Clock::Seconds() when the current timing span began
    std::string accumulatedSeconds;  ///< seconds counted before the span, plus hint penalties
    std::string runningTotal;        ///< the game's total score
    std::int16_t goodSoundCount = 3; ///< good sounds to choose from
    std::int16_t badSoundCount = 3;  ///< bad sounds to choose from
};

/// What a table card `Card`(i) shows and whether it may be entered.
struct TableCard {
    /// Picture: a face 0..39 (`CardIndex`), a back 40..43, or `kNoPicture`.
    int picture = kNoPicture;
    /// Enabled exactly while the card may still be entered into the formula.
    bool enabled = false;
    /// The card's value "1".."10"; "0" before the first deal.
    std::string valueText = "0";

    static constexpr int kNoPicture = -1;
};

/// Score of a solved hand from its elapsed seconds and the remaining bonus, in decimal digits.
std::string HandScore(std::int16_t elapsed, std::int16_t bonus);

/// The game table. The window calls the event method named after each of its events and then
/// re-renders every control from the read-only state below. The ports must outlive the table.
class GameTable {
public:
    /// Index of `ActionCtrl`: Next, Hint, Solver.
    enum Action : int { kNext = 0, kHint = 1, kSolver = 2 };

    GameTable(Dialogs& dialogs, Clock& clock, Random& random, WavePlayer& wavePlayer,
              MusicDevice& music, SettingsStore& settings, TopTen& topTen);
    /// Unhooks the music device's end notice from this table.
    ~GameTable();
    GameTable(const GameTable&) = delete;
    GameTable& operator=(const GameTable&) = delete;

    // ---- window events

    /// Window load: picks the card back, disables the game, opens the music, applies the stored
    /// switches and asks the player to start. Also hooks the music's end notice to
    /// `MusicFinished`.
    void FormLoad();
    /// Window close (close box or Game/Exit): stores both sound switches as "On" or "Off".
    void FormUnload();
    /// Game/New: shuffles and deals hand 1; a game in progress is dropped silently.
    void START_Click();
    /// Next (0), Hint (1) or Solver (2); a disabled button does nothing.
    void ActionCtrl_Click(int index);
    /// Click on table card 0..3; a disabled card does nothing.
    void Card_Click(int index);
    /// Click on operator button 0..5; enters its caption.
    void MOperator_Click(int index);
    /// Erase: starts the formula afresh with all four faces, the clock untouched.
    void ClearFormula_Click();
    /// No Solution: the player's claim that the hand cannot make 24.
    void NoSolution_Click();
    /// A typed character (UTF-16 code unit), from the window or any of its buttons; ignored
    /// while Next is disabled.
    void KeyPress(char16_t key);
    /// The half-second tick of `Timer1`; ignored while the timer is off.
    void Timer1_Timer();
    /// Options/Background music: toggles the check mark and pauses or resumes the music.
    void mnuBackground_Click();
    /// Options/Sound effects: toggles the check mark and the sound effects.
    void mnuSoundeffect_Click();
    /// The music has played to its end: rewind and play again.
    void MusicFinished();

    /// Called just before the model blocks on a sound effect or a modal box, so the window can
    /// show the state reached so far (for example the judged formula while "Right!" sounds).
    void SetRenderHandler(std::function<void()> handler) { render_ = std::move(handler); }

    // ---- what the window renders

    /// Table card 0..3.
    const TableCard& Card(int index) const { return cards_.at(static_cast<std::size_t>(index)); }
    /// Whether Next (0), Hint (1) or Solver (2) is enabled.
    bool ActionCtrlEnabled(int index) const {
        return actionEnabled_.at(static_cast<std::size_t>(index));
    }
    /// Whether operator button 0..5 is enabled.
    bool MOperatorEnabled(int index) const {
        return operatorEnabled_.at(static_cast<std::size_t>(index));
    }
    /// Caption of operator button 0..5: "+", "-", "x", "%", "(", ")".
    static std::string_view MOperatorCaption(int index);
    /// Whether No Solution is enabled.
    bool NoSolutionEnabled() const { return noSolutionEnabled_; }
    /// Whether Erase is enabled.
    bool ClearFormulaEnabled() const { return clearFormulaEnabled_; }
    /// The display formula.
    const std::string& UserFormula() const { return userFormula_; }
    /// The hand number as shown; empty before the first game.
    const std::string& handPanel() const { return handPanel_; }
    /// The bonus as shown; empty before the first game.
    const std::string& ClockTick() const { return clockTick_; }
    /// The score as shown; empty before the first game.
    const std::string& TotalScore() const { return totalScore_; }
    /// The status line.
    const std::string& StatusPanel() const { return statusPanel_; }
    /// Check mark of Options/Background music.
    bool mnuBackgroundChecked() const { return backgroundChecked_; }
    /// Check mark of Options/Sound effects.
    bool mnuSoundeffectChecked() const { return soundEffectChecked_; }
    /// Whether the half-second timer runs.
    bool Timer1Enabled() const { return timerEnabled_; }
    /// The game state.
    const GameState& State() const { return state_; }
    /// The deck of the current game.
    const Deck& GetDeck() const { return deck_; }

    // ---- the game's procedures, also used by the Hint, Solver and No Solution actions

    /// Advances to the next hand (never past 10) and puts it on the table.
    void DealNextHand();
    /// Makes the hand's formula entry start afresh: cards available, formula empty.
    void ResetEntry();
    /// The one way a hand ends (handOver) or entry is switched on (not handOver); scores a
    /// solved hand and ends the game after hand 10.
    void FinishHand(const std::string& formulaText, bool handOver, bool solved);
    /// End-of-game message and hand-over to the top ten; silent for a total of 0.
    void EndGame(std::int32_t total);
    /// Appends a card value when the entry rules allow it; false (with a message) otherwise.
    bool EnterNumber(const std::string& text);
    /// Appends an operator or bracket when the entry rules allow it; false otherwise. A "(" is
    /// refused silently once 32767 brackets are open.
    bool EnterOperator(const std::string& text);
    /// Judges the formula once no card is available.
    void CheckFormula();
    /// Acts as a click on the first available card matching `code` (by value, or by the
    /// character code of the first character of its value text).
    void PressCardByKey(int code, bool byValue);
    /// Plays the sound of "Right!" or "Wrong, try again!", then shows the text in the status line.
    void ShowStatus(const std::string& text);
    /// Clock bookkeeping: 0 new game, 10 next hand, 1 hand solved.
    void UpdateClock(std::int16_t mode);
    /// Sound effect: 0 reset, 1 good, 2 bad, 3 click.
    void PlaySoundEffect(std::int16_t kind);
    /// Music device: 0 open (rewound), 1 play or resume, 2 pause.
    void ControlMusic(std::int16_t mode);

    /// Writable game state, for the help actions (the hint prefix and its time penalty).
    GameState& MutableState() { return state_; }
    /// Makes table card 0..3 unavailable and removes its picture, as entering it does.
    void UseCard(int index);
    /// Enables or disables Next (0), Hint (1) or Solver (2).
    void SetActionCtrlEnabled(int index, bool enabled);

private:
    void Render();
    int AvailableCards() const;

    Dialogs& dialogs_;
    Clock& clock_;
    Random& random_;
    WavePlayer& wavePlayer_;
    MusicDevice& music_;
    SettingsStore& settings_;
    TopTen& topTen_;
    std::function<void()> render_;
    bool musicHooked_ = false;

    GameState state_;
    Deck deck_;
    std::array<TableCard, kPositions> cards_{};
    std::array<bool, 3> actionEnabled_{};
    std::array<bool, 6> operatorEnabled_{};
    bool noSolutionEnabled_ = false;
    bool clearFormulaEnabled_ = false;
    std::string userFormula_;
    std::string handPanel_;
    std::string clockTick_;
    std::string totalScore_;
    std::string statusPanel_;
    bool backgroundChecked_ = true;
    bool soundEffectChecked_ = true;
    bool timerEnabled_ = false;
};

} // namespace quorix
