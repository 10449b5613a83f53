// SPDX-License-Identifier: GPL-3.0-or-later
// The Game review window on Qt Widgets.
#include "windows/review_window.h"

#include "record/daily_record.h"
#include "windows/share_result.h"

#include "qt/accessible.h"
#include "qt/spoken.h"
#include "qt/twips.h"

#include <QAccessible>
#include <QDate>
#include <QEvent>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include <utility>

namespace quorix {
namespace {

enum Column { kHand, kCards, kEnding, kSeconds, kHints, kPoints, kDifficulty, kSolutions };
const QStringList kHeadings{QStringLiteral("Hand"),         QStringLiteral("Cards"),
                            QStringLiteral("How it ended"), QStringLiteral("Seconds"),
                            QStringLiteral("Hints"),        QStringLiteral("Points"),
                            QStringLiteral("Difficulty"),   QStringLiteral("Solutions")};

// The formula as the table judged it, without the " = 24" it showed after it.
QString BareFormula(const std::string& formula) {
    QString text = QString::fromStdString(formula);
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    return (equals < 0 ? text : text.left(equals)).trimmed();
}

// `over`: the game has ended, so a hand it never dealt never will be.
QString EndingText(const HandRecord& hand, bool over) {
    QString text;
    switch (hand.ending) {
    case HandEnding::NotPlayed:
        return over ? QStringLiteral("Not played: the game was left")
                    : QStringLiteral("Not yet played");
    case HandEnding::InPlay:
        text = QStringLiteral("In play");
        break;
    case HandEnding::Solved:
        text = QStringLiteral("Solved: %1").arg(BareFormula(hand.formula));
        break;
    case HandEnding::NoSolutionRight:
        text = QStringLiteral("No Solution claimed, rightly");
        break;
    case HandEnding::SolverShown:
        text = QStringLiteral("Solver shown");
        break;
    case HandEnding::HintsToTheEnd:
        text = QStringLiteral("Hints to the end");
        break;
    case HandEnding::Passed:
        text = QStringLiteral("Passed with Next");
        break;
    case HandEnding::Abandoned:
        text = QStringLiteral("Left with the game");
        break;
    }
    if (hand.wrongClaims == 1) {
        text += QStringLiteral("; No Solution claimed wrongly");
    } else if (hand.wrongClaims > 1) {
        text += QStringLiteral("; No Solution claimed wrongly %1 times").arg(hand.wrongClaims);
    }
    return text;
}

QString SummaryText(const std::optional<GameRecord>& game, bool inPlay) {
    if (!game) {
        return QStringLiteral("No game has been played yet.");
    }
    QString deal = game->deal > 0 ? QStringLiteral("Deal %1").arg(game->deal)
                                  : QStringLiteral("A deal without a number");
    if (game->chosenDeal) {
        deal += QStringLiteral(" (a number you chose)");
    }
    QString state;
    const QString date = QLocale().toString(
        QDate(game->date.year, game->date.month, game->date.day), QLocale::ShortFormat);
    if (inPlay) {
        state = QStringLiteral("in play, %1 points so far").arg(game->total);
    } else if (game->finished) {
        state = QStringLiteral("finished on %1 with %2 points").arg(date).arg(game->total);
    } else {
        state = QStringLiteral("left unfinished on %1 with %2 points").arg(date).arg(game->total);
    }
    return deal + QStringLiteral(": ") + state;
}

} // namespace

QString FormReview::DailySummary(const GameRecord& game, bool inPlay,
                                 const std::filesystem::path& record) {
    const Date day = game.daily.value_or(Date{});
    const QString date = QStringLiteral("%1-%2-%3")
                             .arg(day.year, 4, 10, QLatin1Char('0'))
                             .arg(day.month, 2, 10, QLatin1Char('0'))
                             .arg(day.day, 2, 10, QLatin1Char('0'));
    if (inPlay || !game.finished) {
        //: %1 is the date whose deal it is, as 2027-01-05
        return tr("The daily deal of %1.").arg(date);
    }
    const std::vector<GameRecord> games = ReadRecord(record).games;
    for (std::size_t i = games.size(); i-- > 0;) {
        if (games[i] == game) {
            return IsDailyReplay(games, i)
                       //: %1 is the date whose deal it is, as 2027-01-05
                       ? tr("The daily deal of %1, played again: the day's result was in "
                            "already and stays as it was.")
                             .arg(date)
                       : tr("The daily deal of %1: the day's result.").arg(date);
        }
    }
    return tr("The daily deal of %1.").arg(date);
}

namespace {

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    if (text.isEmpty()) {
        // A screen reader reads an empty cell as its column's heading alone, as if the heading
        // were the value; the Top Ten's empty cells read the same way.
        item->setData(Qt::AccessibleTextRole, QStringLiteral("empty"));
    }
    return item;
}

// What "a number you chose" means, for the summary's tooltip.
constexpr const char* kChosenTip =
    "You chose this deal by its number (Game/Deal number, --deal or Play this deal again) "
    "rather than taking a fresh deal with Game/New.";

// An item keeps a font of its own, apart from its list's: the mark is made on the list's.
QListWidgetItem* Line(const QString& text, bool marked = false, const QFont& font = QFont()) {
    auto* item = new QListWidgetItem(text);
    if (marked) {
        QFont underlined = font;
        underlined.setUnderline(true);
        item->setFont(underlined);
    }
    return item;
}

} // namespace

