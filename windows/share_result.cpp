// SPDX-License-Identifier: GPL-3.0-or-later
// Copy result.
#include "windows/share_result.h"

#include "qt/announcer.h"
#include "record/share.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include <array>

namespace quorix {

// Puts a game's share text on the clipboard, then has a worded form of the same result announced.
// The caller gets back the very string that was announced, built by Spoken from a share text of
// its own making, so both come from the one unchanged game.
QString ShareResult::Copy(const GameRecord& game) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(ShareText(game)));
    const QString spoken = Spoken(game);
    Announce(spoken);
    return spoken;
}

QString ShareResult::Spoken(const GameRecord& game) {
    const QString text = QString::fromStdString(ShareText(game));
    // Indexed by the numeric value of a hand's mark, which must stay within 0 to 4 and in the
    // order of the words below.
    std::array<int, 5> counts{};
    for (const HandRecord& hand : game.hands) {
        ++counts[static_cast<std::size_t>(ShareMarkOf(hand.ending))];
    }
    const std::array<QString, 5> words{tr("solved"), tr("No Solution rightly"),
                                       tr("shown by the Solver or hints"), tr("passed"),
                                       tr("not played")};
    QStringList hands;
    // Endings that did not occur are left out: counts of 6, 0, 1, 3, 0 read "6 solved, 1 shown by
    // the Solver or hints, 3 passed".
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] > 0) {
            hands << QStringLiteral("%1 %2").arg(counts[i]).arg(words[i]);
        }
    }
    //: %1 is the first line of the copied text, %2 how the hands ended, in words
    return tr("Result copied: %1. Hands: %2.")
        .arg(text.section(QLatin1Char('\n'), 0, 0), hands.join(QStringLiteral(", ")));
}

} // namespace quorix
