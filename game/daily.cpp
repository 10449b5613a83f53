// SPDX-License-Identifier: GPL-3.0-or-later
// The daily deal's calendar arithmetic and its fixed integer mix.
#include "game/daily.h"

#include <algorithm>

namespace quorix {
namespace {

constexpr std::uint64_t kPrime = 2147483647;

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool Before(const Date& a, const Date& b) {
    if (a.year != b.year) {
        return a.year < b.year;
    }
    if (a.month != b.month) {
        return a.month < b.month;
    }
    return a.day < b.day;
}

std::uint64_t PowerMod(std::uint64_t base, unsigned exponent) {
    std::uint64_t result = 1;
    for (unsigned i = 0; i < exponent; ++i) {
        result = result * base % kPrime; // both factors below 2^31: the product fits
    }
    return result;
}

} // namespace

bool IsCalendarDate(const Date& date) {
    return date.month >= 1 && date.month <= 12 && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month);
}

std::int64_t DayNumber(const Date& date) {
    // Days from 0000-03-01, counted in 400-year eras of 146097 days, with the year starting in
    // March so that the leap day falls at its end.
    const std::int64_t year = std::int64_t{date.year} - (date.month <= 2 ? 1 : 0);
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t monthFromMarch = (date.month + 9) % 12;
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr std::int64_t kDaysTo2000 = 730425; // 0000-03-01 to 2000-01-01
    return era * 146097 + dayOfEra - kDaysTo2000;
}

DailyDay DailyDayOf(const Date& date) {
    if (Before(date, kFirstDailyDate)) {
        return {kFirstDailyDate, DailyClamp::Before};
    }
    if (Before(kLastDailyDate, date)) {
        return {kLastDailyDate, DailyClamp::After};
    }
    // A clock that reports day 31 of a short month (or month 13) still gets a deal: its day
    // within the month it names.
    Date within = date;
    within.month = std::clamp(within.month, 1, 12);
    within.day = std::clamp(within.day, 1, DaysInMonth(within.year, within.month));
    return {within, DailyClamp::None};
}

std::int32_t DailyDeal(const Date& date) {
    const auto n = static_cast<std::uint64_t>(DayNumber(DailyDayOf(date).date));
    std::uint64_t x = (48271 * n + 1234567) % kPrime;
    x = PowerMod(x, 5);
    x = (16807 * x + 7654321) % kPrime;
    return static_cast<std::int32_t>(x + 1);
}

} // namespace quorix
