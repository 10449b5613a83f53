// SPDX-License-Identifier: GPL-3.0-or-later
// The game table model: dealing, formula entry and judging, the bonus clock and scoring, the
// keyboard, the sound switches and the settings they are stored in.
#include "game/table.h"

#include "arith/formula.h"
#include "solver/help.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace quorix {

namespace {

constexpr std::array<std::string_view, 6> kOperatorCaptions = {"+", "-", "x", "%", "(", ")"};
const std::string kRight = "Right!";
const std::string kWrong = "Wrong, try again!";
// The zero that numbers held as text start from. Assigned from a string, not the literal: GCC 12
// at -O3 takes a one-character literal assignment for an overlapping copy (a false -Wrestrict).
const std::string kZeroText = "0";

// Round to nearest, ties to even, then saturate: a count of seconds too large for 16 bits still
// reads as "very long" rather than wrapping to a short (or negative) time.
std::int16_t ToInt16(double value) {
    const double rounded = RoundHalfEven(value);
    if (!(rounded >= std::numeric_limits<std::int16_t>::min())) {
        return std::numeric_limits<std::int16_t>::min();
    }
    if (rounded > std::numeric_limits<std::int16_t>::max()) {
        return std::numeric_limits<std::int16_t>::max();
    }
    return static_cast<std::int16_t>(rounded);
}

std::int64_t ToInt64(double value) {
    const double rounded = RoundHalfEven(value);
    if (!(rounded > -9.0e18 && rounded < 9.0e18)) {
        return 0;
    }
    return static_cast<std::int64_t>(rounded);
}

} // namespace

std::string HandScore(std::int16_t elapsed, std::int16_t bonus) {
    // A negative time cannot come from the clock; it counts as the fastest band, not as a
    // score table row that does not exist.
    const int k = elapsed < 0 ? 0 : elapsed / 50;
    std::int32_t score = 0;
    if (k == 0) {
        score = bonus + 50000;
    } else if (k == 1) {
        score = static_cast<std::int32_t>(RoundHalfEven(bonus / 2.0)) + 45000;
    } else if (k == 2) {
        score = 40000;
    } else if (k <= 9) {
        score = (10 - k) * 5000;
    }
    return std::to_string(score);
}

GameTable::GameTable(Dialogs& dialogs, Clock& clock, Random& random, WavePlayer& wavePlayer,
                     MusicDevice& music, SettingsStore& settings, TopTen& topTen)
    : dialogs_(dialogs), clock_(clock), random_(random), wavePlayer_(wavePlayer), music_(music),
      settings_(settings), topTen_(topTen) {}

GameTable::~GameTable() {
    if (musicHooked_) {
        music_.SetFinishedHandler(nullptr);
    }
}

std::string_view GameTable::MOperatorCaption(int index) {
    return kOperatorCaptions.at(static_cast<std::size_t>(index));
}

void GameTable::Render() {
    if (render_) {
        render_();
    }
}

int GameTable::AvailableCards() const {
    return static_cast<int>(
        std::count_if(cards_.begin(), cards_.end(), [](const TableCard& c) { return c.enabled; }));
}

// ---- window events

void GameTable::FormLoad() {
    random_.SeedFromClock();
    const int back = static_cast<int>(std::floor(random_.Next() * 4 + 40));
    state_.cardBack = static_cast<std::int16_t>(std::clamp(back, 40, 43));
    for (TableCard& card : cards_) {
        card.valueText = kZeroText;
        card.enabled = false;
        card.picture = state_.cardBack;
    }
    actionEnabled_.fill(false);
    operatorEnabled_.fill(false);
    noSolutionEnabled_ = false;
    clearFormulaEnabled_ = false;

    music_.SetFinishedHandler([this] { MusicFinished(); });
    musicHooked_ = true;
    ControlMusic(0);
    PlaySoundEffect(0);

    backgroundChecked_ = settings_.LoadSetting("BackSong") == "On";
    ControlMusic(backgroundChecked_ ? 1 : 2);
    soundEffectChecked_ = settings_.LoadSetting("SoundEffect") == "On";
    state_.soundEffectsOn = soundEffectChecked_;

    ShowStatus("To start, select menu Game/New");
}

