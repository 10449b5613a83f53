// SPDX-License-Identifier: GPL-3.0-or-later
// The game table model: the whole game behind the main window, with the state of every control
// the game reads or writes, so the window only forwards events and renders.
#pragma once

#include "arith/formula.h"
#include "game/deck.h"
#include "game/game_record.h"
#include "base/media_ports.h"
#include "base/ports.h"
#include "game/practice.h"
#include "game/daily.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

/// The sound effects, named for the moment they mark.
enum class Sound { Good, Bad, Click };

/// How soon the window should show a change: at its next paint (the operation is over: render,
/// and speak what it said), at once because the model is about to block on a sound, or at once
/// and with its speech because a modal box is about to open over the table.
enum class Refresh { Later, Now, BeforeDialog };

/// The game's bookkeeping that is not what a control shows.
struct GameState {
    int handNumber = 0;                    ///< 0 before the first deal of a game, then 1..10
    TokenKind lastToken = TokenKind::Open; ///< kind of the formula's last token (Open at start)
    std::int16_t openBrackets = 0;         ///< "(" not yet closed; never negative
    std::size_t hintsTaken = 0;            ///< steps of the hand's solution revealed by Hint
    bool pendingOne = false;               ///< a "1" key waits for a possible "0"
    int cardBack = 40;                     ///< picture 40..43 of the back shown before a game
    std::int64_t handStartTime = 0;        ///< Clock::Seconds() when the timing span began
    std::int64_t accumulatedSeconds = 0;   ///< seconds before the span, plus hint penalties
    std::int64_t runningTotal = 0;         ///< the game's total score
};

/// What a table card `Card`(i) shows and whether it may be entered.
struct TableCard {
    /// Picture: a face 0..39 (`CardIndex`), a back 40..43, or `kNoPicture`.
    int picture = kNoPicture;
    /// Enabled exactly while the card may still be entered into the formula.
    bool enabled = false;
    /// The card's value 1..10; 0 before the first deal.
    int value = 0;

    static constexpr int kNoPicture = -1;
};

/// One piece of what a screen reader is to hear after an operation. The window puts the pieces
/// into words: a formula is written in signs that a speech synthesizer drops as punctuation,
/// so it is spoken otherwise than it is shown.
struct SpeechPart {
    enum class Kind {
        Text,         ///< `text` as it is: the deal, a message, a verdict, a score
        FormulaText,  ///< `text` is a formula as the table shows it ("(7-3)x6 = 24")
        OpenBrackets, ///< asked for the formula: `number` brackets are still open
        NoCardLeft,   ///< a typed key asked for a card of value `number` that is not left
    };
    Kind kind = Kind::Text;
    std::string text;
    int number = 0;

    bool operator==(const SpeechPart&) const = default;
};

/// Score of a solved hand from its elapsed seconds and the remaining bonus.
std::int32_t HandScore(std::int16_t elapsed, std::int16_t bonus);

/// The game table. The window calls the operation for each event and renders every control from
/// the read-only state below whenever the model says it changed. The ports must outlive it.
class GameTable {
public:
    /// Bonus of a freshly dealt hand, and what each half-second tick takes from it.
    static constexpr int kStartBonus = 20000;
    static constexpr int kBonusPerTick = 100;
    /// Seconds that every hint adds to the hand's time.
    static constexpr int kHintPenaltySeconds = 70;
    /// Operator buttons, in their order on the table.
    static constexpr int kOperatorButtons = 6;

    GameTable(Dialogs& dialogs, Clock& clock, Random& random, WavePlayer& wavePlayer,
              MusicDevice& music, SettingsStore& settings, TopTen& topTen);
    /// Unhooks the music device's end notice from this table.
    ~GameTable();
    GameTable(const GameTable&) = delete;
    GameTable& operator=(const GameTable&) = delete;

    /// Called after every operation that may have changed what the window shows, and with
    /// `Refresh::Now` just before the model blocks on a sound effect or a modal box, so the
    /// window can show the state reached so far (the judged formula while "Right!" sounds).
    void SetChangeHandler(std::function<void(Refresh)> handler) { changed_ = std::move(handler); }
    /// Where the end of every hand and of every game is reported; it must outlive the table.
    void SetGameLog(GameLog& log) { log_ = &log; }

    // ---- what the player does

