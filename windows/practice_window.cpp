// SPDX-License-Identifier: GPL-3.0-or-later
// The Practice window on Qt Widgets.
#include "windows/practice_window.h"

#include "qt/accessible.h"
#include "qt/announcer.h"
#include "qt/twips.h"
#include "record/review.h"
#include "windows/review_window.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace quorix {
namespace {

QString EndingWords(HandEnding ending) {
    switch (ending) {
    case HandEnding::Solved:
        return FormPractice::tr("solved with your formula");
    case HandEnding::NoSolutionRight:
        return FormPractice::tr("No Solution claimed, rightly");
    case HandEnding::SolverShown:
        return FormPractice::tr("shown by the Solver");
    case HandEnding::HintsToTheEnd:
        return FormPractice::tr("shown by the hints");
    default:
        break;
    }
    return FormPractice::tr("passed");
}

} // namespace

FormPractice::FormPractice(const HandRecord& hand, int difficulty, const QString& verdict,
                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FormPractice"));
    setWindowTitle(tr("Practice"));
    setFont(WindowFont());

    GameRecord alone;
    alone.hands[0] = hand;
    const ReviewedHand reviewed = ReviewHands(alone).front();
    QStringList values;
    for (const int value : HandValues(hand)) {
        values << QString::number(value);
    }
    const QString asked =
        difficulty == 0 ? tr("any difficulty") : tr("difficulty %1").arg(difficulty);
    //: %1 the card values, %2 the difficulty practised, %3 how the hand ended, %4 the number of
    //: its distinct solutions
    summary_ = new QLabel(tr("Practice hand %1 (%2): %3. Distinct solutions: %4.")
                              .arg(values.join(QLatin1Char(' ')), asked, EndingWords(hand.ending))
                              .arg(reviewed.solutions.size()),
                          this);
    summary_->setObjectName(QStringLiteral("PracticeSummary"));
    summary_->setWordWrap(true);

    auto* label = new QLabel(tr("&Solutions:"), this);
    solutions_ = new QListWidget(this);
    solutions_->setObjectName(QStringLiteral("PracticeSolutions"));
    solutions_->setAccessibleName(tr("Solutions of the practice hand"));
    label->setBuddy(solutions_);
    FormReview::ListSolutions(solutions_, reviewed);

    auto* buttons = new QDialogButtonBox(this);
    next_ = buttons->addButton(tr("&Next hand"), QDialogButtonBox::AcceptRole);
    next_->setObjectName(QStringLiteral("PracticeNext"));
    next_->setAutoDefault(false);
    ShowKeyboardFocus(next_);
    close_ = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("PracticeClose"));
    close_->setAutoDefault(false);
    ShowKeyboardFocus(close_);
    connect(next_, &QPushButton::clicked, this, [this] {
        nextAsked_ = true;
        accept();
    });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(label);
    layout->addWidget(solutions_, 1);
    layout->addWidget(buttons);
    // A screen reader reads the summary with the window's name as it opens, then the verdict:
    // as the window's description it would stand in for the summary where a reader presents a
    // described window by its description alone.
    Announcer::Instance().AnnounceWithNextWindow(verdict);
    solutions_->setFocus();
    resize(ScaledPixels(6000), sizeHint().height());
}

} // namespace quorix
