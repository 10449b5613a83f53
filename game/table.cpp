// SPDX-License-Identifier: GPL-3.0-or-later
// The game table model: dealing, formula entry and judging, the bonus clock and scoring, the
// keyboard, the sound switches and the settings they are stored in.
#include "game/table.h"

#include "arith/numtext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorix {

namespace {

// The button index 0 to 5 is the shared key: this list gives the character that goes into the
// formula and the next one its caption, so both must stay in the same order.
constexpr std::array<char, GameTable::kOperatorButtons> kOperatorSymbols = {'+', '-', 'x',
                                                                            '%', '(', ')'};
constexpr std::array<std::string_view, GameTable::kOperatorButtons> kOperatorCaptions = {
    "+", "-", "x", "%", "(", ")"};

// The sound effects' resources: one click, and three of each verdict to choose from.
constexpr int kClickWave = 1005;
constexpr int kFirstGoodWave = 1006;
constexpr int kFirstBadWave = 1002;
constexpr int kWavesPerVerdict = 3;

// A count of seconds too large for 16 bits still reads as "very long" rather than wrapping to a
// short (or negative) time.
std::int16_t Saturate16(std::int64_t value) {
    // The clamp comes before the narrowing cast. 40000 seconds becomes 32767 and scores 0; cast
    // directly it would become -25536, which HandScore puts in its fastest band.
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

} // namespace

// Time counts in bands of 50 seconds. At 30 seconds with a bonus of 14000 the score is 64000; at
// 60 seconds with 8000 left it is 4000 + 45000 = 49000. From 100 seconds on the bonus no longer
// matters.
std::int32_t HandScore(std::int16_t elapsed, std::int16_t bonus) {
    // A negative time cannot come from the clock; it counts as the fastest band, not as a
    // score table row that does not exist.
    const int band = elapsed < 0 ? 0 : elapsed / 50;
    if (band == 0) {
        return bonus + 50000;
    }
    if (band == 1) {
        return static_cast<std::int32_t>(RoundHalfEven(bonus / 2.0)) + 45000;
    }
    if (band == 2) {
        return 40000;
    }
    // Bands 3 to 9 fall in steps of 5000: 150 seconds is band 3 and gives 35000, 499 seconds is
    // band 9 and gives 5000. From 500 seconds the hand is worth nothing.
    if (band <= 9) {
        return (10 - band) * 5000;
    }
    return 0;
}

// Construction only binds the ports. Music, stored settings and the seed are left alone until
// Start.
GameTable::GameTable(Dialogs& dialogs, Clock& clock, Random& random, WavePlayer& wavePlayer,
                     MusicDevice& music, SettingsStore& settings, TopTen& topTen)
    : dialogs_(dialogs), clock_(clock), random_(random), wavePlayer_(wavePlayer), music_(music),
      settings_(settings), topTen_(topTen) {}

GameTable::~GameTable() {
    // The handler set in Start captures this table, so it must not outlive it. Without a Start
    // there is nothing to unhook.
    if (musicHooked_) {
        music_.SetFinishedHandler(nullptr);
    }
}

std::string_view GameTable::OperatorCaption(int button) {
    return kOperatorCaptions.at(static_cast<std::size_t>(button));
}

void GameTable::Notify(Refresh refresh) {
    // The handler is optional, and calling an empty std::function would throw.
    if (changed_) {
        changed_(refresh);
    }
}

// Counts the cards not yet entered. Zero means the formula has its four numbers, which is what
// triggers judging and blocks further operators.
int GameTable::AvailableCards() const {
    return static_cast<int>(
        std::count_if(cards_.begin(), cards_.end(), [](const TableCard& c) { return c.enabled; }));
}

bool GameTable::HandOnTable() const {
    return state_.handNumber >= 1 && state_.handNumber <= kHands;
}

// ---- what the player does

void GameTable::Start() {
    const ChangeNotice notice(*this);
    random_.SeedFromClock();
    // Maps [0, 1) to the pictures 40 to 43: 0.7 gives floor(42.8) = 42. The clamp on the next line
    // covers a generator that returns 1.0, which would give 44.
    const int back = static_cast<int>(std::floor(random_.Next() * 4 + 40));
    state_.cardBack = std::clamp(back, 40, 43);
    for (TableCard& card : cards_) {
        card.value = 0;
        card.enabled = false;
        card.picture = state_.cardBack;
    }
    nextEnabled_ = false;
    hintEnabled_ = false;
    solverEnabled_ = false;
    entryEnabled_ = false;

    // Hooked before the device is opened or played, so that an end notice finds its handler in
    // place.
    music_.SetFinishedHandler([this] { MusicFinished(); });
    musicHooked_ = true;
    music_.Open();

    musicOn_ = settings_.LoadSetting("BackSong") == "On";
    if (musicOn_) {
        music_.Play();
    } else {
        music_.Pause();
    }
    soundEffectsOn_ = settings_.LoadSetting("SoundEffect") == "On";
    // Stored by versions that had the choice; older files (and a missing key, which reads as
    // "On") mean the table's own size.
    const std::string size = settings_.LoadSetting("TableSize");
    // Any text other than the two larger sizes falls back to 100, so a damaged setting cannot
    // bring in an unsupported size.
    tableSize_ = size == "150" ? 150 : size == "200" ? 200 : 100;

    ShowStatus("To start, select menu Game/New");
}

void GameTable::Close() {
    // The table size is not stored here because SetTableSize writes it at the moment it changes.
    settings_.StoreSetting("BackSong", musicOn_ ? "On" : "Off");
    settings_.StoreSetting("SoundEffect", soundEffectsOn_ ? "On" : "Off");
    LeaveGame();
}

void GameTable::NewGame() {
    StartGame(random_.DealFromClock(), false);
}

void GameTable::PlayDeal(std::int32_t deal) {
    if (deal < 1) {
        return;
    }
    StartGame(deal, true);
}

void GameTable::PlayDaily() {
    // Held across the whole method: the notice inside StartGame is then nested and does not fire,
    // so the window renders once, after dailyNote_ is set.
    const ChangeNotice notice(*this); // the note is rendered with the deal
    const DailyDay day = DailyDayOf(clock_.Today());
    StartGame(DailyDeal(day.date), false, day.date);
    // Must follow StartGame, whose status changes go through ShowStatus, and that clears the note.
    dailyNote_ = day.clamp;
}

void GameTable::AskForDeal() {
    const std::string entry = dialogs_.CheckedInputBox(
        "Deal number (1 to " + std::to_string(kLastDeal) + "):", "Quorix", "",
        [](const std::string& text) {
            // The checker returns an empty string to accept the entry, or the message that keeps
            // the box open.
            return ParseDealNumber(text) ? std::string() : BadDealNumberMessage(text);
        });
    // The box hands back text, so it is parsed again here; text that is no deal number starts
    // nothing.
    if (const std::optional<std::int32_t> deal = ParseDealNumber(entry)) {
        PlayDeal(*deal);
    }
}

bool GameTable::ReplayDeal(std::int32_t deal) {
    // Tested before the question, so the player is not asked to give up a game for a deal that
    // could not start.
    if (deal < 1) {
        return false;
    }
    if (gameInPlay_ &&
        !dialogs_.AskYesNo("Leave the game in play and start deal " + std::to_string(deal) +
                           " again from its first hand? The game in play is recorded as left.")) {
        return false;
    }
    PlayDeal(deal);
    return true;
}

// Common path of a new, numbered or daily game. The old game is closed and logged first, then the
// record is replaced, the deck shuffled and hand 1 dealt.
void GameTable::StartGame(std::int32_t deal, bool chosen, std::optional<Date> daily) {
    const ChangeNotice notice(*this);
    StopPractice();
    LeaveGame();
    // Only after LeaveGame, which still writes the abandoned hand and the total into the old
    // record.
    game_ = GameRecord{};
    game_.deal = deal;
    game_.chosenDeal = chosen;
    game_.daily = daily;
    gameInPlay_ = true;
    // The whole deck is laid out here for ten hands. Later draws from the same generator, such as
    // the choice of a sound, therefore cannot change which cards follow.
    ShuffleDeck(deck_, random_, deal);
    // Zero tells DealNextHand that a game begins: it clears the running total and steps on to hand
    // 1.
    state_.handNumber = 0;
    DealNextHand();
    StartHandClock(true);
}

void GameTable::StartPractice(int difficulty) {
    // An unknown difficulty yields an empty span. Returning here leaves the game in play untouched
    // and keeps DrawPracticeHand from being given no sets to choose from.
    if (PracticeSets(difficulty).empty()) {
        return;
    }
    const ChangeNotice notice(*this);
    // Must come before practising_ is set: LogHandEnd picks its record through Current(), and the
    // abandoned hand belongs to the game, not to the practice.
    LeaveGame();
    // Its own sequence: after a numbered deal the shared one would deal the same practice
    // hands to everyone who played it.
    random_.SeedFromClock();
    practising_ = true;
    practiceDifficulty_ = difficulty;
    DealPracticeHand();
}

void GameTable::DealPracticeHand() {
    const std::array<CardIndex, kPositions> cards =
        DrawPracticeHand(PracticeSets(practiceDifficulty_), random_);
    // Practice uses just the first hand of an otherwise fresh deck, so that dealing and Erase can
    // read its cards as they do in a game.
    deck_ = Deck{};
    for (int k = 0; k < kPositions; ++k) {
        deck_.At(1, k + 1) = cards[static_cast<std::size_t>(k)];
    }
    practice_ = GameRecord{};
    // Back to zero before every practice hand, so it is dealt as hand 1 and Next stays available
    // however many are played.
    state_.handNumber = 0;
    DealNextHand();
    StartHandClock(true);
    // Nothing is scored: no bonus runs down and no score stands.
    bonus_.reset();
    // StartHandClock has just set both values, so they are cleared after it. The clock itself
    // keeps running to time the hand, while Tick does nothing without a bonus.
    shownScore_.reset();
    // Replaces the "Hand 1:" announcement that DealNextHand has just prepared.
    speech_.intro = "Practice hand:";
    for (int k = 0; k < kPositions; ++k) {
        speech_.intro +=
            (k == 0 ? " " : ", ") + std::to_string(cards_[static_cast<std::size_t>(k)].value);
    }
    speech_.intro += ".";
}

void GameTable::StopPractice() {
    // A practice hand left on the table is no hand played: nothing is reported of it.
    practising_ = false;
}

void GameTable::Next() {
    if (!nextEnabled_) {
        return;
    }
    const ChangeNotice notice(*this);
    // Logged before dealing, since the hand number still selects the record of the hand being
    // left. Passing earns no points but keeps the running total.
    LogHandEnd(HandEnding::Passed, 0);
    if (practising_) {
        DealPracticeHand();
        return;
    }
    DealNextHand();
    StartHandClock(false);
}

void GameTable::PlayCard(int position) {
    if (position < 0 || position >= kPositions ||
        !cards_[static_cast<std::size_t>(position)].enabled) {
        return;
    }
    const ChangeNotice notice(*this);
    // The number is entered first: if it is refused, for example right after another number, the
    // card stays on the table and can be used later.
    if (!EnterNumber(cards_[static_cast<std::size_t>(position)].value)) {
        return;
    }
    // The card has to be marked used before CheckFormula, which judges once no enabled card is
    // left.
    UseCard(position);
    CheckFormula();
}

void GameTable::PlayOperator(int button) {
    if (button < 0 || button >= kOperatorButtons || !entryEnabled_) {
        return;
    }
    const ChangeNotice notice(*this);
    EnterOperator(kOperatorSymbols[static_cast<std::size_t>(button)]);
}

void GameTable::Erase() {
    if (!entryEnabled_ || !HandOnTable()) {
        return;
    }
    const ChangeNotice notice(*this);
    ResetEntry();
    for (int k = 0; k < kPositions; ++k) {
        // UseCard blanked the pictures of entered cards, so the faces are read back from the deck.
        // ResetEntry has already enabled the cards again.
        cards_[static_cast<std::size_t>(k)].picture = deck_.At(state_.handNumber, k + 1);
    }
    speech_.intro = "Erased.";
}

// Translates a key into a card or operator. With both an ace and a ten left, "1" is ambiguous and
// waits in pendingOne: "1" then "0" plays the ten, while "1" then "+" plays the ace and then the
// plus.
void GameTable::TypeKey(char16_t key) {
    // Keys count only while Next is available: not before the first game and not in the tenth
    // hand, which is played with the mouse.
    if (!nextEnabled_) {
        return;
    }
    const ChangeNotice notice(*this);
    if (key == u'X' || key == u'*') {
        key = u'x';
    } else if (key == u'/' || key == u'\\') {
        key = u'%';
    }
    for (int button = 0; button < kOperatorButtons; ++button) {
        if (key == static_cast<char16_t>(kOperatorSymbols[static_cast<std::size_t>(button)])) {
            // The waiting "1" was an ace after all. It goes in before the operator, which would
            // otherwise be refused for lack of a number in front of it.
            if (state_.pendingOne) {
                PlayCardWithValue(1);
            }
            PlayOperator(button);
            state_.pendingOne = false;
            return;
        }
    }
    // The letter names the ace outright. A waiting "1" is dropped rather than played, so "1"
    // followed by "a" enters one ace.
    if (key == u'a' || key == u'A') {
        state_.pendingOne = false;
        PlayCardWithValue(1);
        return;
    }
    if (key < u'0' || key > u'9') {
        // Any other key also settles the waiting "1" as an ace, though the key itself enters
        // nothing.
        if (state_.pendingOne) {
            PlayCardWithValue(1);
        }
        state_.pendingOne = false;
        return;
    }
    // Only cards still enabled count, so the ambiguity ends as soon as the last ace or the last
    // ten has been used.
    int ones = 0;
    int tens = 0;
    for (const TableCard& card : cards_) {
        if (card.enabled) {
            ones += card.value == 1 ? 1 : 0;
            tens += card.value == 10 ? 1 : 0;
        }
    }
    if (ones == 0 || tens == 0) {
        // Only one of the two kinds is there, so "1" can mean only that one.
        state_.pendingOne = false;
        PlayCardStartingWith(key);
        return;
    }
    if (key == u'1' && !state_.pendingOne) {
        state_.pendingOne = true;
        return;
    }
    if (key == u'0' && state_.pendingOne) {
        PlayCardWithValue(10);
        state_.pendingOne = false;
        return;
    }
    // A digit other than "0" settles the waiting "1" as an ace. The new digit is then tried as
    // well: after "1" and "3" the ace is in, and the 3 is refused with "Select an operator".
    if (state_.pendingOne) {
        PlayCardWithValue(1);
    }
    PlayCardStartingWith(key);
    state_.pendingOne = false;
}

void GameTable::Tick() {
    // A practice hand has a running clock but no bonus, hence both tests. At 100 a tick the start
    // bonus of 20000 lasts 200 ticks and then stays at 0.
    if (!clockRunning_ || !bonus_) {
        return;
    }
    const ChangeNotice notice(*this);
    *bonus_ = *bonus_ < kBonusPerTick ? 0 : *bonus_ - kBonusPerTick;
}

void GameTable::ToggleMusic() {
    const ChangeNotice notice(*this);
    musicOn_ = !musicOn_;
    if (musicOn_) {
        music_.Play();
    } else {
        music_.Pause();
    }
}

void GameTable::ToggleSoundEffects() {
    const ChangeNotice notice(*this);
    soundEffectsOn_ = !soundEffectsOn_;
}

void GameTable::SpeakStanding() {
    const ChangeNotice notice(*this);
    // No hand has been dealt yet, so the status line, which says how to start, is spoken instead
    // of numbers.
    if (state_.handNumber == 0) {
        speech_.messages.push_back({SpeechPart::Kind::Text, status_});
        return;
    }
    speech_.messages.push_back({SpeechPart::Kind::Text,
                                "Hand " + std::to_string(state_.handNumber) + ", bonus " +
                                    std::to_string(bonus_.value_or(0)) + ", score " +
                                    std::to_string(shownScore_.value_or(0))});
}

void GameTable::SpeakFormula() {
    const ChangeNotice notice(*this);
    // What is shown: before a game and after a hand the formula judged last, if any.
    speech_.messages.push_back({SpeechPart::Kind::FormulaText, formula_});
    if (entryEnabled_ && state_.openBrackets > 0) {
        speech_.messages.push_back(
            {SpeechPart::Kind::OpenBrackets, std::string(), state_.openBrackets});
    }
}

// Assembles the pieces in a fixed order: announcement, formula, messages, ending. The formula is
// read now, not when it changed, so several tokens entered since the last call are heard as one
// formula.
std::vector<SpeechPart> GameTable::TakeSpeechParts() {
    std::vector<SpeechPart> parts;
    if (!speech_.intro.empty()) {
        parts.push_back({SpeechPart::Kind::Text, speech_.intro});
    }
    // Erasing leaves an empty formula, which is not announced here; only SpeakFormula queues an
    // empty one on purpose.
    if (speech_.formulaChanged && !formula_.empty()) {
        parts.push_back({SpeechPart::Kind::FormulaText, formula_});
    }
    parts.insert(parts.end(), speech_.messages.begin(), speech_.messages.end());
    if (!speech_.ending.empty()) {
        parts.push_back({SpeechPart::Kind::Text, speech_.ending});
    }
    speech_ = Speech{};
    return parts;
}

std::string GameTable::TakeSpeech() {
    std::string text;
    for (const SpeechPart& part : TakeSpeechParts()) {
        std::string said = part.text;
        if (part.kind == SpeechPart::Kind::OpenBrackets) {
            said = std::to_string(part.number) + " open";
        } else if (part.kind == SpeechPart::Kind::NoCardLeft) {
            said = "No " + std::to_string(part.number) + " left";
        }
        // Skipped before the separator is added, so that an empty piece leaves no stray full stop.
        if (said.empty()) {
            continue;
        }
        if (!text.empty()) {
            const char last = text.back();
            // Adds a full stop only where a piece does not end in punctuation of its own:
            // "(7-3)x6x1 = 24" and "Right!" join as "(7-3)x6x1 = 24. Right!".
            text += last == '.' || last == '!' || last == ':' || last == '?' ? " " : ". ";
        }
        text += said;
    }
    return text;
}

void GameTable::SetTableSize(int percent) {
    if (percent != 100 && percent != 150 && percent != 200) {
        return;
    }
    const ChangeNotice notice(*this);
    tableSize_ = percent;
    settings_.StoreSetting("TableSize", std::to_string(percent));
}

void GameTable::MusicFinished() {
    music_.Open();
    music_.Play();
}

// ---- the hand's course

void GameTable::DealNextHand() {
    if (state_.handNumber == 0) {
        state_.runningTotal = 0;
    }
    // Stops at the last hand, which keeps the deck and record lookups below in range.
    if (state_.handNumber < kHands) {
        ++state_.handNumber;
    }
    for (int k = 0; k < kPositions; ++k) {
        TableCard& card = cards_[static_cast<std::size_t>(k)];
        const CardIndex dealt = deck_.At(state_.handNumber, k + 1);
        card.picture = dealt;
        card.value = CardValue(dealt);
    }
    // Hands count from 1 and records from 0. Current() must already point at the right record, so
    // practising_ is settled before dealing.
    HandRecord& record = Current().hands[static_cast<std::size_t>(state_.handNumber - 1)];
    record = HandRecord{};
    for (int k = 0; k < kPositions; ++k) {
        record.cards[static_cast<std::size_t>(k)] = deck_.At(state_.handNumber, k + 1);
    }
    record.ending = HandEnding::InPlay;
    ++deals_;
    nextEnabled_ = true;
    SetEntryEnabled(true);
    ResetEntry();
    // Has to follow the general enabling above. With Next off in the tenth hand, typed keys are
    // ignored too.
    if (state_.handNumber >= kHands) {
        nextEnabled_ = false;
    }
    // Drops anything still unspoken about the previous hand, so the new deal is heard at once.
    speech_ = Speech{};
    speech_.intro = "Hand " + std::to_string(state_.handNumber) + ":";
    for (int k = 0; k < kPositions; ++k) {
        speech_.intro +=
            (k == 0 ? " " : ", ") + std::to_string(cards_[static_cast<std::size_t>(k)].value);
    }
    speech_.intro += ".";
}

void GameTable::ResetEntry() {
    for (TableCard& card : cards_) {
        card.enabled = true;
    }
    hintEnabled_ = true;
    solverEnabled_ = true;
    formula_.clear();
    state_.openBrackets = 0;
    // An empty formula counts as if it followed an open bracket: a number or "(" may come next, an
    // operator or ")" may not.
    state_.lastToken = TokenKind::Open;
    // The count restarts with the formula, but the seconds already charged to the hand are kept.
    state_.hintsTaken = 0;
    ShowStatus("");
}

void GameTable::SetEntryEnabled(bool enabled) {
    hintEnabled_ = enabled;
    solverEnabled_ = enabled;
    entryEnabled_ = enabled;
}

// Closes a hand in a fixed order: formula, verdict and score, log entry, clearing the table, and
// after the tenth hand the end of the game.
void GameTable::EndHand(const std::string& formulaText, HandEnding ending) {
    // Set first because the verdict sound makes the window show the formula, and LogHandEnd copies
    // it into the record.
    formula_ = formulaText;
    speech_.formulaChanged = true;
    std::int32_t points = 0;
    if (practising_) {
        EndPracticeHand(ending);
        return;
    }
    if (ending == HandEnding::Solved || ending == HandEnding::NoSolutionRight) {
        Play(Sound::Good);
        ShowStatus(kRightText);
        // ScoreHand also adds the points to the running total, so the two texts below must be
        // built after it.
        points = ScoreHand();
        const bool lastHandWithPoints = state_.handNumber == kHands && state_.runningTotal != 0;
        speech_.messages.push_back({SpeechPart::Kind::Text, kRightText});
        // The box that ends a game with points says the total: said here too, it would be
        // heard twice over.
        speech_.messages.push_back(
            {SpeechPart::Kind::Text,
             "Hand score " + std::to_string(points) +
                 (lastHandWithPoints ? std::string(".")
                                     : ", total " + std::to_string(state_.runningTotal) + ".")});
    }
    if (state_.handNumber != kHands) {
        speech_.ending = "Hand over.";
    } else if (state_.runningTotal != 0) {
        speech_.ending = "Game over.";
    } else {
        speech_.ending = "Game over, total 0.";
    }
    // Comes after scoring so that the record gets the points and stopped time, and the game its
    // new total.
    LogHandEnd(ending, points);
    for (int k = 0; k < kPositions; ++k) {
        // Cards can be left over when a hand ends without a complete formula, as with a right
        // claim that it has no solution. They are cleared like played ones.
        if (cards_[static_cast<std::size_t>(k)].enabled) {
            UseCard(k);
        }
    }
    SetEntryEnabled(false);
    if (state_.handNumber == kHands) {
        game_.finished = true;
        game_.total = state_.runningTotal;
        game_.date = clock_.Today();
        // Cleared before the closing box opens, so that LeaveGame cannot report the same game a
        // second time.
        gameInPlay_ = false;
        log_->GameEnded(game_);
        // The total fits 32 bits: a hand brings at most 70000, ten hands 700000.
        EndGame(static_cast<std::int32_t>(state_.runningTotal));
    }
}

void GameTable::EndPracticeHand(HandEnding ending) {
    if (ending == HandEnding::Solved || ending == HandEnding::NoSolutionRight) {
        Play(Sound::Good);
        ShowStatus(kRightText);
        speech_.messages.push_back({SpeechPart::Kind::Text, kRightText});
    }
    // The time stops as a scored hand's does, so that the record holds the hand's seconds.
    state_.accumulatedSeconds = HandSeconds();
    // The clock stops only after its span has been added to the accumulated seconds; the other way
    // round HandSeconds would leave that span out.
    clockRunning_ = false;
    speech_.ending = "Practice hand over.";
    LogHandEnd(ending, 0);
    for (int k = 0; k < kPositions; ++k) {
        if (cards_[static_cast<std::size_t>(k)].enabled) {
            UseCard(k);
        }
    }
    SetEntryEnabled(false);
}

// Writes the result into the current hand's record and reports it once. The InPlay mark is the
// guard: the first ending sets it to something else, and later calls for the same hand return
// early.
void GameTable::LogHandEnd(HandEnding ending, std::int32_t points) {
    if (!HandOnTable()) {
        return;
    }
    HandRecord& record = Current().hands[static_cast<std::size_t>(state_.handNumber - 1)];
    if (record.ending != HandEnding::InPlay) {
        return; // ended already: Next after a solved hand only deals
    }
    record.ending = ending;
    record.formula = formula_;
    record.seconds = HandSeconds();
    record.points = points;
    if (practising_) {
        log_->PracticeHandEnded({record, practiceDifficulty_, clock_.Today()});
        return;
    }
    // Keeps the record's total current after every hand, not just at the end of the game.
    game_.total = state_.runningTotal;
    log_->HandEnded(game_, state_.handNumber);
}

void GameTable::LeaveGame() {
    if (!gameInPlay_) {
        return;
    }
    // Does nothing if the hand on the table has already ended, but the game is still reported
    // below as unfinished, with the total reached so far.
    LogHandEnd(HandEnding::Abandoned, 0);
    game_.finished = false;
    game_.total = state_.runningTotal;
    game_.date = clock_.Today();
    gameInPlay_ = false;
    log_->GameEnded(game_);
}

void GameTable::EndGame(std::int32_t total) {
    // A game without points ends without a box and without an entry for the top ten.
    if (total == 0) {
        return;
    }
    Notify(Refresh::BeforeDialog);
    dialogs_.MessageBox("Congratulation! You got " + std::to_string(total));
    topTen_.RecordGameScore(total);
}

// A number may follow an operator, an open bracket or the empty start. After another number it is
// refused, since "3" and "4" would otherwise read as 34.
bool GameTable::EnterNumber(int value) {
    if (state_.lastToken != TokenKind::Number && state_.lastToken != TokenKind::Close) {
        state_.lastToken = TokenKind::Number;
        formula_ += std::to_string(value);
        speech_.formulaChanged = true;
        Play(Sound::Click);
        return true;
    }
    Refuse("Select an operator");
    return false;
}

bool GameTable::EnterOperator(char symbol) {
    // With the fourth card in, the formula has been judged and may end in its result, so nothing
    // more is added to it.
    if (AvailableCards() == 0) {
        return false;
    }
    const TokenKind last = state_.lastToken;
    // An operand is complete after a number or a closing bracket. Operators and ")" need one
    // before them and "(" must not have one, so a formula cannot start with a minus sign.
    const bool afterOperand = last == TokenKind::Number || last == TokenKind::Close;
    TokenKind kind = TokenKind::Operator;
    const char* message = nullptr;
    if (symbol == '(') {
        kind = TokenKind::Open;
        if (afterOperand) {
            message = "Select an Operator";
        }
    } else if (symbol == ')') {
        kind = TokenKind::Close;
        if (!afterOperand) {
            message = "Select an Operator";
        } else if (state_.openBrackets <= 0) {
            message = "Too many ')'!";
        }
    } else if (!afterOperand) {
        message = "Select a numeric number";
    }
    if (message != nullptr) {
        Refuse(message);
        return false;
    }
    if (kind == TokenKind::Open &&
        state_.openBrackets == std::numeric_limits<std::int16_t>::max()) {
        // The count of open brackets is 16 bits wide: one more could never be closed when the
        // formula is judged. A player who holds the "(" key that long just sees no more of them.
        return false;
    }
    if (kind == TokenKind::Open) {
        // Counted only once the token is accepted, so a refused bracket leaves both count and
        // formula unchanged.
        ++state_.openBrackets;
    } else if (kind == TokenKind::Close) {
        --state_.openBrackets;
    }
    state_.lastToken = kind;
    formula_ += symbol;
    speech_.formulaChanged = true;
    Play(Sound::Click);
    return true;
}

void GameTable::CheckFormula() {
    if (AvailableCards() > 0) {
        return;
    }
    // Brackets still open are closed for the player: "(1+2+3)x(4" is judged as "(1+2+3)x(4)".
    formula_.append(static_cast<std::size_t>(std::max<int>(state_.openBrackets, 0)), ')');
    const EvalResult result = EvaluateFormula(formula_, random_);
    if (!result.ok()) {
        // The evaluator's message is shown over the table: the formula is seen and heard
        // first. Otherwise the formula is heard once, with its verdict.
        Notify(Refresh::BeforeDialog);
        dialogs_.MessageBox(result.message());
    }
    const double value = result.value();
    // Compared with a tolerance because division can leave rounding errors: thirds, for instance,
    // have no exact floating-point form.
    if (NearlyEqual(value, 24.0)) {
        EndHand(formula_ + " = 24", HandEnding::Solved);
        return;
    }
    Play(Sound::Bad);
    ShowStatus(kWrongText);
    // A wrong result does not end the hand. The cards stay used and the clock runs on until the
    // player erases and starts afresh.
    formula_ += " = " + ShownValue(value);
    speech_.formulaChanged = true;
    speech_.messages.push_back({SpeechPart::Kind::Text, kWrongText});
}

void GameTable::PlayCardWithValue(int value) {
    for (int k = 0; k < kPositions; ++k) {
        const TableCard& card = cards_[static_cast<std::size_t>(k)];
        // Of several cards with the same value the leftmost one still enabled is taken.
        if (card.enabled && card.value == value) {
            PlayCard(k);
            return;
        }
    }
    // Nothing is entered; a player who cannot see the table hears why.
    speech_.messages.push_back({SpeechPart::Kind::NoCardLeft, std::string(), value});
}

void GameTable::PlayCardStartingWith(char16_t digit) {
    // A typed digit picks the first card whose value is written starting with it, so that "1"
    // takes a ten when no ace is left to take.
    for (int k = 0; k < kPositions; ++k) {
        const TableCard& card = cards_[static_cast<std::size_t>(k)];
        // The first character of "10" is "1", so no card ever answers to "0" alone; that key is
        // reported below as a card that is not left.
        if (card.enabled && static_cast<char16_t>(std::to_string(card.value).front()) == digit) {
            PlayCard(k);
            return;
        }
    }
    speech_.messages.push_back({SpeechPart::Kind::NoCardLeft, std::string(), digit - u'0'});
}

void GameTable::ShowStatus(std::string text) {
    status_ = std::move(text);
    // Every status change ends the daily note, which belongs to the message the deal started with.
    dailyNote_ = DailyClamp::None;
}

void GameTable::Refuse(std::string message) {
    // The text is copied into the speech before the next line moves it into the status. Repeated
    // refusals queue again, so they are heard each time.
    speech_.messages.push_back({SpeechPart::Kind::Text, message});
    ShowStatus(std::move(message));
}

void GameTable::StartHandClock(bool newGame) {
    clockRunning_ = true;
    bonus_ = kStartBonus;
    // The display starts each hand at 0, while the running total is kept and shown again once the
    // hand is scored.
    shownScore_ = 0;
    if (newGame) {
        state_.runningTotal = 0;
    }
    state_.accumulatedSeconds = 0;
    state_.handStartTime = clock_.Seconds();
    // Set last when a hand is dealt, because ResetEntry has blanked the status line.
    ShowStatus("Enter fomula by click buttons");
}

std::int32_t GameTable::ScoreHand() {
    // Read while the clock still runs, so the current span is included. From then on HandSeconds
    // returns this fixed value, and the log records the time that was scored.
    state_.accumulatedSeconds = HandSeconds();
    clockRunning_ = false;
    const std::int32_t score =
        HandScore(Saturate16(state_.accumulatedSeconds), Saturate16(bonus_.value_or(0)));
    state_.runningTotal += score;
    shownScore_ = state_.runningTotal;
    return score;
}

std::int64_t GameTable::HandSeconds() const {
    // A stopped clock has folded its span into the accumulated seconds already.
    if (!clockRunning_) {
        return state_.accumulatedSeconds;
    }
    return state_.accumulatedSeconds +
           std::max<std::int64_t>(clock_.Seconds() - state_.handStartTime, 0);
}

void GameTable::Play(Sound sound) {
    if (!soundEffectsOn_) {
        return;
    }
    int wave = kClickWave;
    if (sound == Sound::Good) {
        // Chooses one of three neighbouring waves: 0.5 gives floor(1007.5) = 1007, in the range
        // 1006 to 1008. A bad verdict uses 1002 to 1004 in the same way.
        wave = static_cast<int>(std::floor(random_.Next() * kWavesPerVerdict + kFirstGoodWave));
    } else if (sound == Sound::Bad) {
        wave = static_cast<int>(std::floor(random_.Next() * kWavesPerVerdict + kFirstBadWave));
    }
    Notify(Refresh::Now); // the sound blocks; let the window show what led to it first
    wavePlayer_.PlayResourceWave(wave);
}

void GameTable::UseCard(int position) {
    TableCard& card = cards_.at(static_cast<std::size_t>(position));
    card.enabled = false;
    card.picture = TableCard::kNoPicture;
}

} // namespace quorix