    /// As the window opens: picks the card back, disables the game, opens the music, applies
    /// the stored switches and asks the player to start. Hooks the music's end notice.
    void Start();
    /// As the window closes (close box or Game/Exit): stores both sound switches, and a game
    /// in progress is logged as left.
    void Close();
    /// Game/New: a fresh deal number from the clock, shuffled and hand 1 dealt; a game in
    /// progress is dropped silently (and logged as left).
    void NewGame();
    /// Starts deal `deal` (1..2147483647) as Game/New would: the player chose it, and the same
    /// number always deals the same ten hands.
    void PlayDeal(std::int32_t deal);
    /// Game/Daily deal: starts the deal of today's local date, the one every player gets that
    /// day, scored like any game. A date the daily deals do not reach plays the nearest one's
    /// deal, and `DailyNote` says which way until the status line next changes.
    void PlayDaily();
    /// Game/Practice: leaves the game in play without a word (logged as left) and deals a
    /// single hand of `difficulty` (1..5, or kAnyDifficulty) as a deck deals its card values.
    /// It is judged like any hand but never scored, never reaches the top ten, and is reported
    /// apart from games; Next deals another of the same difficulty.
    void StartPractice(int difficulty);
    /// Game/Deal number: asks for a number in an input box and plays that deal; a bad entry
    /// keeps the box open, saying what is wrong, until a good number or Cancel, which does
    /// nothing.
    void AskForDeal();
    /// Review's Play this deal again: starts deal `deal` as PlayDeal does, but a game in play
    /// is left only when the player answers Yes. True when the deal was started.
    bool ReplayDeal(std::int32_t deal);
    /// Deals the next hand; the hand on the table, solved or not, is left behind.
    void Next();
    /// Reveals and enters the next piece of the hand's solution, at a cost of 70 seconds; the
    /// last piece ends the hand unscored, and a hand without a solution ends at once, free.
    void Hint();
    /// Shows the hand's whole solution and ends it unscored.
    void Solve();
    /// The claim that the hand cannot make 24: scored like a right formula when it is true,
    /// otherwise "Wrong, try again!" and the hand goes on.
    void ClaimNoSolution();
    /// Enters table card 0..3; the formula is judged when it was the last card.
    void PlayCard(int position);
    /// Enters the operator or bracket of button 0..5.
    void PlayOperator(int button);
    /// Starts the formula afresh with all four faces; the clock goes on.
    void Erase();
    /// A typed character (UTF-16 code unit), from the window or any of its buttons; ignored
    /// while Next is disabled, so the tenth hand is played with the mouse.
    void TypeKey(char16_t key);
    /// The half-second tick of the bonus clock; ignored while the clock is stopped.
    void Tick();
    /// Options/Background music: switches the music off or on again.
    void ToggleMusic();
    /// Options/Sound effects: switches the effects off or on again.
    void ToggleSoundEffects();
    /// Options/Table size: shows the table at 100, 150 or 200 percent (anything else is
    /// ignored), and remembers the choice at once.
    void SetTableSize(int percent);
    /// The music has played to its end: rewind and play again.
    void MusicFinished();
    /// Says the hand, the bonus and the score, for a player who cannot see them; asked for, so
    /// that the bonus is never spoken every half second.
    void SpeakStanding();
    /// Says the formula entered so far and how many of its brackets are open, for a player who
    /// cannot see it; an empty formula is said as such.
    void SpeakFormula();

    // ---- what the window renders

    /// Table card 0..3.
    const TableCard& Card(int position) const {
        return cards_.at(static_cast<std::size_t>(position));
    }
    bool NextEnabled() const { return nextEnabled_; }
    bool HintEnabled() const { return hintEnabled_; }
    bool SolverEnabled() const { return solverEnabled_; }
    /// The six operator buttons, No Solution and Erase: enabled together while a hand is open.
    bool EntryEnabled() const { return entryEnabled_; }
    /// Caption of operator button 0..5: "+", "-", "x", "%", "(", ")".
    static std::string_view OperatorCaption(int button);
    /// The display formula.
    const std::string& Formula() const { return formula_; }
    /// The hand on the table, 1..10; 0 before the first game (the panel shows nothing).
    int HandNumber() const { return state_.handNumber; }
    /// The bonus left; none before the first game.
    std::optional<int> Bonus() const { return bonus_; }
    /// The score shown: 0 for a new hand, the running total once a hand is scored; none before
    /// the first game.
    std::optional<std::int64_t> ShownScore() const { return shownScore_; }
    /// The status line.
    const std::string& Status() const { return status_; }
    /// Set while the status line is still the one that a daily deal of a clamped date started
    /// with, so that the window can say which day's deal it is; None otherwise.
    DailyClamp DailyNote() const { return dailyNote_; }
    /// Today's local date, as the clock reports it.
    Date Today() const { return clock_.Today(); }
    /// Check mark of Options/Background music.
    bool MusicOn() const { return musicOn_; }
    /// Check mark of Options/Sound effects; the effects play exactly while it is set.
    bool SoundEffectsOn() const { return soundEffectsOn_; }
    /// The table's size in percent: 100, 150 or 200.
    int TableSize() const { return tableSize_; }
    /// Whether the half-second bonus clock runs.
    bool ClockRunning() const { return clockRunning_; }
    /// The game's bookkeeping.
    const GameState& State() const { return state_; }
    /// The deck of the current game.
    const Deck& CurrentDeck() const { return deck_; }
    /// How many hands have been dealt since the table started: changes with every deal, also
    /// when a replayed deal puts the same cards on the table again.
    std::uint64_t Deals() const { return deals_; }
    /// The current game, or the last one when none is in play, hand by hand so far.
    const GameRecord& Game() const { return game_; }

