// SPDX-License-Identifier: GPL-3.0-or-later
// Recording and scriptable fakes of every platform port, shared by the tests of all folders.
#pragma once

#include "base/media_ports.h"
#include "base/ports.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace quorix::fakes {

/// One log shared by the fakes, so a test can check the order of calls across ports.
using CallLog = std::vector<std::string>;

/// Message boxes are recorded; input boxes are recorded whole and answer from a script (empty,
/// as on Cancel, when it runs out). A checked input box takes scripted answers until one is good,
/// recording what it said of each refused one; a Yes/No question is recorded and answered from
/// its own script (No when it runs out).
class FakeDialogs final : public Dialogs {
public:
    /// One input box as the game asked it.
    struct Question {
        std::string prompt, title, defaultText;
    };

    explicit FakeDialogs(CallLog* log = nullptr) : log_(log) {}
    void MessageBox(const std::string& text) override {
        messages.push_back(text);
        if (log_) {
            log_->push_back("message:" + text);
        }
    }
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override {
        questions.push_back({prompt, title, defaultText});
        if (answers.empty()) {
            return {};
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::string CheckedInputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText, const EntryCheck& check) override {
        for (;;) {
            std::string entry = InputBox(prompt, title, defaultText);
            if (entry.empty()) {
                return {};
            }
            std::string wrong = check(entry);
            if (wrong.empty()) {
                return entry;
            }
            refusals.push_back(std::move(wrong));
        }
    }
    bool AskYesNo(const std::string& question) override {
        asked.push_back(question);
        if (log_) {
            log_->push_back("ask:" + question);
        }
        if (yesNo.empty()) {
            return false;
        }
        const bool yes = yesNo.front();
        yesNo.pop_front();
        return yes;
    }
    std::vector<std::string> messages;
    std::vector<Question> questions;
    std::deque<std::string> answers;
    /// What a checked input box said of each entry it refused, in order.
    std::vector<std::string> refusals;
    std::vector<std::string> asked;
    std::deque<bool> yesNo;

private:
    CallLog* log_;
};

/// A clock that stands still until the test moves it, with month names a test can replace to
/// play another locale.
class FakeClock final : public Clock {
public:
    explicit FakeClock(Date day = {2024, 5, 17}) : today(day) {}
    std::int64_t Seconds() override { return seconds; }
    Date Today() override { return today; }
    std::string MonthAbbreviation(int month) override {
        return monthNames.at(static_cast<std::size_t>(std::clamp(month, 1, 12) - 1));
    }
    /// Moves the clock on by `delta` seconds.
    void Advance(std::int64_t delta) { seconds += delta; }
    std::int64_t seconds = 1'000'000;
    Date today;
    std::vector<std::string> monthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
};

/// Scripted numbers first (in order), then a seeded generator, or one fixed number forever for
/// tests that pin every draw. Seeding from the "clock" only counts: the sequence goes on, so
/// consecutive games in one test still differ.
class FakeRandom final : public Random {
public:
    explicit FakeRandom(std::uint64_t seed = 1) : engine_(seed) {}
    /// `numbers`, then `afterwards` for every later draw: no generator behind it.
    static FakeRandom Scripted(std::vector<double> numbers = {}, double afterwards = 0.0) {
        FakeRandom random;
        random.script.assign(numbers.begin(), numbers.end());
        random.thenAlways = afterwards;
        return random;
    }
    void SeedFromClock() override { ++seeds; }
    /// Counts and records the seed; the script and the generator go on as they were, so a test
    /// can lay out any deal under any number.
    void Seed(std::uint64_t seed) override {
        ++seeds;
        seededWith.push_back(seed);
    }
    std::int32_t DealFromClock() override { return nextDeal; }
    double Next() override {
        if (!script.empty()) {
            last_ = script.front();
            script.pop_front();
        } else if (thenAlways) {
            last_ = *thenAlways;
        } else {
            last_ = std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
        }
        ++draws;
        return last_;
    }
    double Last() const override { return last_; }
    std::deque<double> script;
    /// When set, what every draw after the script gives instead of the generator.
    std::optional<double> thenAlways;
    int seeds = 0;
    int draws = 0;
    std::vector<std::uint64_t> seededWith;
    /// The number that the next Game/New draws.
    std::int32_t nextDeal = 4711;

private:
    std::mt19937_64 engine_;
    double last_ = 0.0;
};

/// Records every sound id; `onPlay` lets a test look at the table while the sound "plays".
class FakeWavePlayer final : public WavePlayer {
public:
    explicit FakeWavePlayer(CallLog* log = nullptr) : log_(log) {}
    void PlayResourceWave(int resourceId) override {
        played.push_back(resourceId);
        if (log_) {
            log_->push_back("wave:" + std::to_string(resourceId));
        }
        if (onPlay) {
            onPlay(resourceId);
        }
    }
    std::vector<int> played;
    std::function<void(int)> onPlay;

private:
    CallLog* log_;
};

/// Records the commands and whether the music would be heard now; `Finish` delivers the
/// end-of-music notice as the device would.
class FakeMusic final : public MusicDevice {
public:
    explicit FakeMusic(CallLog* log = nullptr) : log_(log) {}
    // A freshly opened file stands at its beginning, stopped, as on the real device.
    void Open() override {
        playing = false;
        Record("Open");
    }
    void Play() override {
        playing = true;
        Record("Play");
    }
    void Pause() override {
        playing = false;
        Record("Pause");
    }
    void SetFinishedHandler(std::function<void()> handler) override {
        finished = std::move(handler);
    }
    /// The music has played to its end.
    void Finish() {
        if (finished) {
            finished();
        }
    }
    std::vector<std::string> commands;
    bool playing = false;
    std::function<void()> finished;

private:
    void Record(const std::string& command) {
        commands.push_back(command);
        if (log_) {
            log_->push_back("music:" + command);
        }
    }
    CallLog* log_;
};

/// A settings store in memory: a missing key reads "On", an unreadable store reads "".
class FakeSettings final : public SettingsStore {
public:
    explicit FakeSettings(CallLog* log = nullptr) : log_(log) {}
    std::string LoadSetting(const std::string& key) override {
        if (log_) {
            log_->push_back("load:" + key);
        }
        if (unreadable) {
            return {};
        }
        const auto found = values.find(key);
        return found == values.end() ? "On" : found->second;
    }
    void StoreSetting(const std::string& key, const std::string& value) override {
        if (log_) {
            log_->push_back("store:" + key + "=" + value);
        }
        values[key] = value;
    }
    std::map<std::string, std::string> values;
    bool unreadable = false;

private:
    CallLog* log_;
};

/// Records every total handed to the top ten.
class FakeTopTen final : public TopTen {
public:
    explicit FakeTopTen(CallLog* log = nullptr) : log_(log) {}
    void RecordGameScore(std::int32_t total) override {
        totals.push_back(total);
        if (log_) {
            log_->push_back("topten:" + std::to_string(total));
        }
    }
    std::vector<std::int32_t> totals;

private:
    CallLog* log_;
};

/// Every port at once, sharing one call log.
struct FakePorts {
    CallLog log;
    FakeDialogs dialogs{&log};
    FakeClock clock;
    FakeRandom random;
    FakeWavePlayer wave{&log};
    FakeMusic music{&log};
    FakeSettings settings{&log};
    FakeTopTen topTen{&log};
};

} // namespace quorix::fakes