FormReview::FormReview(const GameRecord& tableGame, bool inPlay, std::filesystem::path record,
                       QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FormReview"));
    setWindowTitle(QStringLiteral("Game Review"));
    setFont(WindowFont());

    const bool fromTable = WasDealt(tableGame);
    game_ = fromTable ? std::optional<GameRecord>(tableGame) : LastRecordedGame(record);
    // Between two hands no hand is on the table, yet the game goes on: only the table knows.
    inPlay_ = fromTable && inPlay;
    if (game_) {
        hands_ = ReviewHands(*game_);
    }

    QString summary = SummaryText(game_, inPlay_);
    if (game_ && game_->daily) {
        summary = DailySummary(*game_, inPlay_, record) + QLatin1Char(' ') + summary;
    }
    summary_ = new QLabel(summary, this);
    summary_->setObjectName(QStringLiteral("ReviewSummary"));
    if (game_ && game_->chosenDeal) {
        summary_->setToolTip(QString::fromLatin1(kChosenTip));
    }

    handsTable_ = new QTableWidget(kHands, static_cast<int>(kHeadings.size()), this);
    handsTable_->setObjectName(QStringLiteral("ReviewHands"));
    handsTable_->setAccessibleName(QStringLiteral("Hands of the game"));
    handsTable_->setHorizontalHeaderLabels(kHeadings);
    handsTable_->verticalHeader()->hide();
    handsTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    handsTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    handsTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the solutions; the arrow keys choose a hand.
    handsTable_->setTabKeyNavigation(false);
    handsTable_->setWordWrap(false);

    solutionsLabel_ = new QLabel(this);
    solutionsLabel_->setObjectName(QStringLiteral("ReviewSolutionsLabel"));
    solutions_ = new QListWidget(this);
    solutions_->setObjectName(QStringLiteral("ReviewSolutions"));
    solutionsLabel_->setBuddy(solutions_);
    solutions_->installEventFilter(this);
    // A list asks for a height of its own, whatever its text: at a larger size, as many lines.
    if (WindowScale() != 1.0) {
        solutions_->setMinimumHeight(qRound(solutions_->sizeHint().height() * WindowScale()));
    }

    // The platform's order of a dialog's buttons, and its Tab order with them.
    auto* buttons = new QDialogButtonBox(this);
    playAgain_ = buttons->addButton(QStringLiteral("&Play this deal again"),
                                    QDialogButtonBox::ActionRole);
    playAgain_->setObjectName(QStringLiteral("PlayDealAgain"));
    playAgain_->setAutoDefault(false);
    playAgain_->setEnabled(false);
    ShowKeyboardFocus(playAgain_);
    copyResult_ = buttons->addButton(tr("C&opy result"), QDialogButtonBox::ActionRole);
    copyResult_->setObjectName(QStringLiteral("CopyResult"));
    copyResult_->setToolTip(tr("Put the game's result on the clipboard to share it, without "
                               "its cards"));
    copyResult_->setAutoDefault(false);
    ShowKeyboardFocus(copyResult_);
    // Only a daily game has a result that others can compare; one in play has none yet.
    copyResult_->setVisible(game_ && game_->daily);
    copyResult_->setEnabled(game_ && game_->daily && !inPlay_);
    connect(copyResult_, &QPushButton::clicked, this, [this] {
        if (game_) {
            ShareResult::Copy(*game_);
        }
    });
    close_ = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("ReviewClose"));
    close_->setAutoDefault(false);
    ShowKeyboardFocus(close_);
    connect(playAgain_, &QPushButton::clicked, this, &FormReview::ReplayDeal);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(handsTable_);
    layout->addWidget(solutionsLabel_);
    layout->addWidget(solutions_, 1);
    layout->addWidget(buttons);

    FillHands();
    // The solutions follow the hand without taking the focus, and only when the hand changes:
    // refilled as the arrows move along a row, the list would be presented again and again,
    // and a screen reader may follow it away from the table.
    connect(handsTable_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previousRow) {
                if (row != previousRow) {
                    ShowSolutions(row);
                }
            });
    // The last hand that has ended is the one most worth a look; before any, the first.
    int start = 0;
    for (const ReviewedHand& hand : hands_) {
        if (hand.ended) {
            start = hand.number - 1;
        }
    }
    handsTable_->setCurrentCell(start, kHand);
    ShowSolutions(start);
    handsTable_->setFocus();
}