    /// Whether a game is in play: dealt and its tenth hand not yet ended.
    bool GameInPlay() const { return gameInPlay_; }
    /// Whether the table deals practice hands rather than a game.
    bool Practising() const { return practising_; }
    /// The difficulty practised: 1..5, or kAnyDifficulty.
    int PracticeDifficulty() const { return practiceDifficulty_; }
    /// The practice hand on the table or just ended (only while practising).
    const HandRecord& PracticeHand() const { return practice_.hands[0]; }
    /// What a screen-reader user must hear of the operations since the last call, as one
    /// utterance (empty when there is nothing to say), and forgets it: the deal, the formula as it
    /// grows, every entry message (also a repeated one), the verdict with the score, what a hint
    /// or the Solver showed, and the end of the hand and the game.
    std::string TakeSpeech();
    /// The same, piece by piece, for the window to put into words; forgets it as well.
    std::vector<SpeechPart> TakeSpeechParts();

private:
    // Tells the window once, when the outermost operation returns, that the table may have
    // changed: operations call one another (a typed key plays a card), and one render is enough.
    class ChangeNotice {
    public:
        explicit ChangeNotice(GameTable& table) : table_(table) { ++table_.noticeDepth_; }
        ~ChangeNotice() {
            if (--table_.noticeDepth_ == 0) {
                table_.Notify(Refresh::Later);
            }
        }
        ChangeNotice(const ChangeNotice&) = delete;
        ChangeNotice& operator=(const ChangeNotice&) = delete;

    private:
        GameTable& table_;
    };

    static constexpr const char* kRightText = "Right!";
    static constexpr const char* kWrongText = "Wrong, try again!";

    void Notify(Refresh refresh);
    void StartGame(std::int32_t deal, bool chosen, std::optional<Date> daily = std::nullopt);
    void DealPracticeHand();
    void StopPractice();
    /// The record that the hand on the table writes into: the practice's while practising.
    GameRecord& Current() { return practising_ ? practice_ : game_; }
    void DealNextHand();
    void ResetEntry();
    void SetEntryEnabled(bool enabled);
    void EndHand(const std::string& formulaText, HandEnding ending);
    void LogHandEnd(HandEnding ending, std::int32_t points);
    void EndPracticeHand(HandEnding ending);
    void LeaveGame();
    void EndGame(std::int32_t total);
    void Refuse(std::string message);
    bool EnterNumber(int value);
    bool EnterOperator(char symbol);
    void CheckFormula();
    void PlayCardWithValue(int value);
    void PlayCardStartingWith(char16_t digit);
    void ShowStatus(std::string text);
    void StartHandClock(bool newGame);
    std::int32_t ScoreHand();
    std::int64_t HandSeconds() const;
    void Play(Sound sound);
    void UseCard(int position);
    int AvailableCards() const;
    bool HandOnTable() const;
    std::optional<quorix::Formula> SolveCurrentHand() const;

    Dialogs& dialogs_;
    Clock& clock_;
    Random& random_;
    WavePlayer& wavePlayer_;
    MusicDevice& music_;
    SettingsStore& settings_;
    TopTen& topTen_;
    std::function<void(Refresh)> changed_;
    NoGameLog noLog_;
    GameLog* log_ = &noLog_;
    int noticeDepth_ = 0;
    bool musicHooked_ = false;

    GameState state_;
    Deck deck_;
    std::array<TableCard, kPositions> cards_{};
    bool nextEnabled_ = false;
    bool hintEnabled_ = false;
    bool solverEnabled_ = false;
    bool entryEnabled_ = false;
    std::string formula_;
    std::optional<int> bonus_;
    std::optional<std::int64_t> shownScore_;
    std::string status_;
    DailyClamp dailyNote_ = DailyClamp::None;
    bool musicOn_ = true;
    bool soundEffectsOn_ = true;
    bool clockRunning_ = false;
    int tableSize_ = 100;
    std::uint64_t deals_ = 0;
    GameRecord game_;
    bool gameInPlay_ = false;
    /// The practice hand, as hand 1 of a record of its own, so that the last game stays what
    /// Review shows.
    GameRecord practice_;
    bool practising_ = false;
    int practiceDifficulty_ = kAnyDifficulty;

    // What the operations since the last TakeSpeech said, put together only when it is taken, so
    // that the fourth card is heard once, as the judged formula, not also as it went in.
    struct Speech {
        std::string intro;
        bool formulaChanged = false;
        std::vector<SpeechPart> messages;
        std::string ending;
    };
    Speech speech_;
};

} // namespace quorix
