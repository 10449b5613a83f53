// SPDX-License-Identifier: GPL-3.0-or-later
// The Top Ten window on Qt Widgets.
#include "windows/topten_window.h"

#include "qt/accessible.h"
#include "qt/qtdialogs.h"
#include "qt/twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>

#include <exception>
#include <optional>
#include <string>
#include <utility>

namespace quorix {

namespace {

constexpr int kRows = 11;
constexpr int kColumns = 4;
constexpr int kColumnTwips[kColumns] = {270, 2100, 1150, 850};

QString FromLatin1(const std::string& latin1) {
    const std::string utf8 = Utf8FromLatin1(latin1);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// What a screen reader reads for an entry's cell showing `shown`: the text without the blanks
// that pad it in the file. A name of blanks alone reads as "blank": a cell read as nothing gets
// its column's heading read in its place.
QString ReadAloud(const QString& shown) {
    qsizetype end = shown.size();
    while (end > 0 && shown.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    return end > 0 ? shown.left(end) : QStringLiteral("blank");
}

// The cell of a row without an entry reads as what it is.
const QString kEmptyCell = QStringLiteral("empty");

} // namespace

TopTenWindow::TopTenWindow(TopTenPlace place, QWidget* parent)
    : QDialog(parent), place_(std::move(place)) {
    setObjectName(QStringLiteral("FormScore"));
    setWindowTitle(QStringLiteral("Top Ten Names"));
    setFont(SansSerifBold());
    move(TwipsToPixels(3255), TwipsToPixels(1890));
    setFixedSize(TwipsToPixels(4560), TwipsToPixels(3135));

    grid_ = new QTableWidget(kRows, kColumns, this);
    grid_->setObjectName(QStringLiteral("TopTenGrid"));
    grid_->setGeometry(0, 0, TwipsToPixels(4575), TwipsToPixels(2655));
    grid_->setFont(SansSerifBold());
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // An entry is a row: the current one is selected whole, so that a screen reader reading
    // the row does not call its other cells "not selected".
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A cell shows its text on one line, cut off at its right edge like a grid cell: wrapping
    // would break a name at a blank and put "..." after its first word.
    grid_->setTextElideMode(Qt::ElideNone);
    grid_->setWordWrap(false);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The heading row and rank column are cells of the grid, as the rows are numbered from the
    // heading; Qt's own headers stay hidden.
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    // The rank column is narrower than Qt's default minimum section.
    grid_->horizontalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setMinimumSectionSize(1);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The grid is one stop of the Tab order, as in a form; its arrow keys move between cells.
    grid_->setTabKeyNavigation(false);
    grid_->installEventFilter(this);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TopTenWindow::DeleteRowIfArmed);

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(TwipsToPixels(1680), TwipsToPixels(2760), TwipsToPixels(1215),
                    TwipsToPixels(375));
    // The only button is the default one, which looks the same focused or not without a focus
    // frame.
    ShowKeyboardFocus(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    setTabOrder(grid_, ok);
    // At the table's size, then the rows fitted to the grid as it is.
    ScaleFixedLayout(this);
    // All eleven rows fit inside the grid's frame, so nothing ever scrolls out of sight.
    grid_->verticalHeader()->setDefaultSectionSize((grid_->height() - 2 * grid_->frameWidth()) /
                                                   kRows);

    try {
        BuildGrid();
    } catch (const std::exception& error) {
        ShowMessageBox(this, QString::fromUtf8(error.what()) + QStringLiteral("frmGrid"));
    }
    // As in a grid control, the first cell below the headings starts as the current one.
    grid_->setCurrentCell(1, 1);
    grid_->setFocus();
}

void TopTenWindow::StartOn(const TopTenRecord& own) {
    const auto entry = std::find(shown_.begin(), shown_.end(), own);
    if (entry != shown_.end()) {
        grid_->setCurrentCell(static_cast<int>(entry - shown_.begin()) + 1, 1);
    }
}

// The fixed part of the grid (widths, ranks and headings), then the list.
void TopTenWindow::BuildGrid() {
    deleteArmed_ = false;
    for (int column = 0; column < kColumns; ++column) {
        grid_->setColumnWidth(column, ScaledPixels(kColumnTwips[column]));
    }
    const QStringList headings = {QString(), QStringLiteral("Name"), QStringLiteral("Date"),
                                  QStringLiteral("Score")};
    // Qt's hidden headers still tell a screen reader what each column holds; the heading cells
    // of row 0 are what the player sees.
    grid_->setHorizontalHeaderLabels(headings);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem;
            if (row == 0 || column == 0) {
                // Heading cells look like buttons and are never selected, but a click still
                // makes one current, so a deletion can be aimed at the heading row, where it
                // removes nothing.
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
                item->setForeground(palette().buttonText());
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            grid_->setItem(row, column, item);
        }
    }
    for (int row = 1; row < kRows; ++row) {
        grid_->item(row, 0)->setText(QString::number(row));
    }
    for (int column = 1; column < kColumns; ++column) {
        grid_->item(0, column)->setText(headings[column]);
    }
    // The corner is the rank column's heading cell, blank on the screen.
    grid_->item(0, 0)->setData(Qt::AccessibleTextRole, QStringLiteral("Rank"));
    ShowList();
}

// Reads the file afresh and shows it sorted in rows 1..10; rows past the list show only their
// rank.
void TopTenWindow::ShowList() {
    shown_ = ReadTopTen(place_);
    SortTopTen(shown_);
    for (int row = 1; row < kRows; ++row) {
        const auto entry = static_cast<std::size_t>(row - 1);
        const bool filled = entry < shown_.size();
        const QStringList texts =
            filled ? QStringList{FromLatin1(shown_[entry].name), FromLatin1(shown_[entry].date),
                                 QString::number(shown_[entry].score)}
                   : QStringList{QString(), QString(), QString()};
        for (int column = 1; column < kColumns; ++column) {
            QTableWidgetItem* cell = grid_->item(row, column);
            cell->setText(texts[column - 1]);
            cell->setData(Qt::AccessibleTextRole,
                          filled ? ReadAloud(texts[column - 1]) : kEmptyCell);
        }
    }
}

bool TopTenWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text() == QStringLiteral("D")) {
            deleteArmed_ = true;
        }
        // Typed letters would jump to a matching cell; the grid moves only by its arrow keys.
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            return true;
        }
    } else if (watched == grid_ && event->type() == QEvent::KeyRelease) {
        // A held key repeats as release-press pairs; only the real release ends the hold.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            deleteArmed_ = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A double-click with a capital D held deletes the entry of the current row (a click makes the
// clicked row current), then shows what the file now holds. The heading row and the empty rows
// hold no entry: the list shown goes back to the file as it is.
void TopTenWindow::DeleteRowIfArmed() {
    if (!deleteArmed_) {
        return;
    }
    deleteArmed_ = false;
    const int row = grid_->currentRow();
    std::optional<std::size_t> entry;
    if (row >= 1) {
        entry = static_cast<std::size_t>(row - 1);
    }
    DeleteTopTenEntry(shown_, entry, place_);
    ShowList();
    deleteArmed_ = false;
}

} // namespace quorix
