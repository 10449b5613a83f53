// SPDX-License-Identifier: GPL-3.0-or-later
// The Clock port on Qt: a steady seconds count, today's date and the locale's month names.
#pragma once

#include "ui/ports.h"

#include <chrono>

namespace quorix {

/// Seconds come from the steady clock, so changing the system time or passing midnight never
/// makes a hand's time jump; the date and the month names follow the user's locale.
class QtClock final : public Clock {
public:
    QtClock();
    /// Whole seconds since this clock was made, rounded down.
    std::int64_t Seconds() override;
    /// Today's date in local time.
    Date Today() override;
    /// The locale's abbreviated month name ("May"), or "" for a month outside 1..12.
    std::string MonthAbbreviation(int month) override;

private:
    std::chrono::steady_clock::time_point start_;
};

} // namespace quorix
