// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Check Special Set window: reading the boxes, the search's answers, the layout.
#include "windows/check_window.h"
#include "windows/tests/find.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

using quorix::CheckWindow;

using quorix::windowtest::Find;

namespace {

// Types into the real window's boxes, clicks its buttons and compares what its controls then show.
// Box and Result look the controls up by object name, and TypeAndCheck joins them into one round
// of filling in and checking. The table of single readings goes to ReadBoxValue directly, without
// a window; the other tests build their own CheckWindow, so no box text or result passes from one
// test to the next. A slot whose name ends in _data fills the rows, and Qt Test then runs the slot
// of the same name once for each row.
QLineEdit* Box(QWidget& window, int i) {
    return Find<QLineEdit>(window, QStringLiteral("cards%1").arg(i));
}

// Types the four texts into the boxes as a player would, then clicks Check.
void TypeAndCheck(CheckWindow& window, const QStringList& texts) {
    for (int i = 0; i < 4; ++i) {
        // keyClicks adds to what a box already holds, so a second round on the same window would
        // otherwise turn "3" into "31".
        Box(window, i)->clear();
        // The list must hold four texts, since it is indexed without a check. An empty text sends
        // no key and leaves the box blank.
        QTest::keyClicks(Box(window, i), texts[i]);
    }
    QTest::mouseClick(Find<QPushButton>(window, QStringLiteral("btCheck")), Qt::LeftButton);
}

// The click is handled before TypeAndCheck returns, so the panel can be read at once, with no
// waiting.
QString Result(CheckWindow& window) {
    return Find<QLabel>(window, QStringLiteral("MsgPanel"))->text();
}

} // namespace

class CheckWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The rows fix the reading rule: skip leading blanks, take a sign and the digits with at most
    // one point, ignore what follows, round, then accept 1 to 32767.
    void readsOneBox_data() {
        QTest::addColumn<QString>("text");
        // 0 can stand for a refusal because no accepted reading is 0: "0", "0.4" and "0.5" are
        // themselves refused.
        QTest::addColumn<int>("value"); // 0: refused
        QTest::newRow("plain") << "5" << 5;
        QTest::newRow("ten") << "10" << 10;
        QTest::newRow("leading blank") << " 5" << 5;
        QTest::newRow("leading tab and blanks") << "\t  6" << 6;
        QTest::newRow("trailing letters") << "7abc" << 7;
        QTest::newRow("trailing blank") << "8 " << 8;
        QTest::newRow("number stops at a blank") << "1 2" << 1;
        // 2.5 lies midway between 2 and 3 and goes to the even 2, while 3.5 goes to the even 4.
        // Plain rounding up would give 3 in the first row and pass the second.
        QTest::newRow("half rounds to even below") << "2.5" << 2;
        QTest::newRow("half rounds to even above") << "3.5" << 4;
        QTest::newRow("above half") << "2.51" << 3;
        QTest::newRow("below half") << "9.49" << 9;
        QTest::newRow("point without fraction") << "5." << 5;
        QTest::newRow("second point ends the number") << "4.4.9" << 4;
        // Reading stops at the "e", which leaves 1 and not 1000; a general floating-point parser
        // would fail here.
        QTest::newRow("no exponent") << "1e3" << 1;
        QTest::newRow("leading zeros") << "007" << 7;
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("rounds to largest") << "32767.4" << 32767;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks only") << "   " << 0;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("letters then digit") << "x5" << 0;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("zero point") << "0.0" << 0;
        QTest::newRow("point alone") << "." << 0;
        QTest::newRow("rounds to zero") << "0.4" << 0;
        QTest::newRow("half rounds to zero") << "0.5" << 0;
        QTest::newRow("fraction only rounds up") << ".6" << 1;
        QTest::newRow("negative is refused") << "-3" << 0;
        QTest::newRow("plus sign") << "+3" << 3;
        QTest::newRow("too large") << "32768" << 0;
        // The limit applies after rounding: 32767.4 becomes 32767 and passes, but 32767.5 goes to
        // the even 32768 and is refused.
        QTest::newRow("rounds too large") << "32767.5" << 0;
        // 400 digits exceed even the range of a double, which ends near 1.8 x 10^308, so the
        // reading must cope with overflow and still refuse.
        QTest::newRow("far too large") << QString(400, QLatin1Char('9')) << 0;
        QTest::newRow("vanishingly small")
            << QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1") << 0;
        QTest::newRow("digit of another script") << "\u0665" << 0;
    }
    void readsOneBox() {
        QFETCH(QString, text);
        QFETCH(int, value);
        // toStdString encodes as UTF-8, so the digit of another script arrives as two bytes,
        // neither of them '0' to '9'.
        const auto read = quorix::ReadBoxValue(text.toStdString());
        if (value == 0) {
            QVERIFY2(!read.has_value(), qPrintable(QString::number(read.value_or(0))));
        } else {
            // QVERIFY leaves the slot when it fails, so the value is not dereferenced unless there
            // is one.
            QVERIFY(read.has_value());
            QCOMPARE(int(*read), value);
        }
    }

    void checkShowsTheSearchAnswer_data() {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1 2 3 4") << QStringList{"1", "2", "3", "4"} << "(1x2)x(3x4)=24";
        // The same numbers in reverse order give another formula, so the order of the boxes must
        // reach the search unchanged.
        QTest::newRow("4 3 2 1") << QStringList{"4", "3", "2", "1"} << "((2+1)+3)x4=24";
        QTest::newRow("1 1 1 1") << QStringList{"1", "1", "1", "1"} << "No solution!";
        // "%" is division, and fractions must survive between steps: 8%3 is 2.667, 3 less that is
        // one third, and 8 divided by one third is 24. Whole-number division would miss it.
        QTest::newRow("3 3 8 8") << QStringList{"3", "3", "8", "8"} << "8%(3-(8%3))=24";
        QTest::newRow("blank then 5") << QStringList{"1", " 5", "5", "5"} << "(5-(1%5))x5=24";
        QTest::newRow("7abc") << QStringList{"2", "2", "5", "7abc"} << "2x5+(2x7)=24";
        QTest::newRow("2.5 is 2") << QStringList{"1", "2.5", "3", "4"} << "(1x2)x(3x4)=24";
        QTest::newRow("3.5 is 4") << QStringList{"1", "2", "3", "3.5"} << "(1x2)x(3x4)=24";
    }
    void checkShowsTheSearchAnswer() {
        QFETCH(QStringList, boxes);
        QFETCH(QString, shown);
        CheckWindow window;
        TypeAndCheck(window, boxes);
        QCOMPARE(Result(window), shown);
    }

    // Each row spoils one box and leaves three good ones. Between them the rows put the bad box in
    // all four positions.
    void refusedBoxLeavesTheLastResult_data() {
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("empty box") << QStringList{"1", "", "3", "4"};
        QTest::newRow("letters") << QStringList{"1", "2", "abc", "4"};
        QTest::newRow("zero") << QStringList{"0", "2", "3", "4"};
        QTest::newRow("rounds to zero") << QStringList{"1", "2", "3", "0.4"};
        QTest::newRow("negative") << QStringList{"1", "-3", "3", "4"};
        QTest::newRow("too large") << QStringList{"1", "2", "40000", "4"};
    }
    void refusedBoxLeavesTheLastResult() {
        QFETCH(QStringList, boxes);
        CheckWindow window;
        // A refused Check before any result leaves the panel empty...
        TypeAndCheck(window, boxes);
        QCOMPARE(Result(window), QString());
        // ...and after a result, leaves that result.
        TypeAndCheck(window, {"3", "3", "8", "8"});
        // A refused box must neither clear the panel nor write a message there, so the formula of
        // 3 3 8 8 has to outlast this click.
        TypeAndCheck(window, boxes);
        QCOMPARE(Result(window), QStringLiteral("8%(3-(8%3))=24"));
    }

    void valuesOutsideTheCardsArePassedOn() {
        CheckWindow window;
        TypeAndCheck(window, {"12", "12", "1", "1"});
        // (12+12)x1x1 is one way to 24. Just the ending is compared, so the test does not depend
        // on which formula the search finds first.
        QCOMPARE(Result(window).endsWith(QStringLiteral("=24")), true);
        // The largest accepted value in all four boxes: their product is about 1.15 x 10^18, far
        // beyond a 32-bit int.
        TypeAndCheck(window, {"32767", "32767", "32767", "32767"});
        QCOMPARE(Result(window), QStringLiteral("No solution!"));
    }

    void enterInABoxRunsCheck() {
        CheckWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (int i = 0; i < 4; ++i) {
            QTest::keyClicks(Box(window, i), QString::number(i + 1));
        }
        Box(window, 3)->setFocus();
        QTest::keyClick(Box(window, 3), Qt::Key_Return);
        QCOMPARE(Result(window), QStringLiteral("(1x2)x(3x4)=24"));
        // QDialog passes Return on to its default button; had that been one that closes the
        // window, it would show here.
        QVERIFY(window.isVisible());
    }

    void freshWindowIsEmpty() {
        {
            CheckWindow first;
            TypeAndCheck(first, {"1", "2", "3", "4"});
            QCOMPARE(Result(first), QStringLiteral("(1x2)x(3x4)=24"));
        }
        // The first window is already destroyed, so text or a result found here would have to come
        // from state shared between windows.
        CheckWindow second;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(Box(second, i)->text(), QString());
            QCOMPARE(Box(second, i)->property("index").toInt(), i);
        }
        QCOMPARE(Result(second), QString());
    }

    void screenReadersGetNamedBoxesAndTheResult() {
        CheckWindow window;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&window);
        QCOMPARE(accessible->role(), QAccessible::Dialog);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Check Special Set"));
        const QStringList names{"First number", "Second number", "Third number", "Fourth number"};
        for (int i = 0; i < 4; ++i) {
            QAccessibleInterface* box = QAccessible::queryAccessibleInterface(Box(window, i));
            QCOMPARE(box->role(), QAccessible::EditableText);
            QCOMPARE(box->text(QAccessible::Name), names[i]);
        }
        TypeAndCheck(window, {"3", "3", "8", "8"});
        QAccessibleInterface* result =
            QAccessible::queryAccessibleInterface(Find<QLabel>(window, QStringLiteral("MsgPanel")));
        // The name stays "Result" and the formula is the value, so a screen reader can say both
        // what the panel is and what it holds.
        QCOMPARE(result->text(QAccessible::Name), QStringLiteral("Result"));
        QCOMPARE(result->text(QAccessible::Value), QStringLiteral("8%(3-(8%3))=24"));
        QCOMPARE(result->textInterface()->text(0, -1), QStringLiteral("8%(3-(8%3))=24"));
    }

    void exitClosesTheWindow() {
        CheckWindow window;
        // exec() blocks until the dialog ends, so the click is queued first and runs inside the
        // dialog's own event loop. If the button did not end the dialog, exec() would not return.
        QTimer::singleShot(0, &window, [&window] {
            QTest::mouseClick(Find<QPushButton>(window, QStringLiteral("btOK")), Qt::LeftButton);
        });
        window.exec();
        QVERIFY(!window.isVisible());
    }

    void layoutCaptionsAndTabOrder() {
        CheckWindow window;
        QCOMPARE(window.objectName(), QStringLiteral("FormCheck"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Check Special Set"));
        QVERIFY(window.isModal());
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(window.size(), QSize(252, 181));
        // Equal minimum and maximum sizes are what keep the window from being resized.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(Find<QLabel>(window, QStringLiteral("Label1"))->text(),
                 QStringLiteral("Enter any four number between (1 to 10), then click Check "
                                "button to find a solution."));
        QCOMPARE(Find<QPushButton>(window, QStringLiteral("btCheck"))->text(),
                 QStringLiteral("&Check"));
        QCOMPARE(Find<QPushButton>(window, QStringLiteral("btOK"))->text(),
                 QStringLiteral("E&xit"));
        QCOMPARE(Box(window, 0)->geometry(), QRect(56, 48, 33, 25));
        QCOMPARE(Box(window, 1)->geometry(), QRect(152, 48, 33, 25));
        QCOMPARE(Box(window, 2)->geometry(), QRect(56, 80, 33, 25));
        QCOMPARE(Box(window, 3)->geometry(), QRect(152, 80, 33, 25));
        QVERIFY(window.font().bold());

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Tab moves the focus within the active window, and QApplication::focusWidget() is null
        // without one, so the window is shown and activated first.
        window.activateWindow();
        Box(window, 0)->setFocus();
        // The walk starts on cards0, so its name comes last: Tab on Exit has to wrap round to the
        // first box.
        const QStringList order{"cards1", "cards2", "cards3", "btCheck", "btOK", "cards0"};
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
    }
};

QTEST_MAIN(CheckWindowTest)
#include "check_window_test.moc"
