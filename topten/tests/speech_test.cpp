// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of what the top ten speaks: the place of a saved name, through the control the screen
// reader follows, with nothing changed on the screen.
#include "topten/speech.h"
#include "topten/tests/support.h"
#include "ui/tests/fakes.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace quorix;
using quorix::testing::Entry;
using quorix::testing::TempFolder;
using quorix::testing::WriteEntries;

namespace {

QString Description(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// A window with two buttons, the first focused; the first has a tooltip, which a screen reader
// reads as its description.
struct TwoButtons {
    TwoButtons() {
        window = std::make_unique<QWidget>();
        first = new QPushButton(QStringLiteral("One"), window.get());
        first->setToolTip(QStringLiteral("Tip"));
        second = new QPushButton(QStringLiteral("Two"), window.get());
        second->move(0, 40);
        window->show();
        QApplication::setActiveWindow(window.get());
        first->setFocus();
    }
    std::unique_ptr<QWidget> window;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
};

const QString kSaved = QStringLiteral("Saved in the top ten, place 3");

} // namespace

class TopTenSpeechTest : public QObject {
    Q_OBJECT

private slots:
    // Each stored name is spoken with the place it took; a cancelled name box says nothing.
    void theSavedPlaceIsSpokenWithItsNumber() {
        TempFolder folder;
        WriteEntries(folder.file(), {Entry("a", 500), Entry("b", 100)});
        fakes::FakeDialogs dialogs;
        fakes::FakeClock clock;
        dialogs.answers = {"Mid", "", "Low"};
        QStringList spoken;
        FileTopTen topTen(dialogs, clock, folder.file(),
                          SpokenSavedPlace([&spoken](const QString& text) { spoken << text; }));
        topTen.RecordGameScore(300);
        topTen.RecordGameScore(50);
        topTen.RecordGameScore(60);
        QCOMPARE(spoken,
                 (QStringList{"Saved in the top ten, place 2", "Saved in the top ten, place 4"}));
    }

    // The focused control carries the text as its description once the event loop has run
    // (the name box has closed by then), and gets its own back when the focus moves on.
    void theFocusedControlSpeaksTheTextUntilTheFocusMoves() {
        TwoButtons buttons;
        QVERIFY(QTest::qWaitForWindowActive(buttons.window.get()));
        SpeakToScreenReader(kSaved);
        QCOMPARE(Description(buttons.first), QStringLiteral("Tip"));
        QTRY_COMPARE(Description(buttons.first), kSaved);
        // Nothing shows it.
        QCOMPARE(buttons.first->text(), QStringLiteral("One"));
        QCOMPARE(buttons.first->toolTip(), QStringLiteral("Tip"));
        buttons.second->setFocus();
        QCOMPARE(Description(buttons.first), QStringLiteral("Tip"));
        QCOMPARE(Description(buttons.second), QString());
        // Spoken again through the control that has the focus now.
        SpeakToScreenReader(kSaved);
        QTRY_COMPARE(Description(buttons.second), kSaved);
        buttons.first->setFocus();
        QCOMPARE(Description(buttons.second), QString());
    }

    // Spoken while no window has the focus, the text waits for the control that gets it: here
    // the one that had it when the window was last active.
    void aTextWaitsForTheFocus() {
        TwoButtons buttons;
        QVERIFY(QTest::qWaitForWindowActive(buttons.window.get()));
        buttons.window->hide();
        QTRY_VERIFY(QApplication::focusWidget() == nullptr);
        SpeakToScreenReader(kSaved);
        QTest::qWait(20);
        QCOMPARE(Description(buttons.first), QStringLiteral("Tip"));
        buttons.window->show();
        QApplication::setActiveWindow(buttons.window.get());
        QTRY_COMPARE(Description(buttons.first), kSaved);
        QCOMPARE(Description(buttons.second), QString());
    }
};

QTEST_MAIN(TopTenSpeechTest)
#include "speech_test.moc"