bool FormReview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == solutions_ && event->type() == QEvent::FocusIn) {
        // The list was filled without a word; as it takes the focus, its current line is read
        // with it, after the list's own presentation.
        QMetaObject::invokeMethod(
            this,
            [this] {
                const int row = solutions_->currentRow();
                if (solutions_->hasFocus() && row >= 0) {
                    QAccessibleEvent focus(solutions_, QAccessible::Focus);
                    focus.setChild(row);
                    QAccessible::updateAccessibility(&focus);
                }
            },
            Qt::QueuedConnection);
    }
    return QDialog::eventFilter(watched, event);
}

void FormReview::SetReplay(std::function<bool(std::int32_t)> replay) {
    replay_ = std::move(replay);
    playAgain_->setEnabled(replay_ && game_ && game_->deal > 0);
}

void FormReview::FillHands() {
    for (int row = 0; row < kHands; ++row) {
        const ReviewedHand* reviewed = row < static_cast<int>(hands_.size())
                                           ? &hands_[static_cast<std::size_t>(row)]
                                           : nullptr;
        const HandRecord hand = reviewed != nullptr ? reviewed->hand : HandRecord{};
        const bool dealt = reviewed != nullptr && reviewed->dealt;
        const bool ended = reviewed != nullptr && reviewed->ended;
        const auto number = [](std::int64_t value) { return QString::number(value); };

        handsTable_->setItem(row, kHand, Cell(number(row + 1), Qt::AlignRight));
        QStringList values, names;
        if (dealt) {
            for (const CardIndex card : hand.cards) {
                values << number(CardValue(card));
                names << CardAccessibleName(card);
            }
        }
        auto* cards = Cell(values.join(QLatin1Char(' ')));
        // Read as the cards themselves, suits and all, as on the table.
        cards->setData(Qt::AccessibleTextRole,
                       dealt ? names.join(QStringLiteral(", ")) : QStringLiteral("not dealt"));
        handsTable_->setItem(row, kCards, cards);
        handsTable_->setItem(row, kEnding, Cell(EndingText(hand, game_ && !inPlay_)));
        handsTable_->setItem(row, kSeconds,
                             Cell(ended ? number(hand.seconds) : QString(), Qt::AlignRight));
        handsTable_->setItem(row, kHints,
                             Cell(dealt ? number(hand.hints) : QString(), Qt::AlignRight));
        handsTable_->setItem(row, kPoints,
                             Cell(ended ? number(hand.points) : QString(), Qt::AlignRight));
        // The hand on the table keeps its difficulty and its number of solutions to itself:
        // "none" would tell the player to claim No Solution.
        handsTable_->setItem(
            row, kDifficulty,
            Cell(ended ? QStringLiteral("%1 of 5").arg(reviewed->difficulty) : QString(),
                 Qt::AlignRight));
        handsTable_->setItem(
            row, kSolutions,
            Cell(ended ? number(static_cast<std::int64_t>(reviewed->solutions.size())) : QString(),
                 Qt::AlignRight));
    }
    // A screen reader moving through a row reads its cells one after the other, with no
    // heading between them: each cell is read with its column, and the hand's number as the
    // hand, so that a row of blanks or of small numbers still says what each one is.
    for (int row = 0; row < kHands; ++row) {
        for (int column = 0; column < handsTable_->columnCount(); ++column) {
            QTableWidgetItem* cell = handsTable_->item(row, column);
            const QVariant own = cell->data(Qt::AccessibleTextRole);
            const QString value = own.isNull() ? cell->text() : own.toString();
            cell->setData(Qt::AccessibleTextRole,
                          column == kHand
                              ? tr("Hand %1").arg(value)
                              : tr("%1: %2", "a column's heading and a cell's value")
                                    .arg(kHeadings[column], value));
        }
    }
    // All ten hands in sight at once, every column as wide as it needs; the ending takes what
    // the window has to spare.
    handsTable_->resizeColumnsToContents();
    handsTable_->resizeRowsToContents();
    handsTable_->horizontalHeader()->setSectionResizeMode(kEnding, QHeaderView::Stretch);
    int width = 2 * handsTable_->frameWidth();
    for (int column = 0; column < handsTable_->columnCount(); ++column) {
        width += handsTable_->columnWidth(column);
    }
    handsTable_->setMinimumWidth(width + handsTable_->fontMetrics().averageCharWidth() * 8);
    handsTable_->setMinimumHeight(2 * handsTable_->frameWidth() +
                                  handsTable_->horizontalHeader()->sizeHint().height() +
                                  kHands * handsTable_->rowHeight(0));
}

