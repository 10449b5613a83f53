// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the About window: its text, its read-only box, its tooltips and what it opens.
#include "windows/about_window.h"
#include "qt/opener.h"
#include "base/paths.h"
#include "windows/tests/find.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <utility>
#include <vector>

using quorix::AboutWindow;
using quorix::windowtest::Find;

namespace {

// Every address a window asked to open, in order; nothing is launched.
struct Recorder {
    std::vector<QUrl> urls;
    bool opens = true; // whether the desktop would have had a program for the address
    // The returned function holds a pointer to this Recorder, so the Recorder must outlive the
    // window that keeps it. The tests declare the recorder before the window for this reason:
    // locals are destroyed in reverse order, the window first.
    quorix::UrlOpener Opener() {
        return [this](QWidget*, const QUrl& url) {
            // The address is noted before the answer is given, so an opening that fails, with
            // `opens` false, is still counted as asked for.
            urls.push_back(url);
            return opens;
        };
    }
};

// The box's text as Qt keeps it: each line end becomes one paragraph break.
QString Shown(const QString& assembled) {
    // replace() changes the string in place, so it works on a copy. A text ending
    // "calculation.\r\n\r\n" comes out ending "calculation.\n\n", which is what toPlainText()
    // gives for the same two paragraph breaks.
    QString text = assembled;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// Qt Test runs the private slots one by one. A slot whose name ends in _data fills the table of
// rows for the slot of the same name without that ending, which then runs once for each row and
// fetches its columns with QFETCH. The slots share no state: each that needs a window or a
// recorder builds its own.
class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void rulesTextIsAssembledExactly() {
        // The text is compared in its raw form, with its "\r\n" line ends and the two breaks at
        // its end. The other tests pass it through Shown() first, so a change of line ends in the
        // source text shows up here and not there.
        const QString expected = QString::fromUtf8(
            "The objective of the game is: \"To manimurate four numbers to 24.\" You can use "
            "the arithmetic operators: +,-,x,% and the two brackets. It is possible no "
            "solution, in this case just click the button will finish the calculation.\r\n\r\n");
        QCOMPARE(quorix::AboutRulesText(), expected);
    }

    void boxShowsTheRulesOnce() {
        AboutWindow about;
        auto* box = Find<QPlainTextEdit>(about, "MsgWindow");
        // The second pass shows the same window again after a hide. If showing it appended the
        // rules instead of setting them, the first pass would succeed and the second would find
        // the text twice.
        for (int showing = 0; showing < 2; ++showing) {
            about.show();
            QCOMPARE(box->toPlainText(), Shown(quorix::AboutRulesText()));
            about.hide();
        }
    }

    // The same window opened twice, and a new one after it: every opening fills the box
    // afresh and never adds to what it held.
    void openingTwiceShowsTheRulesOnce() {
        const auto openAndClose = [](AboutWindow& about) {
            // exec() does not return until the dialog closes, so the click on OK has to be queued
            // before it. A timer of zero fires once the dialog's own event loop runs, when the
            // window is already open.
            QTimer::singleShot(0, &about, [&about] {
                QTest::mouseClick(Find<QPushButton>(about, "Command1"), Qt::LeftButton);
            });
            // Accepted shows that OK ended the dialog; closing it by Escape would give Rejected.
            QCOMPARE(about.exec(), int(QDialog::Accepted));
            QCOMPARE(Find<QPlainTextEdit>(about, "MsgWindow")->toPlainText(),
                     Shown(quorix::AboutRulesText()));
        };
        AboutWindow about;
        openAndClose(about);
        openAndClose(about);
        AboutWindow next;
        openAndClose(next);
    }

    void playerCannotTypeButCanSelect() {
        AboutWindow about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        auto* box = Find<QPlainTextEdit>(about, "MsgWindow");
        QVERIFY(box->isReadOnly());
        box->setFocus();
        // Both kinds of editing are tried, adding text and deleting it, and the comparison after
        // them needs the box to be unchanged by either.
        QTest::keyClicks(box, QStringLiteral("typed"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->toPlainText(), Shown(quorix::AboutRulesText()));
        // Ctrl+A must still select in a read-only box. The first 12 characters are enough to prove
        // it: "The " is 4 and "objectiv" is 8. They also stop short of the line ends, which
        // selectedText() gives as Unicode paragraph separators and not as "\n".
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box->textCursor().selectedText().left(12), QStringLiteral("The objectiv"));
    }

    void captionsTooltipsAndLink() {
        AboutWindow about;
        QCOMPARE(about.objectName(), QStringLiteral("Form_About"));
        QCOMPARE(about.windowTitle(), QStringLiteral("About Quorix"));
        QVERIFY(about.isModal());
        QVERIFY(!about.windowIcon().isNull());
        QVERIFY(!Find<QLabel>(about, "Picture1")->pixmap().isNull());
        // The blank after the name is part of the caption, so the comparison fails if the text is
        // trimmed.
        QCOMPARE(Find<QLabel>(about, "Label1")->text(), QStringLiteral("Quorix "));
        QCOMPARE(Find<QLabel>(about, "Label1")->font().pointSizeF(), 12.0);
        QCOMPARE(Find<QLabel>(about, "Label1")->palette().color(QPalette::WindowText),
                 QColor(0, 0, 255));
        // QUORIX_VERSION is joined to the text before it by the preprocessor and compiler, so it
        // must be defined as a string literal, quotes included.
        QCOMPARE(Find<QLabel>(about, "Label2")->text(), QStringLiteral("Version " QUORIX_VERSION));
        QCOMPARE(Find<QPushButton>(about, "Command1")->text(), QStringLiteral("&OK"));
        QCOMPARE(Find<QPlainTextEdit>(about, "MsgWindow")->toolTip(),
                 QStringLiteral("Double click here for more details"));
        auto* link = Find<QLabel>(about, "Label3");
        QCOMPARE(link->toolTip(), QStringLiteral("Click here to visit author's home page"));
        QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        // The label holds the bare address and no HTML anchor; the pointing hand and the tooltip
        // checked above are what mark it as a link to the eye.
        QCOMPARE(link->text(), QString::fromUtf8(QUORIX_HOME_PAGE_ADDRESS));
        QCOMPARE(quorix::HomePageAddress(), QString::fromUtf8(QUORIX_HOME_PAGE_ADDRESS));
    }

    void fixedSizeFromTwips() {
        AboutWindow about;
        QCOMPARE(about.size(), QSize(379, 300));
        // Equal minimum and maximum sizes are what keep the player from resizing the window; the
        // size alone would hold only until the first drag.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
        // Left, top, width and height, in the coordinates of the box's parent. The right edge is
        // at 8 + 361 = 369 and the lower edge at 56 + 193 = 249.
        QCOMPARE(Find<QPlainTextEdit>(about, "MsgWindow")->geometry(), QRect(8, 56, 361, 193));
    }

    void clickOnLinkOpensTheHomePage() {
        Recorder recorder;
        // The recorder's function takes the place of the one that would start a browser, so the
        // click can be checked without a program being launched.
        AboutWindow about(nullptr, recorder.Opener());
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(Find<QLabel>(about, "Label3"), Qt::LeftButton);
        // The count comes first on purpose: a failed QCOMPARE returns from the slot, so urls[0] is
        // not read when the list is empty.
        QCOMPARE(recorder.urls.size(), std::size_t{1});
        QCOMPARE(recorder.urls[0], QUrl(QString::fromUtf8(QUORIX_HOME_PAGE_ADDRESS)));
    }

    void screenReadersGetNamesAndTheLink() {
        Recorder recorder;
        AboutWindow about(nullptr, recorder.Opener());
        about.show();
        // Qt keeps the interfaces that queryAccessibleInterface() returns and deletes them with
        // their widgets, so the test must not delete them.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&about);
        QCOMPARE(window->role(), QAccessible::Dialog);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("About Quorix"));
        QAccessibleInterface* rules =
            QAccessible::queryAccessibleInterface(Find<QPlainTextEdit>(about, "MsgWindow"));
        QCOMPARE(rules->text(QAccessible::Name), QStringLiteral("Rules of the game"));
        QCOMPARE(rules->text(QAccessible::Value), Shown(quorix::AboutRulesText()));
        QVERIFY(rules->state().readOnly);
        QCOMPARE(QAccessible::queryAccessibleInterface(Find<QLabel>(about, "Picture1"))
                     ->text(QAccessible::Name),
                 QStringLiteral("Quorix icon"));
        QAccessibleInterface* link =
            QAccessible::queryAccessibleInterface(Find<QLabel>(about, "Label3"));
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), QString::fromUtf8(QUORIX_HOME_PAGE_ADDRESS));
        QCOMPARE(link->text(QAccessible::Description),
                 QStringLiteral("Click here to visit author's home page"));
        // Pressing the link opens what a click opens.
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // No mouse click has been sent in this test, so the one address recorded can come only
        // from the accessible press action.
        QCOMPARE(recorder.urls.size(), std::size_t{1});
        QCOMPARE(recorder.urls[0], QUrl(QString::fromUtf8(QUORIX_HOME_PAGE_ADDRESS)));
    }

    void doubleClickOnRulesOpensTheReadme() {
        Recorder recorder;
        AboutWindow about(nullptr, recorder.Opener());
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // A text box receives its mouse events on its viewport, the inner widget that shows the
        // text. The double-click is therefore sent there, as a real one would arrive.
        QTest::mouseDClick(Find<QPlainTextEdit>(about, "MsgWindow")->viewport(), Qt::LeftButton);
        QCOMPARE(recorder.urls.size(), std::size_t{1});
        // toLocalFile() gives an empty string for an address that is not a file, so the scheme is
        // checked first and the path after it.
        QVERIFY(recorder.urls[0].isLocalFile());
        const auto expected = quorix::DataFolder() / "readme.txt";
        QCOMPARE(recorder.urls[0].toLocalFile(), QString::fromStdString(expected.string()));
    }

    // The keyboard's way to the readme: Enter, Return or Space on the rules box, which opens
    // it as a double-click does and leaves the window open.
    void pressKeysOnRulesOpenTheReadme_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        // Qt marks a key of the number pad with KeypadModifier. The box must let that modifier
        // through while it turns away Ctrl and Shift, so a plain test for "no modifiers" would
        // fail this row.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Shift+Space") << int(Qt::Key_Space) << int(Qt::ShiftModifier) << false;
        QTest::newRow("a letter") << int(Qt::Key_R) << int(Qt::NoModifier) << false;
    }
    void pressKeysOnRulesOpenTheReadme() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        Recorder recorder;
        AboutWindow about(nullptr, recorder.Opener());
        about.show();
        // Key tests wait for the window to be active, not just exposed, because the keyboard focus
        // set next takes effect only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&about));
        auto* box = Find<QPlainTextEdit>(about, "MsgWindow");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(recorder.urls.size(), opens ? std::size_t{1} : std::size_t{0});
        if (opens) {
            QCOMPARE(recorder.urls[0], quorix::ReadmeUrl(quorix::DataFolder()));
            QVERIFY(about.isVisible());
        }
        // This is checked for the refused keys too: Space and the letter would change the text if
        // the box took them as typing.
        QCOMPARE(box->toPlainText(), Shown(quorix::AboutRulesText()));
    }

    // A held Enter opens the readme once, not once for every repeat.
    void aHeldKeyOpensTheReadmeOnce() {
        Recorder recorder;
        AboutWindow about(nullptr, recorder.Opener());
        about.show();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        auto* box = Find<QPlainTextEdit>(about, "MsgWindow");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyPress(box, Qt::Key_Return);
        for (int repeat = 0; repeat < 3; ++repeat) {
            // The last argument marks the event as an auto-repeat, which is how a held key differs
            // from one pressed again. With the first press the box gets 1 + 3 = 4 key presses and
            // must open the readme for the first alone.
            QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", true);
            QApplication::sendEvent(box, &again);
        }
        // The release comes before the count, so an opening on key release would also be caught,
        // as a second address.
        QTest::keyRelease(box, Qt::Key_Return);
        QCOMPARE(recorder.urls.size(), std::size_t{1});
    }

    // Tab goes rules, link, OK, as they lie from top to bottom; Enter or Space on the focused
    // link follows it. A click on the link opens the page but does not take the focus.
    void theLinkTakesTheFocusAndEnterFollowsIt() {
        Recorder recorder;
        AboutWindow about(nullptr, recorder.Opener());
        about.show();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        auto* box = Find<QPlainTextEdit>(about, "MsgWindow");
        auto* link = Find<QLabel>(about, "Label3");
        auto* ok = Find<QPushButton>(about, "Command1");
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), link);
        QTest::keyClick(link, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
        // Backtab is what Shift+Tab sends. It checks that the order holds backwards too, and puts
        // the focus on the link for the two keys that follow.
        QTest::keyClick(ok, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), link);
        QTest::keyClick(link, Qt::Key_Return);
        QTest::keyClick(link, Qt::Key_Space);
        const QUrl home(QString::fromUtf8(QUORIX_HOME_PAGE_ADDRESS));
        // One address for Return and one for Space, in the order pressed. Comparing the whole list
        // also shows that neither key opened the page twice.
        QCOMPARE(recorder.urls, (std::vector<QUrl>{home, home}));
        QVERIFY(about.isVisible());
        QVERIFY(QAccessible::queryAccessibleInterface(link)->state().focusable);

        // The focus is put on OK first, so that a click that moved it to the link could be
        // noticed.
        ok->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), ok);
        // Two addresses came from the keys and the click adds the third.
        QCOMPARE(recorder.urls.size(), std::size_t{3});
    }

    // The focused link shows the style's focus frame; without the focus it looks as it did.
    void theFocusedLinkShowsAFrame() {
        AboutWindow about;
        about.show();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        // Styles draw the focus frame when this attribute says that the player is moving by
        // keyboard. Without it the two pictures could be alike although the link has the focus.
        about.setAttribute(Qt::WA_KeyboardFocusChange);
        auto* link = Find<QLabel>(about, "Label3");
        auto* ok = Find<QPushButton>(about, "Command1");
        ok->setFocus(Qt::TabFocusReason);
        const QImage unfocused = link->grab().toImage();
        link->setFocus(Qt::TabFocusReason);
        const QImage focused = link->grab().toImage();
        QVERIFY(focused != unfocused);
        ok->setFocus(Qt::TabFocusReason);
        // The third picture proves that the frame goes away again; the difference found above
        // would be there even if the frame stayed once drawn.
        QCOMPARE(link->grab().toImage(), unfocused);
    }

    void singleClickOnRulesOpensNothing() {
        Recorder recorder;
        AboutWindow about(nullptr, recorder.Opener());
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The click goes to the same viewport as in the double-click test, so the two tests differ
        // only in the number of clicks.
        QTest::mouseClick(Find<QPlainTextEdit>(about, "MsgWindow")->viewport(), Qt::LeftButton);
        QVERIFY(recorder.urls.empty());
    }

    void readmeUrlKeepsBlanksAndQuotes_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << QStringLiteral("/opt/quorix/bin");
        QTest::newRow("blanks") << QStringLiteral("/home/a player/My Games/Quorix");
        QTest::newRow("quotes") << QStringLiteral("/tmp/it's \"here\"; rm -rf ~");
        // In an address "%" begins an escape and "#" a fragment. A URL put together as plain text
        // would lose part of this folder, while one made from a file path keeps it.
        QTest::newRow("percent and hash") << QStringLiteral("/tmp/100% #1");
        QTest::newRow("non-ascii") << QStringLiteral("/tmp/J\u00fcrgen's Spiele");
    }
    void readmeUrlKeepsBlanksAndQuotes() {
        QFETCH(QString, folder);
        const QUrl url = quorix::ReadmeUrl(folder.toStdString());
        QVERIFY(url.isLocalFile());
        // The path is read back out of the URL and compared with the folder that went in, so the
        // test does not depend on how the URL encodes blanks, quotes or letters beyond ASCII.
        QCOMPARE(url.toLocalFile(), folder + QStringLiteral("/readme.txt"));
    }

    void onlyWebAddressesAreOpened_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://quorix.example.org/") << true;
        QTest::newRow("http with path") << QStringLiteral("http://example.com/a b?q=1") << true;
        // Blanks around an address are dropped and it is still opened, while the row above has a
        // blank inside the path, which stays.
        QTest::newRow("blanks around") << QStringLiteral("  https://example.com/  ") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no scheme") << QStringLiteral("quorix.example.org") << false;
        QTest::newRow("file") << QStringLiteral("file:///bin/sh") << false;
        QTest::newRow("other handler") << QStringLiteral("javascript:alert(1)") << false;
        // The scheme is an allowed one, yet there is no host to go to, so checking the scheme
        // alone would not be enough to turn this row away.
        QTest::newRow("no host") << QStringLiteral("https://") << false;
    }
    void onlyWebAddressesAreOpened() {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        Recorder recorder;
        quorix::OpenWebPage(nullptr, address, recorder.Opener());
        QCOMPARE(recorder.urls.size(), opened ? std::size_t{1} : std::size_t{0});
        if (opened) {
            QCOMPARE(recorder.urls[0], QUrl(address.trimmed()));
        }
    }
};

QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
