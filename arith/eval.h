// SPDX-License-Identifier: GPL-3.0-or-later
// The general expression evaluator: text such as "(3+3/7) * 7" to a double, or the message of
// the first error.
#pragma once

#include "base/ports.h"

#include <string>
#include <string_view>
#include <utility>

namespace quorix {

/// What an evaluation gives: its value, or the message of its first error for the caller to
/// show the player.
class EvalResult {
public:
    /// An evaluation that succeeded with `value`.
    static EvalResult Success(double value) { return EvalResult(true, value, {}); }
    /// An evaluation that failed; `message` is what the player is told ("division by zero").
    static EvalResult Failure(std::string message) {
        return EvalResult(false, 0.0, std::move(message));
    }

    /// True when the evaluation succeeded.
    bool ok() const { return ok_; }
    /// The value of a successful evaluation; 0 for a failed one.
    double value() const { return value_; }
    /// The message of a failed evaluation; empty for a successful one.
    const std::string& message() const { return message_; }

private:
    EvalResult(bool ok, double value, std::string message)
        : ok_(ok), value_(value), message_(std::move(message)) {}

    bool ok_;
    double value_;
    std::string message_;
};

/// Evaluates `text` by recursive descent: numbers, + - * / ^, the whole-number operators \ mod
/// and or xor eqv imp not, the six comparisons (true is -1), brackets and twelve one-argument
/// functions; rnd() draws on `random`, and never once the evaluation has failed. The first
/// error (a syntax error, a missing bracket, an unknown function, or an arithmetic fault such as
/// a division by zero) ends the evaluation and is its message; a successful value is always
/// finite. Shows nothing, keeps no state between calls and never fails on any input.
EvalResult Evaluate(std::string_view text, Random& random);

/// Evaluate without its shortcut for the formulas of the game (whole numbers, + - * / and
/// brackets): the full parser on every text. It gives what Evaluate gives on every input, value
/// bits, message and draws alike; the tests and the fuzzer hold the two to that.
EvalResult EvaluateInFull(std::string_view text, Random& random);

} // namespace quorix
