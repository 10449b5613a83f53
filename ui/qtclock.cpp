// SPDX-License-Identifier: GPL-3.0-or-later
// Time and dates on Qt.
#include "ui/qtclock.h"

#include <QDate>
#include <QLocale>

namespace quorix {

QtClock::QtClock() : start_(std::chrono::steady_clock::now()) {}

std::int64_t QtClock::Seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                            start_)
        .count();
}

Date QtClock::Today() {
    const QDate today = QDate::currentDate();
    // QDate counts months from 1, so this month fits the range MonthAbbreviation accepts.
    return {today.year(), today.month(), today.day()};
}

std::string QtClock::MonthAbbreviation(int month) {
    if (month < 1 || month > 12) {
        return {};
    }
    // QLocale() is the application's default locale, taken anew on each call; the result is UTF-8,
    // so an accented name has more bytes than letters.
    return QLocale().monthName(month, QLocale::ShortFormat).toStdString();
}

} // namespace quorix
