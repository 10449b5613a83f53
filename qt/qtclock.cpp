// SPDX-License-Identifier: GPL-3.0-or-later
// Time and dates on Qt.
#include "qt/qtclock.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <utility>

namespace quorix {

QtClock::QtClock() : QtClock(Sources{}) {}

// start_ is read through sources_, so sources_ must stay declared before it: members are
// initialised in declaration order, not in the order written here.
QtClock::QtClock(Sources sources) : sources_(std::move(sources)), start_(sources_.steady()) {}

std::int64_t QtClock::Seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(sources_.steady() - start_).count();
}

Date QtClock::Today() {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::milliseconds>(sources_.wall().time_since_epoch());
    // Qt converts to local time here, so the date changes at local midnight.
    const QDate today = QDateTime::fromMSecsSinceEpoch(sinceEpoch.count()).date();
    return {today.year(), today.month(), today.day()};
}

std::string QtClock::MonthAbbreviation(int month) {
    if (month < 1 || month > 12) {
        return {};
    }
    // The default locale is looked up on each call.
    return QLocale().monthName(month, QLocale::ShortFormat).toStdString();
}

} // namespace quorix
