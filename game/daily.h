// SPDX-License-Identifier: GPL-3.0-or-later
// The daily deal: the one deal number that a calendar date gives every player, by a rule that
// never changes, so that everybody plays the same ten hands on the same day.
#pragma once

#include "base/ports.h"

#include <cstdint>

namespace quorix {

/// The first and the last date that have a daily deal of their own.
inline constexpr Date kFirstDailyDate{2000, 1, 1};
inline constexpr Date kLastDailyDate{9999, 12, 31};

/// Where a date lies against the dates that have daily deals.
enum class DailyClamp {
    None,   ///< the date has its own daily deal
    Before, ///< before 2000-01-01: it plays that day's deal
    After,  ///< after 9999-12-31: it plays that day's deal
};

/// A date brought within the daily dates, and whether it had to be.
struct DailyDay {
    Date date;
    DailyClamp clamp = DailyClamp::None;
};

/// Whether `date` names a day of the proleptic Gregorian calendar (any year, month 1..12, a
/// day that the month has).
bool IsCalendarDate(const Date& date);

/// Days from 2000-01-01 to `date` in the proleptic Gregorian calendar: 0 for 2000-01-01,
/// negative before it. `date` must be a calendar date.
std::int64_t DayNumber(const Date& date);

/// `date` as the daily deal reads it: a date before 2000-01-01 is that day, one after
/// 9999-12-31 that day, and a month or day out of range is first brought into it.
DailyDay DailyDayOf(const Date& date);

/// The deal number, 1..2147483647, of the daily deal of `date` (brought within the daily dates
/// first). With p = 2147483647 (a prime) and n = DayNumber:
///   x = (48271 n + 1234567) mod p;  x = x^5 mod p;  x = (16807 x + 7654321) mod p;  deal = x + 1.
/// Every step is a one-to-one map of 0..p-1 onto itself (x^5 is, since 5 shares no factor with
/// p - 1), so two different days never share a deal. Written out in the readme and the manual
/// so that anyone can reproduce it; it must never change.
std::int32_t DailyDeal(const Date& date);

} // namespace quorix
