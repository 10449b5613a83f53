// SPDX-License-Identifier: GPL-3.0-or-later
// The Clock port on Qt: a steady seconds count, today's date and the locale's month names.
#pragma once

#include "base/ports.h"

#include <chrono>
#include <functional>

namespace quorix {

/// Seconds come from the steady clock, so changing the system time or passing midnight never
/// makes a hand's time jump; the date and the month names follow the user's time zone and
/// locale.
class QtClock final : public Clock {
public:
    /// Where the clock reads the time. The program uses the system's clocks; a test gives its
    /// own, so that time passes without waiting for it.
    struct Sources {
        std::function<std::chrono::steady_clock::time_point()> steady =
            std::chrono::steady_clock::now;
        std::function<std::chrono::system_clock::time_point()> wall =
            std::chrono::system_clock::now;
    };

    /// A clock on the system's clocks, counting seconds from now.
    QtClock();
    /// A clock on `sources`, counting seconds from their steady time now.
    explicit QtClock(Sources sources);
    /// Whole seconds since this clock was made, rounded down.
    std::int64_t Seconds() override;
    /// Today's date in local time.
    Date Today() override;
    /// The locale's abbreviated month name ("May"), or "" for a month outside 1..12.
    std::string MonthAbbreviation(int month) override;

private:
    Sources sources_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace quorix
