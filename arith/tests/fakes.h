// Test doubles for the evaluator's ports: a dialogs fake that records messages and a random
// generator that plays back a script.
#pragma once

#include "ui/ports.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace quorix::test {

/// Records every message box instead of showing it; input boxes answer the empty text.
class RecordingDialogs final : public Dialogs {
public:
    /// Keeps `text` in `messages`.
    void MessageBox(const std::string& text) override { messages.push_back(text); }
    /// Answers as if the player pressed Cancel.
    std::string InputBox(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    std::vector<std::string> messages;
};

/// Returns the scripted numbers in turn (0 once they run out) and counts the draws.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::vector<double> script = {}) : script_(std::move(script)) {}
    /// Does nothing: the script is the sequence.
    void SeedFromClock() override {}
    /// The next scripted number.
    double Next() override {
        last_ = draws < script_.size() ? script_[draws] : 0.0;
        ++draws;
        return last_;
    }
    /// The number handed out last.
    double Last() const override { return last_; }
    std::size_t draws = 0;

private:
    std::vector<double> script_;
    double last_ = 0.0;
};

} // namespace quorix::test
