// Recording and scriptable fakes of every port the game table uses, and a way to deal chosen hands.
#pragma once

#include "game/gcard.h"
#include "media/ports.h"
#include "ui/ports.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace quorix::fakes {

/// One log shared by the fakes, so a test can check the order of calls across ports.
using CallLog = std::vector<std::string>;

/// Message boxes are recorded; input boxes answer from a script (empty when it runs out).
class FakeDialogs final : public Dialogs {
public:
    explicit FakeDialogs(CallLog* log = nullptr) : log_(log) {}
    void MessageBox(const std::string& text) override {
        messages.push_back(text);
        if (log_) {
            log_->push_back("message:" + text);
        }
    }
    std::string InputBox(const std::string& prompt, const std::string&,
                         const std::string&) override {
        prompts.push_back(prompt);
        if (answers.empty()) {
            return {};
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> messages;
    std::vector<std::string> prompts;
    std::deque<std::string> answers;

private:
    CallLog* log_;
};

/// A clock that stands still until the test moves it.
class FakeClock final : public Clock {
public:
    std::int64_t Seconds() override { return seconds; }
    Date Today() override { return today; }
    std::string MonthAbbreviation(int month) override {
        static const std::array<const char*, 12> names = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        return names.at(static_cast<std::size_t>(std::clamp(month, 1, 12) - 1));
    }
    /// Moves the clock on by `delta` seconds.
    void Advance(std::int64_t delta) { seconds += delta; }
    std::int64_t seconds = 1'000'000;
    Date today{2024, 5, 17};
};

/// Scripted numbers first (in order), then a seeded generator. Seeding from the "clock" only
/// counts: the sequence goes on, so consecutive games in one test still differ.
class FakeRandom final : public Random {
public:
    explicit FakeRandom(std::uint64_t seed = 1) : engine_(seed) {}
    void SeedFromClock() override { ++seeds; }
    double Next() override {
        if (!script.empty()) {
            last_ = script.front();
            script.pop_front();
        } else {
            last_ = std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
        }
        ++draws;
        return last_;
    }
    double Last() const override { return last_; }
    std::deque<double> script;
    int seeds = 0;
    int draws = 0;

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

/// Records the commands; `Finish` delivers the end-of-music notice as the device would.
class FakeMusic final : public MusicDevice {
public:
    explicit FakeMusic(CallLog* log = nullptr) : log_(log) {}
    void Open() override { Record("Open"); }
    void Play() override { Record("Play"); }
    void Pause() override { Record("Pause"); }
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

/// Hands listed as 4 values each, in table order; the rest of the deck is filled with the
/// unused cards in order. Each value takes the next unused suit.
using HandValues = std::vector<std::array<int, kPositions>>;

/// The 40 cards, hand by hand, that `hands` asks for (at most four of a value in all).
inline std::array<CardIndex, kHands * kPositions> LayoutFor(const HandValues& hands) {
    std::array<bool, kHands * kPositions> used{};
    std::array<CardIndex, kHands * kPositions> layout{};
    std::size_t cell = 0;
    for (const auto& hand : hands) {
        for (int value : hand) {
            [[maybe_unused]] const std::size_t before = cell;
            for (int suit = 0; suit < 4; ++suit) {
                const auto card = static_cast<std::size_t>((value - 1) * 4 + suit);
                if (!used[card]) {
                    used[card] = true;
                    layout[cell++] = static_cast<CardIndex>(card);
                    break;
                }
            }
            assert(cell == before + 1 && "a value asked for more than four times");
        }
    }
    for (std::size_t card = 0; card < used.size(); ++card) {
        if (!used[card]) {
            layout[cell++] = static_cast<CardIndex>(card);
        }
    }
    return layout;
}

/// The 4004 random numbers that make the shuffle produce `layout`: the swaps that sort the
/// ordered fill into it come first, the rest swap the first cell with itself.
inline std::vector<double>
ShuffleDrawsFor(const std::array<CardIndex, kHands * kPositions>& layout) {
    std::array<CardIndex, kHands * kPositions> current{};
    for (std::size_t i = 0; i < current.size(); ++i) {
        current[i] = static_cast<CardIndex>(i);
    }
    // A number in the middle of the band that floor(r * count + 1) maps to `index` (1-based).
    const auto draw = [](int index, int count) { return (index - 0.5) / count; };
    std::vector<double> draws;
    const auto addSwap = [&](std::size_t a, std::size_t b) {
        draws.push_back(draw(static_cast<int>(a / kPositions) + 1, kHands));
        draws.push_back(draw(static_cast<int>(a % kPositions) + 1, kPositions));
        draws.push_back(draw(static_cast<int>(b / kPositions) + 1, kHands));
        draws.push_back(draw(static_cast<int>(b % kPositions) + 1, kPositions));
    };
    for (std::size_t cell = 0; cell < layout.size(); ++cell) {
        const auto from = static_cast<std::size_t>(
            std::find(current.begin(), current.end(), layout[cell]) - current.begin());
        if (from != cell) {
            std::swap(current[cell], current[from]);
            addSwap(cell, from);
        }
    }
    while (draws.size() < 1001 * 4) {
        addSwap(0, 0);
    }
    return draws;
}

/// Queues the numbers that make the next shuffle deal `hands` (then the rest of the deck).
inline void ScriptDeal(FakeRandom& random, const HandValues& hands) {
    const auto draws = ShuffleDrawsFor(LayoutFor(hands));
    random.script.insert(random.script.end(), draws.begin(), draws.end());
}

} // namespace quorix::fakes