void GameTable::FormUnload() {
    settings_.StoreSetting("BackSong", backgroundChecked_ ? "On" : "Off");
    settings_.StoreSetting("SoundEffect", soundEffectChecked_ ? "On" : "Off");
}

void GameTable::START_Click() {
    ShuffleDeck(deck_, random_);
    PlaySoundEffect(0);
    state_.handNumber = 0;
    DealNextHand();
    UpdateClock(0);
}

void GameTable::ActionCtrl_Click(int index) {
    if (index < 0 || index > 2 || !actionEnabled_[static_cast<std::size_t>(index)]) {
        return;
    }
    switch (index) {
    case kNext:
        DealNextHand();
        UpdateClock(10);
        break;
    case kHint:
        GiveHint(*this);
        break;
    case kSolver:
        ShowSolution(*this);
        break;
    }
}

void GameTable::Card_Click(int index) {
    if (index < 0 || index >= kPositions || !cards_[static_cast<std::size_t>(index)].enabled) {
        return;
    }
    if (!EnterNumber(cards_[static_cast<std::size_t>(index)].valueText)) {
        return;
    }
    UseCard(index);
    CheckFormula();
}

void GameTable::MOperator_Click(int index) {
    if (index < 0 || index > 5 || !operatorEnabled_[static_cast<std::size_t>(index)]) {
        return;
    }
    EnterOperator(std::string(MOperatorCaption(index)));
}

void GameTable::ClearFormula_Click() {
    if (!clearFormulaEnabled_ || state_.handNumber < 1 || state_.handNumber > kHands) {
        return;
    }
    ResetEntry();
    for (int k = 0; k < kPositions; ++k) {
        cards_[static_cast<std::size_t>(k)].picture = deck_.At(state_.handNumber, k + 1);
    }
}

void GameTable::NoSolution_Click() {
    if (!noSolutionEnabled_) {
        return;
    }
    NoSolution(*this);
}

void GameTable::KeyPress(char16_t key) {
    // Keys count only while Next is available: not before the first game and not in the tenth
    // hand, which is played with the mouse.
    if (!actionEnabled_[kNext]) {
        return;
    }
    if (key == u'X' || key == u'*') {
        key = u'x';
    } else if (key == u'/' || key == u'\\') {
        key = u'%';
    }
    for (int i = 0; i < 6; ++i) {
        if (key == static_cast<char16_t>(MOperatorCaption(i)[0])) {
            if (state_.pendingOne) {
                PressCardByKey(1, true);
            }
            MOperator_Click(i);
            state_.pendingOne = false;
            return;
        }
    }
    if (key == u'a' || key == u'A') {
        state_.pendingOne = false;
        PressCardByKey(1, true);
        return;
    }
    if (key < u'0' || key > u'9') {
        if (state_.pendingOne) {
            PressCardByKey(1, true);
        }
        state_.pendingOne = false;
        return;
    }
    int ones = 0;
    int tens = 0;
    for (const TableCard& card : cards_) {
        if (card.enabled) {
            const double value = LeadingNumber(card.valueText);
            ones += value == 1 ? 1 : 0;
            tens += value == 10 ? 1 : 0;
        }
    }
    if (ones == 0 || tens == 0) {
        // Only one of the two kinds is there, so "1" can mean only that one.
        state_.pendingOne = false;
        PressCardByKey(key, false);
        return;
    }
    if (key == u'1' && !state_.pendingOne) {
        state_.pendingOne = true;
        return;
    }
    if (key == u'0' && state_.pendingOne) {
        PressCardByKey(10, true);
        state_.pendingOne = false;
        return;
    }
    if (state_.pendingOne) {
        PressCardByKey(1, true);
    }
    PressCardByKey(key, false);
    state_.pendingOne = false;
}

void GameTable::Timer1_Timer() {
    if (!timerEnabled_) {
        return;
    }
    const std::int64_t bonus = ToInt64(LeadingNumber(clockTick_));
    clockTick_ = bonus < 100 ? "0" : std::to_string(bonus - 100);
}