void FormReview::ShowSolutions(int row) {
    solutions_->clear();
    if (row < 0 || row >= static_cast<int>(hands_.size())) {
        solutionsLabel_->setText(QStringLiteral("&Solutions"));
        solutions_->setAccessibleName(QStringLiteral("Solutions"));
        return;
    }
    const ReviewedHand& reviewed = hands_[static_cast<std::size_t>(row)];
    const QString heading = QStringLiteral("Solutions of hand %1").arg(reviewed.number);
    solutionsLabel_->setText(QStringLiteral("&") + heading + QStringLiteral(":"));
    solutions_->setAccessibleName(heading);
    if (!reviewed.dealt) {
        solutions_->addItem(Line(inPlay_ ? QStringLiteral("This hand has not been dealt.")
                                         : QStringLiteral("This hand was never dealt: the game "
                                                          "was left before it.")));
        return;
    }
    if (!reviewed.ended) {
        solutions_->addItem(Line(QStringLiteral(
            "This hand is on the table: its solutions are shown once it has ended.")));
        return;
    }
    ListSolutions(solutions_, reviewed);
}

void FormReview::ListSolutions(QListWidget* list, const ReviewedHand& reviewed) {
    const HandRecord& hand = reviewed.hand;
    if (reviewed.solutions.empty()) {
        const bool claimed = hand.ending == HandEnding::NoSolutionRight;
        list->addItem(Line(claimed ? QStringLiteral("No solution! (as you claimed)")
                                   : QStringLiteral("No solution!"),
                           claimed, list->font()));
        return;
    }
    // The keyboard starts on the player's own solution, or the one shown; nothing is
    // highlighted until the player moves, so no line looks chosen but the one marked.
    int start = 0;
    for (std::size_t i = 0; i < reviewed.solutions.size(); ++i) {
        const Solution& solution = reviewed.solutions[i];
        if (reviewed.playersSolution == i || reviewed.shownSolution == i) {
            start = static_cast<int>(i);
        }
        QString text = QString::fromStdString(solution.formula) + QStringLiteral("=24");
        // Read by a screen reader in words: its brackets and signs would be dropped.
        QString spoken = SpokenFormula(text);
        QStringList notes;
        if (solution.needsFraction) {
            notes.push_back(QStringLiteral("needs a fraction"));
        }
        const bool yours = reviewed.playersSolution == i;
        if (yours) {
            notes.push_back(QStringLiteral("yours"));
        } else if (reviewed.shownSolution == i) {
            notes.push_back(hand.ending == HandEnding::SolverShown
                                ? QStringLiteral("shown by the Solver")
                                : QStringLiteral("shown by the hints"));
        }
        for (const QString& note : notes) {
            text += QStringLiteral(" (") + note + QStringLiteral(")");
            spoken += QStringLiteral(", ") + note;
        }
        QListWidgetItem* item = Line(text, yours, list->font());
        item->setData(Qt::AccessibleTextRole, spoken);
        list->addItem(item);
    }
    if (hand.ending == HandEnding::Solved && !reviewed.playersSolution) {
        // The game accepts a formula that passes through a value below zero; no listed
        // solution does, so the player's own is told apart.
        const QString formula = BareFormula(hand.formula) + QStringLiteral("=24");
        QListWidgetItem* item = Line(QStringLiteral("Yours, %1, passes through a value below "
                                                    "zero and is none of these")
                                         .arg(formula),
                                     true, list->font());
        item->setData(Qt::AccessibleTextRole,
                      QStringLiteral("Yours, %1, passes through a value below zero and is none "
                                     "of these")
                          .arg(SpokenFormula(formula)));
        list->addItem(item);
    }
    // Quietly: the list tells a screen reader of every change of its current line as if it had
    // the focus, and the reader would leave the table, where the player is, for the list.
    {
        const QSignalBlocker quiet(list->selectionModel());
        list->setCurrentRow(start, QItemSelectionModel::NoUpdate);
    }
    list->scrollToItem(list->item(start));
}

void FormReview::ReplayDeal() {
    if (!replay_ || !game_ || game_->deal <= 0) {
        return;
    }
    if (replay_(game_->deal)) {
        accept();
    }
}

} // namespace quorix
