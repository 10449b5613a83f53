// SPDX-License-Identifier: GPL-3.0-or-later
// The small interfaces through which the game reaches the platform: message and input boxes,
// the clock, the shared random generator, the top ten. qt/ and topten/ implement them, the
// tests with fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quorix {

/// Modal boxes shown to the player; every box carries the program's title.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    /// Shows `text` with an OK button and no icon, and returns once the player has closed it.
    virtual void MessageBox(const std::string& text) = 0;
    /// Asks for a line of text; returns what was entered, or the empty text on Cancel.
    virtual std::string InputBox(const std::string& prompt, const std::string& title,
                                 const std::string& defaultText) = 0;
    /// What is wrong with an entry, or the empty text when it is good.
    using EntryCheck = std::function<std::string(const std::string& entry)>;
    /// Asks for a line of text until `check` finds it good: a refused entry stays in the box,
    /// with what is wrong said beside the prompt, for the player to mend. Returns the good
    /// entry, or the empty text on Cancel. This fallback asks again after a message box; the
    /// program's boxes keep themselves open instead.
    virtual std::string CheckedInputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultText, const EntryCheck& check) {
        std::string entry = defaultText;
        for (;;) {
            entry = InputBox(prompt, title, entry);
            if (entry.empty()) {
                return {};
            }
            const std::string wrong = check(entry);
            if (wrong.empty()) {
                return entry;
            }
            MessageBox(wrong);
        }
    }
    /// Asks `question` with Yes and No, No the default; true for Yes. A box that cannot ask
    /// answers No, so that nothing is lost on its account.
    virtual bool AskYesNo(const std::string& question) {
        (void)question;
        return false;
    }
};

/// A calendar day, as the top ten writes it.
struct Date {
    int year = 2000; ///< four digits
    int month = 1;   ///< 1..12
    int day = 1;     ///< 1..31

    friend bool operator==(const Date&, const Date&) = default;
};

/// Time as the game needs it. `Seconds` never wraps at midnight (it counts from a fixed point),
/// so a hand's elapsed time is a plain difference.
class Clock {
public:
    virtual ~Clock() = default;
    /// Whole seconds since some fixed point in the past, rounded down; never decreases.
    virtual std::int64_t Seconds() = 0;
    /// Today's date in local time.
    virtual Date Today() = 0;
    /// Abbreviated month name of the user's locale, for `month` 1..12 ("May").
    virtual std::string MonthAbbreviation(int month) = 0;
};

/// The program's one uniform generator: the deck shuffle, the card back, the sound choice and
/// the evaluator's rnd() all draw from it, so a test that seeds it replays a whole game.
class Random {
public:
    virtual ~Random() = default;
    /// Starts a new sequence seeded from the clock (or, in tests, from a fixed seed).
    virtual void SeedFromClock() = 0;
    /// Starts the sequence that `seed` names: the same seed gives the same numbers, in every
    /// run and every version, so that a deal's number always deals the same hands.
    virtual void Seed(std::uint64_t seed) = 0;
    /// A fresh deal number, 1..2147483647, drawn from the clock.
    virtual std::int32_t DealFromClock() = 0;
    /// Next number of the sequence, uniform in [0, 1).
    virtual double Next() = 0;
    /// The number that `Next` returned last (0 before the first draw).
    virtual double Last() const = 0;
};

/// Where a finished game's total goes: the top ten.
class TopTen {
public:
    virtual ~TopTen() = default;
    /// Records the total of a finished game, asking for the player's name when it qualifies.
    virtual void RecordGameScore(std::int32_t total) = 0;
};

} // namespace quorix
