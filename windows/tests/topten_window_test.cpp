// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Top Ten window: the real grid driven by keys and double-clicks, real files.
#include "topten/tests/support.h"
#include "windows/topten_window.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorix;
using quorix::testing::Entry;
using quorix::testing::FileBytes;
using quorix::testing::TempFolder;
using quorix::testing::WriteEntries;

namespace {

// A paint device that keeps the text of every line drawn on it, so a test can see what a cell
// really shows: clipping cuts the picture of a line, eliding changes its text.
class TextRecorder final : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QStringList& Lines() const { return engine_.lines; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 800;
        case PdmHeight:
            return 600;
        case PdmWidthMM:
            return 211;
        case PdmHeightMM:
            return 158;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        default:
            // Newer Qt asks for more (the encoded ratio); this device has no ratio but 1.
            return QPaintDevice::metric(metric);
        }
    }

private:
    struct Engine final : QPaintEngine {
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        // Shapes and pictures are not recorded. Each has to be overridden: the defaults pass a
        // shape on from one form to another and back.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override {}
        void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
        void drawRects(const QRect*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawEllipse(const QRect&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { lines << item.text(); }
        Type type() const override { return QPaintEngine::User; }
        QStringList lines;
    };
    mutable Engine engine_;
};

} // namespace

class TopTenWindowTest : public QObject {
    Q_OBJECT

private:
    std::optional<TempFolder> folder_;
    std::unique_ptr<TopTenWindow> window_;

    QTableWidget* Grid() { return window_->findChild<QTableWidget*>(QStringLiteral("TopTenGrid")); }

    QString Cell(int row, int column) {
        QTableWidgetItem* item = Grid()->item(row, column);
        return item != nullptr ? item->text() : QString();
    }

    // Five entries, written out of order so the window's sort is what puts them in place.
    void WriteFive() {
        WriteEntries(folder_->file(), {Entry("Cara", 300), Entry("Abel", 500), Entry("Ella", 100),
                                       Entry("Bea", 400), Entry("Dan", 200)});
    }

    void Open() { OpenAt(folder_->file()); }

