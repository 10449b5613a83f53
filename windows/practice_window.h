// SPDX-License-Identifier: GPL-3.0-or-later
// The Practice window: every distinct solution of the practice hand that has just ended, the
// player's own marked, and the way on to the next hand.
#pragma once

#include "game/game_record.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace quorix {

/// The modal window over a practice hand that has ended. Its controls: "PracticeSummary" (the
/// hand, its difficulty and how it ended), "PracticeSolutions" (every distinct solution, as
/// the review lists them), "PracticeNext" and "PracticeClose". Escape closes it.
class FormPractice : public QDialog {
    Q_OBJECT

public:
    /// Shows `hand`, a practice hand of the difficulty asked for (`difficulty`, 0 for any);
    /// a screen reader hears the summary and then `verdict` (what the table said as the hand
    /// ended) as the window opens.
    FormPractice(const HandRecord& hand, int difficulty, const QString& verdict = QString(),
                 QWidget* parent = nullptr);

    /// Whether the player asked for the next hand.
    bool NextAsked() const { return nextAsked_; }

private:
    bool nextAsked_ = false;
    QLabel* summary_ = nullptr;
    QListWidget* solutions_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace quorix