void GameTable::mnuBackground_Click() {
    backgroundChecked_ = !backgroundChecked_;
    ControlMusic(backgroundChecked_ ? 1 : 2);
}

void GameTable::mnuSoundeffect_Click() {
    soundEffectChecked_ = !soundEffectChecked_;
    state_.soundEffectsOn = soundEffectChecked_;
}

void GameTable::MusicFinished() {
    ControlMusic(0);
    ControlMusic(1);
}

// ---- procedures

void GameTable::DealNextHand() {
    if (state_.handNumber == 0) {
        state_.runningTotal = kZeroText;
    }
    if (state_.handNumber < kHands) {
        ++state_.handNumber;
        handPanel_ = std::to_string(state_.handNumber);
    }
    for (int k = 0; k < kPositions; ++k) {
        TableCard& card = cards_[static_cast<std::size_t>(k)];
        const CardIndex dealt = deck_.At(state_.handNumber, k + 1);
        card.picture = dealt;
        card.valueText = std::to_string(CardValue(dealt));
    }
    actionEnabled_[kNext] = true;
    FinishHand("", false, false);
    ResetEntry();
    if (state_.handNumber >= kHands) {
        actionEnabled_[kNext] = false;
    }
}

void GameTable::ResetEntry() {
    for (TableCard& card : cards_) {
        card.enabled = true;
    }
    actionEnabled_[kHint] = true;
    actionEnabled_[kSolver] = true;
    userFormula_.clear();
    state_.openBrackets = 0;
    state_.lastToken = "Op(";
    state_.hintPrefix.clear();
    ShowStatus("");
}

void GameTable::FinishHand(const std::string& formulaText, bool handOver, bool solved) {
    if (handOver) {
        userFormula_ = formulaText;
        if (solved) {
            ShowStatus(kRight);
            UpdateClock(1);
        }
        for (int k = 0; k < kPositions; ++k) {
            if (cards_[static_cast<std::size_t>(k)].enabled) {
                UseCard(k);
            }
        }
    }
    const bool entryOn = !handOver;
    actionEnabled_[kHint] = entryOn;
    actionEnabled_[kSolver] = entryOn;
    operatorEnabled_.fill(entryOn);
    noSolutionEnabled_ = entryOn;
    clearFormulaEnabled_ = entryOn;
    if (handOver && state_.handNumber == kHands) {
        EndGame(static_cast<std::int32_t>(ToInt64(LeadingNumber(state_.runningTotal))));
    }
}

void GameTable::EndGame(std::int32_t total) {
    if (total == 0) {
        return;
    }
    Render();
    dialogs_.MessageBox("Congratulation! You got " + std::to_string(total));
    topTen_.RecordGameScore(total);
}

bool GameTable::EnterNumber(const std::string& text) {
    if (state_.lastToken != "Num" && state_.lastToken != "Op)") {
        state_.lastToken = "Num";
        userFormula_ += text;
        PlaySoundEffect(3);
        return true;
    }
    ShowStatus("Select an operator");
    return false;
}

bool GameTable::EnterOperator(const std::string& text) {
    if (AvailableCards() == 0) {
        return false;
    }
    const std::string& last = state_.lastToken;
    std::string message;
    std::string kind;
    if (text == "(") {
        if (last != "Op)" && last != "Num") {
            kind = "Op(";
        } else {
            message = "Select an Operator";
        }
    } else if (text == ")") {
        if (last == "Op" || last == "Op(") {
            message = "Select an Operator";
        } else if (state_.openBrackets > 0) {
            kind = "Op)";
        } else {
            message = "Too many ')'!";
        }
    } else if (last == "Num" || last == "Op)") {
        kind = "Op";
    } else {
        message = "Select a numeric number";
    }
    if (!message.empty()) {
        ShowStatus(message);
        return false;
    }
    if (kind == "Op(" && state_.openBrackets == std::numeric_limits<std::int16_t>::max()) {
        // The count of open brackets is 16 bits wide: one more could never be closed when the
        // formula is judged. A player who holds the "(" key that long just sees no more of them.
        return false;
    }
    if (kind == "Op(") {
        ++state_.openBrackets;
    } else if (kind == "Op)") {
        --state_.openBrackets;
    }
    state_.lastToken = kind;
    userFormula_ += text;
    PlaySoundEffect(3);
    return true;
}