    void OpenAt(const TopTenPlace& place) {
        window_ = std::make_unique<TopTenWindow>(place);
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void DoubleClickRow(int row) {
        QWidget* viewport = Grid()->viewport();
        const QPoint centre = Grid()->visualItemRect(Grid()->item(row, 1)).center();
        // As with a real mouse, the first press makes the row current, the second is the
        // double-click.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, centre);
    }

    QStringList Names() {
        QStringList names;
        for (int row = 1; row <= 10; ++row) {
            names << Cell(row, 1).trimmed();
        }
        return names;
    }

    std::size_t RecordsInFile() { return FileBytes(folder_->file()).size() / kRecordSize; }

private slots:
    void init() { folder_.emplace(); }
    void cleanup() {
        window_.reset();
        folder_.reset();
    }

    void layoutFollowsTheTwips() {
        Open();
        QCOMPARE(window_->objectName(), QStringLiteral("FormScore"));
        QCOMPARE(window_->windowTitle(), QStringLiteral("Top Ten Names"));
        QCOMPARE(window_->size(), QSize(304, 209)); // 4560 x 3135 twips at 15 twips a pixel
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        QVERIFY(window_->font().bold());
        QCOMPARE(window_->font().pointSizeF(), 8.25);
        QCOMPARE(Grid()->rowCount(), 11);
        QCOMPARE(Grid()->columnCount(), 4);
        const int widths[] = {18, 140, 77, 57}; // 270, 2100, 1150, 850 twips
        for (int column = 0; column < 4; ++column) {
            QCOMPARE(Grid()->columnWidth(column), widths[column]);
        }
        // Every row stays visible: the grid never hides a rank below its edge.
        QVERIFY(Grid()->visualItemRect(Grid()->item(10, 0)).bottom() <
                Grid()->viewport()->height());
        auto* ok = window_->findChild<QPushButton*>(QStringLiteral("Command1"));
        QVERIFY(ok != nullptr);
        QCOMPARE(ok->text(), QStringLiteral("&OK"));
        QCOMPARE(ok->geometry(), QRect(112, 184, 81, 25));
    }

    void noFileShowsOnlyHeadingsAndRanks() {
        Open();
        QCOMPARE(Cell(0, 0), QString());
        QCOMPARE(Cell(0, 1), QStringLiteral("Name"));
        QCOMPARE(Cell(0, 2), QStringLiteral("Date"));
        QCOMPARE(Cell(0, 3), QStringLiteral("Score"));
        for (int row = 1; row <= 10; ++row) {
            QCOMPARE(Cell(row, 0), QString::number(row));
            for (int column = 1; column <= 3; ++column) {
                QCOMPARE(Cell(row, column), QString());
            }
        }
    }

    void theKeyboardStartsOnThePlayersOwnEntry() {
        WriteFive();
        const TopTenList stored = ReadTopTen(folder_->file());
        const auto cara = std::find_if(stored.begin(), stored.end(), [](const TopTenRecord& r) {
            return r.name.rfind("Cara", 0) == 0;
        });
        QVERIFY(cara != stored.end());
        TopTenRecord gone = *cara;
        gone.score = 301;
        // The player's own entry, third once sorted; one the list no longer holds leaves the
        // first entry current, as with no entry of the player's at all.
        const struct {
            std::optional<TopTenRecord> own;
            int row;
        } cases[] = {{*cara, 3}, {gone, 1}, {std::nullopt, 1}};
        for (const auto& c : cases) {
            window_ = std::make_unique<TopTenWindow>(folder_->file());
            if (c.own) {
                window_->StartOn(*c.own);
            }
            window_->show();
            QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
            QCOMPARE(Grid()->currentRow(), c.row);
            QCOMPARE(Grid()->currentColumn(), 1);
            QCOMPARE(QApplication::focusWidget(), Grid());
        }
    }

    void entriesShowSortedAndExactlyAsStored() {
        WriteEntries(folder_->file(),
                     {Entry("low", -5, "31-Dec-05"), Entry("Jos\xE9", 1234, "08-May-99")});
        Open();
        // Names keep their blank padding; the Latin-1 byte shows as the character it stands for.
        QCOMPARE(Cell(1, 1), QStringLiteral("Jos\u00e9") + QString(26, QLatin1Char(' ')));
        QCOMPARE(Cell(1, 2), QStringLiteral("08-May-99 "));
        QCOMPARE(Cell(1, 3), QStringLiteral("1234"));
        QCOMPARE(Cell(2, 1), QStringLiteral("low") + QString(27, QLatin1Char(' ')));
        QCOMPARE(Cell(2, 3), QStringLiteral("-5"));
        QCOMPARE(Cell(3, 1), QString());
        QCOMPARE(Cell(3, 0), QStringLiteral("3"));
    }

    void heldCapitalDAndDoubleClickDeletesTheRow() {
        WriteFive();
        Open();
        QTest::keyPress(Grid(), 'D', Qt::ShiftModifier);
        DoubleClickRow(3);
        QTest::keyRelease(Grid(), 'D', Qt::ShiftModifier);
        QCOMPARE(Names(), (QStringList{"Abel", "Bea", "Dan", "Ella", "", "", "", "", "", ""}));
        QCOMPARE(Cell(3, 3), QStringLiteral("200"));
        QCOMPARE(RecordsInFile(), 4u);
        // One press of D, one deletion: the next double-click needs D held again.
        DoubleClickRow(1);
        QCOMPARE(Names().first(), QStringLiteral("Abel"));
        QCOMPARE(RecordsInFile(), 4u);
    }

    void keyRepeatKeepsTheDeletionArmed() {
        WriteFive();
        Open();
        QTest::keyPress(Grid(), 'D', Qt::ShiftModifier);
        // A held key repeats as release-press pairs marked as repeats.
        for (int repeat = 0; repeat < 3; ++repeat) {
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_D, Qt::ShiftModifier, "D", true);
            QApplication::sendEvent(Grid(), &release);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_D, Qt::ShiftModifier, "D", true);
            QApplication::sendEvent(Grid(), &press);
        }
        DoubleClickRow(1);
        QCOMPARE(Names().first(), QStringLiteral("Bea"));
        QCOMPARE(RecordsInFile(), 4u);
    }

    void anyRealKeyReleaseDisarms() {
        WriteFive();
        const auto before = FileBytes(folder_->file());
        Open();
        QTest::keyPress(Grid(), 'D', Qt::ShiftModifier);
        QTest::keyRelease(Grid(), Qt::Key_Shift); // Shift let go before the D
        DoubleClickRow(1);
        QCOMPARE(FileBytes(folder_->file()), before);
        QCOMPARE(Cell(1, 1).trimmed(), QStringLiteral("Abel"));
    }

    void doubleClickOnAnEmptyRowKeepsTheList() {
        WriteFive();
        const auto before = FileBytes(folder_->file());
        Open();
        QTest::keyPress(Grid(), 'D', Qt::ShiftModifier);
        DoubleClickRow(7);
        QCOMPARE(Names(), (QStringList{"Abel", "Bea", "Cara", "Dan", "Ella", "", "", "", "", ""}));
        QCOMPARE(RecordsInFile(), 5u);
        QVERIFY(FileBytes(folder_->file()) != before); // rewritten, now in sorted order
        Open();
        QCOMPARE(Cell(5, 1).trimmed(), QStringLiteral("Ella"));
    }

    void deletingTheOnlyEntryReallyDeletesIt() {
        WriteEntries(folder_->file(), {Entry("Solo", 42)});
        Open();
        QTest::keyPress(Grid(), 'D', Qt::ShiftModifier);
        DoubleClickRow(1);
        QCOMPARE(Cell(1, 1), QString());
        QCOMPARE(Cell(1, 3), QString());
        QCOMPARE(RecordsInFile(), 0u);
        Open(); // the next opening shows the file, which must no longer hold the entry
        QCOMPARE(Cell(1, 1), QString());
    }

    void withoutCapitalDDoubleClickChangesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no key") << QString();
        QTest::newRow("lower-case d") << QStringLiteral("d");
        QTest::newRow("another capital") << QStringLiteral("E");
    }

    void withoutCapitalDDoubleClickChangesNothing() {
        QFETCH(QString, typed);
        WriteFive();
        const auto before = FileBytes(folder_->file());
        Open();
        if (!typed.isEmpty()) {
            QTest::keyPress(Grid(), typed.at(0).toLatin1());
        }
        DoubleClickRow(2);
        QCOMPARE(FileBytes(folder_->file()), before);
        QCOMPARE(Cell(2, 1).trimmed(), QStringLiteral("Bea"));
    }

    // A pipe where the file should be would keep a blocking open waiting for a writer; the
    // alarm ends the test instead of letting it hang.
    void aPipeInPlaceOfTheFileShowsAnEmptyListAndStaysAPipe() {
        QCOMPARE(::mkfifo(folder_->file().c_str(), 0600), 0);
        ::alarm(60);
        Open();
        QTest::keyPress(Grid(), 'D', Qt::ShiftModifier);
        DoubleClickRow(1);
        ::alarm(0);
        QCOMPARE(Names(), QStringList(10, QString()));
        struct stat info {};
        QCOMPARE(::lstat(folder_->file().c_str(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    // An older copy kept the list beside the program: the window shows it, and a deletion
    // writes the player's file, leaving the old one as it was.
    void theFormerListShowsAndADeletionGoesToThePlayersFile() {
        WriteFive();
        const auto former = FileBytes(folder_->file());
        const auto players = folder_->path() / "data" / "quorix" / "quorix.ini";
        OpenAt({players, folder_->file()});
        QCOMPARE(Cell(1, 1).trimmed(), QStringLiteral("Abel"));
        QTest::keyPress(Grid(), 'D', Qt::ShiftModifier);
        DoubleClickRow(1);
        QCOMPARE(Cell(1, 1).trimmed(), QStringLiteral("Bea"));
        QCOMPARE(FileBytes(players).size(), 4 * kRecordSize);
        QCOMPARE(FileBytes(folder_->file()), former);
    }

    void longNamesAreClippedNeverElided() {
        // 30 characters, far wider than the column, with blanks where a wrap could break them.
        const std::string name = "Maximilian Alexander Fitzwilli";
        WriteEntries(folder_->file(),
                     {Entry(name, 900), Entry("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 800)});
        Open();
        QVERIFY(Grid()->fontMetrics().horizontalAdvance(Cell(1, 1)) > Grid()->columnWidth(1));
        TextRecorder recorder;
        Grid()->viewport()->render(&recorder);
        const QStringList& lines = recorder.Lines();
        QVERIFY2(lines.contains(QString::fromStdString(name)), qPrintable(lines.join('|')));
        QVERIFY2(lines.contains(QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW")),
                 qPrintable(lines.join('|')));
        for (const QString& line : lines) {
            QVERIFY2(!line.contains(QChar(0x2026)), qPrintable(line));
        }
    }

    void headingCellsCanBecomeCurrent() {
        WriteFive();
        const auto before = FileBytes(folder_->file());
        Open();
        const QPoint heading = Grid()->visualItemRect(Grid()->item(0, 1)).center();
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, heading);
        QCOMPARE(Grid()->currentRow(), 0);
        // A deletion aimed at the heading row removes no entry.
        QTest::keyPress(Grid(), 'D', Qt::ShiftModifier);
        QTest::mouseDClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, heading);
        QCOMPARE(Names(), (QStringList{"Abel", "Bea", "Cara", "Dan", "Ella", "", "", "", "", ""}));
        QCOMPARE(RecordsInFile(), 5u);
    }

    void screenReadersGetATableWithColumnHeaders() {
        WriteFive();
        Open();
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(window_.get());
        QCOMPARE(window->role(), QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Top Ten Names"));
        QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid());
        QCOMPARE(grid->role(), QAccessible::Table);
        QAccessibleTableInterface* table = grid->tableInterface();
        QVERIFY(table != nullptr);
        QCOMPARE(table->columnCount(), 4);
        const QStringList headings{"", "Name", "Date", "Score"};
        for (int column = 0; column < 4; ++column) {
            const QList<QAccessibleInterface*> headers =
                table->cellAt(1, column)->tableCellInterface()->columnHeaderCells();
            QCOMPARE(headers.size(), 1);
            QCOMPARE(headers.first()->text(QAccessible::Name), headings[column]);
        }
        QCOMPARE(table->cellAt(2, 1)->text(QAccessible::Name).trimmed(), QStringLiteral("Bea"));
    }

    // The grid is one stop: Tab goes on to OK and back, the arrow keys move inside the grid.
    void tabLeavesTheGridForOk() {
        WriteFive();
        Open();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        auto* ok = window_->findChild<QPushButton*>(QStringLiteral("Command1"));
        QCOMPARE(QApplication::focusWidget(), Grid());
        QTest::keyClick(Grid(), Qt::Key_Down);
        QTest::keyClick(Grid(), Qt::Key_Right);
        QCOMPARE(Grid()->currentRow(), 2);
        QCOMPARE(Grid()->currentColumn(), 2);
        QCOMPARE(QApplication::focusWidget(), Grid());
        QTest::keyClick(Grid(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), Grid());
        QTest::keyClick(Grid(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), ok);
        QTest::keyClick(ok, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), Grid());
        // Moving through the Tab order leaves the grid's current cell where it was.
        QCOMPARE(Grid()->currentRow(), 2);
        QCOMPARE(Grid()->currentColumn(), 2);
    }

    // What a screen reader reads for each cell: names and dates without their padding, rows
    // without an entry as "empty", never nothing (which gets the column's heading read instead).
    void cellsReadWithoutPaddingAndEmptyRowsAsEmpty() {
        WriteEntries(folder_->file(), {Entry("Mary Ann", 700, "08-May-99"), Entry(" Lead", 600),
                                       Entry("", 500), Entry("Jos\xE9", 400)});
        Open();
        QAccessibleTableInterface* table =
            QAccessible::queryAccessibleInterface(Grid())->tableInterface();
        QVERIFY(table != nullptr);
        const auto read = [table](int row, int column) {
            return table->cellAt(row, column)->text(QAccessible::Name);
        };
        struct Case {
            int row;
            int column;
            QString heard;
        };
        const Case cases[] = {
            {0, 0, "Rank"},     {0, 1, "Name"},      {0, 3, "Score"},     {1, 0, "1"},
            {1, 1, "Mary Ann"}, {1, 2, "08-May-99"}, {1, 3, "700"},       {2, 1, " Lead"},
            {3, 1, "blank"},    {3, 3, "500"},       {4, 1, "Jos\u00e9"}, {5, 0, "5"},
            {5, 1, "empty"},    {5, 2, "empty"},     {5, 3, "empty"},     {10, 1, "empty"},
            {10, 3, "empty"},
        };
        for (const Case& c : cases) {
            QVERIFY2(read(c.row, c.column) == c.heard,
                     qPrintable(QStringLiteral("row %1, column %2 reads \"%3\", not \"%4\"")
                                    .arg(c.row)
                                    .arg(c.column)
                                    .arg(read(c.row, c.column), c.heard)));
        }
        // What the cells show is what the file holds, blanks and all.
        QCOMPARE(Cell(1, 1), QStringLiteral("Mary Ann") + QString(22, QLatin1Char(' ')));
        QCOMPARE(Cell(3, 1), QString(30, QLatin1Char(' ')));

        // A deletion moves the entries up; each row reads what it shows now.
        QTest::keyPress(Grid(), 'D', Qt::ShiftModifier);
        DoubleClickRow(1);
        QCOMPARE(read(1, 1), QStringLiteral(" Lead"));
        QCOMPARE(read(2, 1), QStringLiteral("blank"));
        QCOMPARE(read(3, 3), QStringLiteral("400"));
        QCOMPARE(read(4, 1), QStringLiteral("empty"));
        QCOMPARE(read(4, 3), QStringLiteral("empty"));
    }

    void okClosesTheWindow() {
        Open();
        QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        QVERIFY(!window_->isVisible());
        QCOMPARE(window_->result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TopTenWindowTest)
#include "topten_window_test.moc"