void GameTable::CheckFormula() {
    if (AvailableCards() > 0) {
        return;
    }
    userFormula_.append(static_cast<std::size_t>(std::max<int>(state_.openBrackets, 0)), ')');
    Render(); // the evaluator's message may be shown over the table
    const EvalResult result = EvaluateFormula(userFormula_, random_);
    if (!result.ok()) {
        dialogs_.MessageBox(result.message());
    }
    const double value = result.value();
    if (NearlyEqual(value, 24.0)) {
        FinishHand(userFormula_ + " = 24", true, true);
        return;
    }
    ShowStatus(kWrong);
    userFormula_ += " = " + ShownValue(value);
}

void GameTable::PressCardByKey(int code, bool byValue) {
    for (int k = 0; k < kPositions; ++k) {
        const TableCard& card = cards_[static_cast<std::size_t>(k)];
        if (!card.enabled) {
            continue;
        }
        const bool matches = byValue ? LeadingNumber(card.valueText) == code
                                     : !card.valueText.empty() &&
                                           static_cast<unsigned char>(card.valueText[0]) == code;
        if (matches) {
            Card_Click(k);
            return;
        }
    }
}

void GameTable::ShowStatus(const std::string& text) {
    if (text == kWrong) {
        PlaySoundEffect(2);
    } else if (text == kRight) {
        PlaySoundEffect(1);
    }
    statusPanel_ = text;
}

void GameTable::UpdateClock(std::int16_t mode) {
    if (mode == 0 || mode == 10) {
        timerEnabled_ = true;
        clockTick_ = "20000";
        totalScore_ = kZeroText;
        if (mode == 0) {
            state_.runningTotal = kZeroText;
        }
        state_.accumulatedSeconds = kZeroText;
        state_.handStartTime = clock_.Seconds();
        ShowStatus("Enter fomula by click buttons");
    } else if (mode == 1) {
        timerEnabled_ = false;
        const std::int64_t span =
            std::max<std::int64_t>(clock_.Seconds() - state_.handStartTime, 0);
        const std::int64_t seconds = span + ToInt64(LeadingNumber(state_.accumulatedSeconds));
        state_.accumulatedSeconds = std::to_string(seconds);
        const std::int16_t elapsed = ToInt16(static_cast<double>(seconds));
        const std::int16_t bonus = ToInt16(LeadingNumber(clockTick_));
        totalScore_ = HandScore(elapsed, bonus);
        const std::int64_t total =
            ToInt64(LeadingNumber(state_.runningTotal)) + ToInt64(LeadingNumber(totalScore_));
        state_.runningTotal = std::to_string(total);
        totalScore_ = state_.runningTotal;
    }
}

void GameTable::PlaySoundEffect(std::int16_t kind) {
    if (kind == 0) {
        state_.goodSoundCount = 3;
        state_.badSoundCount = 3;
        return;
    }
    if (kind < 1 || kind > 3 || !state_.soundEffectsOn) {
        return;
    }
    int id = 1005;
    if (kind == 1) {
        id = static_cast<int>(std::floor(random_.Next() * state_.goodSoundCount + 1006));
    } else if (kind == 2) {
        id = static_cast<int>(std::floor(random_.Next() * state_.badSoundCount + 1002));
    }
    Render(); // the sound blocks; let the window show what led to it first
    wavePlayer_.PlayResourceWave(id);
}

void GameTable::ControlMusic(std::int16_t mode) {
    switch (mode) {
    case 0:
        music_.Open();
        break;
    case 1:
        music_.Play();
        break;
    case 2:
        music_.Pause();
        break;
    default:
        break;
    }
}

void GameTable::UseCard(int index) {
    TableCard& card = cards_.at(static_cast<std::size_t>(index));
    card.enabled = false;
    card.picture = TableCard::kNoPicture;
}

void GameTable::SetActionCtrlEnabled(int index, bool enabled) {
    actionEnabled_.at(static_cast<std::size_t>(index)) = enabled;
}

} // namespace quorix
