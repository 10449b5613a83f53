// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the main window and the modal boxes, read through Qt's own
// accessibility interfaces over the real window and table model. Run inside a11y_session.sh,
// where Qt's accessibility is switched on, so that the announcements are really sent.
#include "windows/about_window.h"
#include "windows/main_window.h"
#include "game/table.h"
#include "windows/check_window.h"
#include "windows/topten_window.h"
#include "windows/review_window.h"
#include "record/tests/support.h"
#include "qt/accessible.h"
#include "qt/announcer.h"
#include "qt/cardimage.h"
#include "qt/qtdialogs.h"
#include "base/tests/fakes.h"
#include "windows/tests/window_table.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <vector>

using namespace quorix;
using namespace quorix::windowtest;

namespace {

// Every accessibility event of a test, as a line: type, object and for a text change what was
// inserted.
std::vector<QString>* heard = nullptr;

// The update handler that the tests install: Qt calls it for each accessibility event in place of
// its own. It writes nothing while `heard` is null, and it passes over events that carry no
// object, since those have no name to note.
void Record(QAccessibleEvent* event) {
    if (heard == nullptr || event->object() == nullptr) {
        return;
    }
    QString line = QStringLiteral("%1 %2").arg(event->type()).arg(event->object()->objectName());
    // The cast relies on this check: a TextUpdated event is a QAccessibleTextUpdateEvent, while
    // the other types have no inserted text to ask for.
    if (event->type() == QAccessible::TextUpdated) {
        line +=
            QStringLiteral(" +") + static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
    }
    heard->push_back(line);
}

// Builds the line that Record() writes for a text change, so the two formats must be changed
// together. The inserted text is filled in last, so a "%1" inside it cannot be taken for a place
// to fill.
QString TextChange(const char* object, const QString& inserted) {
    return QStringLiteral("%1 %2 +%3").arg(QAccessible::TextUpdated).arg(object).arg(inserted);
}

// The same for a changed name. Such a line holds the type and the object but not the new name, so
// a test that needs the name must ask the interface for it.
QString NameChange(const char* object) {
    return QStringLiteral("%1 %2").arg(QAccessible::NameChanged).arg(object);
}

// The focusable controls of `window` that look, with the keyboard focus, as they look while
// some other control has it.
QStringList FocusNotShown(QWidget* window) {
    window->show();
    window->activateWindow();
    // The failure is returned as an entry of the list, so the caller, which expects an empty list,
    // fails with this text. QVERIFY cannot be used here, because it returns without a value.
    if (!QTest::qWaitForWindowActive(window)) {
        return {"window never became active"};
    }
    // As after a Tab: styles draw the focus for a player who moves by keyboard.
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    QList<QWidget*> controls;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // A control counts if Tab can reach it now. One with a focus proxy is left out because it
        // hands the focus on, and the proxy is looked at as a control of its own.
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible() &&
            control->isEnabled() && control->focusProxy() == nullptr) {
            controls << control;
        }
    }
    // How each control looks while each control has the focus.
    std::vector<std::vector<QImage>> looks(static_cast<std::size_t>(controls.size()));
    for (QWidget* focused : controls) {
        focused->setFocus(Qt::TabFocusReason);
        for (qsizetype i = 0; i < controls.size(); ++i) {
            // looks[i][j] is control i while control j has the focus, so looks[i][i] is the
            // control with its own focus. Every control is pictured at every step; for 5 controls
            // that makes 25 pictures.
            looks[static_cast<std::size_t>(i)].push_back(controls[i]->grab().toImage());
        }
    }
    QStringList unseen;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const auto& look = looks[static_cast<std::size_t>(i)];
        for (qsizetype j = 0; j < controls.size(); ++j) {
            // A control must look different from each of its pictures without the focus, not just
            // from one, since a control may also change when a particular neighbour has it. The
            // first match is enough to report it, hence the break. In a window with one control
            // there is nothing to compare and nothing is reported.
            if (j != i && look[static_cast<std::size_t>(j)] == look[static_cast<std::size_t>(i)]) {
                unseen << controls[i]->objectName() + " (as when " + controls[j]->objectName() +
                              " has the focus)";
                break;
            }
        }
    }
    return unseen;
}

// How many pixels thick the focus frame of `control` is: the longest run of pixels that differ
// between the control focused and not, across its left edge along the rows near its middle and
// across its top edge along the columns near its middle (a dashed frame has gaps).
int FocusFrameThickness(QWidget* control, QWidget* elsewhere) {
    // `elsewhere` must be another control that can take the focus; holding it is what gives the
    // plain picture. Both pictures are taken at the control's present size, so they can be
    // compared pixel by pixel.
    control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    elsewhere->setFocus(Qt::TabFocusReason);
    const QImage plain = control->grab().toImage();
    control->setFocus(Qt::TabFocusReason);
    const QImage focused = control->grab().toImage();
    // One scan serves both directions: `lines` counts the rows or columns to choose from, `length`
    // is the distance across the control, and the function passed in turns the pair into x and y.
    const auto across = [&](int lines, int length, auto pixelsDiffer) {
        int thickest = 0;
        // These are 21 lines around the middle, away from the corners. The control must be more
        // than 20 pixels high and wide, or a line would fall outside the picture.
        for (int line = lines / 2 - 10; line <= lines / 2 + 10; ++line) {
            int run = 0;
            // The scan stops halfway, so the frame on the far side is not reached.
            for (int at = 0; at < length / 2; ++at) {
                if (pixelsDiffer(line, at)) {
                    // Pixels that are alike before the frame are skipped, and the first such pixel
                    // after it ends the line. If the pixels at 3, 4 and 6 differ, the run is 2 and
                    // the one at 6 is not looked at. A line that meets a gap in a dashed frame
                    // leaves `thickest` as it was.
                    thickest = std::max(thickest, ++run);
                } else if (run > 0) {
                    break;
                }
            }
        }
        return thickest;
    };
    // The first scan takes rows and goes in from the left; the second takes columns and goes down
    // from the top. That is why the functions name their arguments in opposite order.
    return std::max(across(plain.height(), plain.width(),
                           [&](int y, int x) { return plain.pixel(x, y) != focused.pixel(x, y); }),
                    across(plain.width(), plain.height(), [&](int x, int y) {
                        return plain.pixel(x, y) != focused.pixel(x, y);
                    }));
}

// Compares whole lines, so an expected text change must give the complete inserted text; a part of
// it does not match.
bool Contains(const std::vector<QString>& lines, const QString& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

// Most of these tests go through a Table, which holds a main window of its own, so a hand dealt in
// one test is not seen by the next. Tests of announcements collect them through the shared pointer
// `heard` with Record() installed as the update handler, and must put both back, as the handler
// belongs to the whole program and the list to the test.
class AccessibleTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cardNames_data();
    void cardNames();
    void controlsReadAsWhatTheyAre_data();
    void controlsReadAsWhatTheyAre();
    void captionsStayOnScreen();
    void cardsFollowTheModel();
    void cardPressIsAClick();
    void labelsShowTheirTextAsValue();
    void statusBarHoldsItsTextAsItsItem();
    void changesAreAnnounced();
    void checkSpecialResultIsAnnounced();
    void aReadmeThatNothingOpensIsSaid_data();
    void aReadmeThatNothingOpensIsSaid();
    void focusIsVisible();
    void focusFrameGrowsWithTheTable();
    void menuCommandsReadAsWhatTheyAre();
    void reviewTableKeepsTheFocusAndNamesItsColumns();
    void messageBoxReadsAsAnAlert();
    void inputBoxReadsItsPrompt();
};

// Qt Test runs this slot first and runs none of the others if it fails. That is wanted here:
// without active accessibility no announcement is sent, and the tests that listen for one could
// not tell why.
void AccessibleTest::initTestCase() {
    // The platform switches accessibility on once it has reached the accessibility bus.
    QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bus", 20000);
}

// The pictures run rank by rank with four suits each, in the order clubs, diamonds, hearts,
// spades. So 23 = 5 x 4 + 3 is the sixth rank in spades, and 37 = 9 x 4 + 1 the tenth in diamonds.
// The faces end at 39 and the backs take 40 to 43, so the rows test both sides of that border.
void AccessibleTest::cardNames_data() {
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("name");
    QTest::newRow("ace of clubs") << 0 << "Ace of clubs";
    QTest::newRow("ace of hearts") << 2 << "Ace of hearts";
    QTest::newRow("six of spades") << 23 << "Six of spades";
    QTest::newRow("ten of diamonds") << 37 << "Ten of diamonds";
    QTest::newRow("last face") << 39 << "Ten of spades";
    QTest::newRow("first back") << 40 << "Face-down card";
    QTest::newRow("last back") << 43 << "Face-down card";
    QTest::newRow("used") << TableCard::kNoPicture << "Used card";
}

void AccessibleTest::cardNames() {
    QFETCH(int, picture);
    QFETCH(QString, name);
    QCOMPARE(CardAccessibleName(picture), name);
}

// The names are words where the captions are signs, since a reader may skip or misread a lone "+"
// or "(". The card's row expects a back because no hand has been dealt when it is read.
void AccessibleTest::controlsReadAsWhatTheyAre_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("+") << "MOperator0" << QAccessible::Button << "plus";
    QTest::newRow("-") << "MOperator1" << QAccessible::Button << "minus";
    QTest::newRow("x") << "MOperator2" << QAccessible::Button << "times";
    QTest::newRow("%") << "MOperator3" << QAccessible::Button << "divided by";
    QTest::newRow("(") << "MOperator4" << QAccessible::Button << "open bracket";
    QTest::newRow(")") << "MOperator5" << QAccessible::Button << "close bracket";
    QTest::newRow("Erase") << "ClearFormula" << QAccessible::Button << "Erase";
    QTest::newRow("Next") << "ActionCtrl0" << QAccessible::Button << "Next";
    QTest::newRow("card") << "Card0" << QAccessible::Button << "Face-down card";
    QTest::newRow("formula") << "UserFormula" << QAccessible::StaticText << "Formula";
    QTest::newRow("hand") << "handPanel" << QAccessible::StaticText << "Hand";
    QTest::newRow("bonus") << "ClockTick" << QAccessible::StaticText << "Bonus";
    QTest::newRow("score") << "TotalScore" << QAccessible::StaticText << "Score";
    QTest::newRow("status") << "StatusPanel" << QAccessible::StatusBar << "Status";
}

void AccessibleTest::controlsReadAsWhatTheyAre() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    Table table;
    QAccessibleInterface* accessible = table.Accessible(control);
    // An unknown name or a control without an interface ends the row here, before the pointer is
    // used.
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
}

// The counterpart of the names above: a button read as "plus" must still show "+". It would fail
// if the spoken name had been set by changing the button's text.
void AccessibleTest::captionsStayOnScreen() {
    Table table;
    const QStringList captions{"+", "-", "x", "%", "(", ")"};
    for (int i = 0; i < 6; ++i) {
        auto* button = qobject_cast<QPushButton*>(table.Find(QStringLiteral("MOperator%1").arg(i)));
        QCOMPARE(button->text(), captions[i]);
    }
}

void AccessibleTest::cardsFollowTheModel() {
    Table table;
    // Before the first hand a card is disabled and offers no action at all, so a reader has
    // nothing to press.
    QVERIFY(table.Accessible("Card0")->state().disabled);
    QVERIFY(table.Accessible("Card0")->actionInterface()->actionNames().isEmpty());
    table.DealHand(6);
    // Listed by suit in the order of the pictures, which is also the order in which this hand lies
    // on Card0 to Card3.
    const QStringList sixes{"Six of clubs", "Six of diamonds", "Six of hearts", "Six of spades"};
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* card = table.Accessible(QStringLiteral("Card%1").arg(i));
        QCOMPARE(card->text(QAccessible::Name), sixes[i]);
        QVERIFY(!card->state().disabled);
        QCOMPARE(card->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
    }
    // The Solver ends the hand: the faces stay, but no card can be used any more.
    qobject_cast<QPushButton*>(table.Find("ActionCtrl2"))->click();
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* card = table.Accessible(QStringLiteral("Card%1").arg(i));
        // The expected state is taken from the card on screen and not written down here. What is
        // tested is that the reader's view and the widget agree, card by card.
        const bool enabled =
            qobject_cast<CardImage*>(table.Find(QStringLiteral("Card%1").arg(i)))->isEnabled();
        QCOMPARE(card->state().disabled, !enabled);
        QCOMPARE(card->actionInterface()->actionNames().isEmpty(), !enabled);
    }
}

void AccessibleTest::cardPressIsAClick() {
    Table table;
    table.DealHand(6);
    QAccessibleInterface* card = table.Accessible("Card2");
    // The press goes through the accessible action and must have the full effect of a click: the
    // formula grows and the card turns into a used one, with its name and state changed at once.
    card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("6"));
    QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Used card"));
    QVERIFY(card->state().disabled);
    // A used card takes no press, as it takes no click.
    const QString status = table.Text("StatusPanel");
    card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("6"));
    // The status line is compared as well, so a press that left the formula alone but brought up a
    // message would fail.
    QCOMPARE(table.Text("StatusPanel"), status);
}

void AccessibleTest::labelsShowTheirTextAsValue() {
    Table table;
    table.DealHand(4);
    qobject_cast<CardImage*>(table.Find("Card0"))->Click();
    qobject_cast<QPushButton*>(table.Find("MOperator2"))->click();
    // The card and the times button have given "4x". The other texts are those of a hand just
    // dealt: the bonus has not begun to fall and nothing has been scored.
    const std::vector<std::pair<const char*, QString>> shown{
        {"UserFormula", "4x"}, {"handPanel", "4"}, {"ClockTick", "20000"}, {"TotalScore", "0"}};
    for (const auto& [control, text] : shown) {
        QAccessibleInterface* label = table.Accessible(control);
        QCOMPARE(label->text(QAccessible::Value), text);
        QAccessibleTextInterface* content = label->textInterface();
        QVERIFY2(content != nullptr, control);
        QCOMPARE(content->characterCount(), text.size());
        // An end of -1 stands for the end of the text, a rule of Qt's text interface that readers
        // use to fetch it whole.
        QCOMPARE(content->text(0, -1), text);
        // An end beyond the text must be cut back to its length. "20000" gives "0000" and "4x"
        // gives "x", while a text of one character gives an empty string and not an error.
        QCOMPARE(content->text(1, 99), text.mid(1));
    }
    QCOMPARE(table.Accessible("StatusPanel")->text(QAccessible::Value), table.Text("StatusPanel"));
}

// A screen reader's status-bar command, and its reading of a focused status bar, read the
// items inside the bar: the status line's text is its one item.
void AccessibleTest::statusBarHoldsItsTextAsItsItem() {
    Table table;
    QAccessibleInterface* bar = table.Accessible("StatusPanel");
    QCOMPARE(bar->childCount(), 1);
    QAccessibleInterface* item = bar->child(0);
    QVERIFY(item != nullptr);
    QCOMPARE(item->role(), QAccessible::StaticText);
    // Parent, child and index must agree in both directions. A reader walks the tree by these
    // calls and would lose its place if the item named another parent or the bar did not know its
    // own item.
    QCOMPARE(item->parent(), bar);
    QCOMPARE(bar->indexOfChild(item), 0);
    QVERIFY(!item->state().invisible);
    // Both rectangles are in screen coordinates, so they can be compared directly. The next check
    // needs this one: the item's centre must lie in the bar for childAt() to find it.
    QVERIFY(bar->rect().contains(item->rect()));
    QCOMPARE(bar->childAt(item->rect().center().x(), item->rect().center().y()), item);

    // The checks in this lambda return from the lambda when they fail, not from the test. The
    // failure is recorded all the same, and the steps after the call still run.
    const auto reads = [item](const QString& text) {
        QCOMPARE(item->text(QAccessible::Name), text);
        QAccessibleTextInterface* content = item->textInterface();
        QVERIFY(content != nullptr);
        QCOMPARE(content->text(0, -1), text);
        QCOMPARE(content->characterCount(), text.size());
    };
    reads(QStringLiteral("To start, select menu Game/New"));
    table.DealHand(3);
    // An operator cannot begin a formula, so this click brings up the message asking for a number,
    // which serves as a changed text for the item to follow.
    qobject_cast<QPushButton*>(table.Find("MOperator0"))->click();
    // The item follows the line, and is the same item throughout.
    QCOMPARE(bar->child(0), item);
    reads(QStringLiteral("Select a numeric number"));
    qobject_cast<QPushButton*>(table.Find("ClearFormula"))->click();
    // With the formula erased the line is empty. The item must then give an empty name and a count
    // of 0, and still be there to ask.
    reads(QString());
}

void AccessibleTest::changesAreAnnounced() {
    Table table;
    table.DealHand(3);
    std::vector<QString> events;
    // Listening begins after the deal, so the events of dealing are not in the list and cannot
    // stand in for those of the clicks.
    heard = &events;
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(Record);
    // These seven clicks spell 3+3+3+3. With the fourth card the formula is complete and is worked
    // out without a further click; 12 is not 24, which brings up the message checked below.
    for (const char* name :
         {"Card0", "MOperator0", "Card1", "MOperator0", "Card2", "MOperator0", "Card3"}) {
        QObject* control = table.Find(name);
        if (auto* card = qobject_cast<CardImage*>(control)) {
            card->Click();
        } else {
            qobject_cast<QPushButton*>(control)->click();
        }
    }
    QVERIFY(Contains(events, TextChange("UserFormula", "3")));
    // The result arrives as the whole new line and not just as the part added at its end, so the
    // reader can speak the formula together with its value.
    QVERIFY(Contains(events, TextChange("UserFormula", "3+3+3+3 = 12")));
    QVERIFY(Contains(events, TextChange("StatusPanel", "Wrong, try again!")));
    // A card that has been used changes its name to "Used card", and this event is what tells the
    // reader to ask for it again.
    QVERIFY(Contains(events, NameChange("Card0")));
    QVERIFY(Contains(events, NameChange("Card3")));

    // The bonus counts down in its label, and each new value is heard.
    QVERIFY(QMetaObject::invokeMethod(table.Find("Timer1"), "timeout"));
    QVERIFY(Contains(events, TextChange("ClockTick", "19900")));

    // Drawing the same state again says nothing new.
    events.clear();
    // Render() draws the whole table again, so a label that reported its text without comparing it
    // with the old one would be read aloud at every redraw.
    table.window->Render();
    QVERIFY2(events.empty(), qPrintable(events.front()));

    QAccessible::installUpdateHandler(previous);
    heard = nullptr;
}

void AccessibleTest::checkSpecialResultIsAnnounced() {
    CheckWindow window;
    window.show();
    std::vector<QString> events;
    heard = &events;
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(Record);
    for (int i = 0; i < 4; ++i) {
        window.findChild<QLineEdit*>(QStringLiteral("cards%1").arg(i))
            ->setText(QString::number(i + 1));
    }
    window.findChild<QPushButton*>(QStringLiteral("btCheck"))->click();
    // Listening ends before the check, because a failed QVERIFY returns at once and `heard` would
    // be left pointing at a list that no longer exists.
    QAccessible::installUpdateHandler(previous);
    heard = nullptr;
    // For 1, 2, 3 and 4 the window gives (1x2)x(3x4), that is 2 x 12 = 24, and the reader must be
    // told the full line.
    QVERIFY(Contains(events, TextChange("MsgPanel", "(1x2)x(3x4)=24")));
}

// Without a viewer for text files the rules box opens nothing and nothing on screen changes:
// a screen reader is told why, and where the file is; with a viewer, it is told nothing.
void AccessibleTest::aReadmeThatNothingOpensIsSaid_data() {
    QTest::addColumn<bool>("viewer");
    QTest::newRow("no viewer") << false;
    QTest::newRow("a viewer") << true;
}

void AccessibleTest::aReadmeThatNothingOpensIsSaid() {
    QFETCH(bool, viewer);
    std::vector<QUrl> asked;
    // Stands in for the desktop: it notes the address and answers whether a program took it.
    // `asked` is held by reference and so is declared before the window.
    AboutWindow about(nullptr, [&asked, viewer](QWidget*, const QUrl& url) {
        asked.push_back(url);
        return viewer;
    });
    about.show();
    QVERIFY(QTest::qWaitForWindowActive(&about));
    auto* box = about.findChild<QPlainTextEdit*>(QStringLiteral("MsgWindow"));
    box->setFocus(Qt::TabFocusReason);
    // The announcer is one instance shared by the whole program. It is emptied first, so that what
    // is pending after the key press was caused by that press.
    Announcer::Instance().Flush();
    QTest::keyClick(box, Qt::Key_Return);
    // Read before the second flush, which clears the announcement away so that it does not reach
    // the next row.
    const QString said = Announcer::Instance().Pending();
    Announcer::Instance().Flush();
    QCOMPARE(asked.size(), std::size_t{1});
    if (viewer) {
        QCOMPARE(said, QString());
    } else {
        QVERIFY2(said.startsWith(QStringLiteral("No program here opens text files.")),
                 qPrintable(said));
        // The path is compared with the separators of the platform, as a player would type it, and
        // taken from the address that was asked for.
        QVERIFY2(said.contains(QDir::toNativeSeparators(asked[0].toLocalFile())),
                 qPrintable(said));
    }
    QVERIFY(about.isVisible());
}

void AccessibleTest::focusIsVisible() {
    // A text box shows its focus by its caret: steady here, so that no picture catches it off.
    QApplication::setCursorFlashTime(0);
    Table table;
    table.Menu("START"); // every control enabled
    CheckWindow check;
    AboutWindow about;
    QTemporaryDir folder;
    // The list is kept in a temporary folder, so the test neither reads nor changes a player's own
    // file. The folder is declared before the window and so is removed after it has gone.
    TopTenWindow topTen(std::filesystem::path(folder.path().toStdString()) / "quorix.ini");
    for (QWidget* window :
         std::initializer_list<QWidget*>{table.window.get(), &check, &about, &topTen}) {
        const QStringList unseen = FocusNotShown(window);
        QVERIFY2(unseen.isEmpty(),
                 qPrintable(window->objectName() + ": no focus seen on " + unseen.join(", ")));
        // Hidden before the next one is shown, so that the windows do not compete for being the
        // active one, which FocusNotShown() waits for.
        window->hide();
    }
}

void AccessibleTest::menuCommandsReadAsWhatTheyAre() {
    Table table;
    QAccessibleInterface* options = table.Accessible("mnuOptions");
    QVERIFY(options != nullptr);
    QCOMPARE(options->role(), QAccessible::PopupMenu);
    // Each command of the menus by its action's name: how it is read, and its check mark.
    const struct {
        const char* menu;
        const char* action;
        QAccessible::Role role;
        const char* name;
    } commands[] = {
        {"mnuOptions", "mnuBackground", QAccessible::CheckBox, "Background music"},
        {"mnuOptions", "mnuSoundeffect", QAccessible::CheckBox, "Sound effects"},
        {"mnuOptions", "mnuTableSize", QAccessible::PopupMenu, "Table size"},
        {"mnuTableSize", "mnuTableSize100", QAccessible::CheckBox, "100 %"},
        {"mnuTableSize", "mnuTableSize150", QAccessible::CheckBox, "150 %"},
        {"GAME", "START", QAccessible::MenuItem, "New"},
        {"GAME", "MenuEXIT", QAccessible::MenuItem, "Exit"},
    };
    // The position in the menu's list of actions is used as the number of the accessible child, so
    // the two must run in step; the checks below fail if one of them leaves an entry out.
    for (const auto& command : commands) {
        auto* menu = table.Find<QMenu>(QString::fromLatin1(command.menu));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(menu);
        // For the submenu the name belongs to the QMenu. The action that stands for it in the
        // Options menu is its menuAction(), so it has to be fetched by way of the menu.
        QAction* action = QString::fromLatin1(command.action) == QLatin1String("mnuTableSize")
                              ? table.Find<QMenu>("mnuTableSize")->menuAction()
                              : table.Find<QAction>(QString::fromLatin1(command.action));
        const qsizetype at = menu->actions().indexOf(action);
        // indexOf() gives -1 for an action that is not in this menu; child() must not be asked for
        // that.
        QVERIFY2(at >= 0, command.action);
        QAccessibleInterface* item = list->child(static_cast<int>(at));
        QVERIFY2(item != nullptr, command.action);
        QCOMPARE(item->role(), command.role);
        QCOMPARE(item->text(QAccessible::Name), QString::fromLatin1(command.name));
        QCOMPARE(item->parent(), list);
        QCOMPARE(list->indexOfChild(item), static_cast<int>(at));
        // A command that can take a check mark says so, the mark there or not.
        QCOMPARE(bool(item->state().checkable), action->isCheckable());
        QCOMPARE(bool(item->state().checked), action->isChecked());
    }
    // The table starts at 100 %, which also makes sure that the loop has met both a checked and an
    // unchecked command.
    QCOMPARE(table.Find<QAction>("mnuTableSize100")->isChecked(), true);
    QCOMPARE(table.Find<QAction>("mnuTableSize150")->isChecked(), false);
    // The submenu hangs under its item, and its item under the Options menu.
    QAccessibleInterface* sizes = table.Accessible("mnuTableSize");
    QAccessibleInterface* opener = sizes->parent();
    QVERIFY(opener != nullptr);
    QCOMPARE(opener->role(), QAccessible::PopupMenu);
    QCOMPARE(opener->child(0), sizes);
    QCOMPARE(opener->parent(), options);
    // The Game menu hangs under its item in the menu bar.
    QAccessibleInterface* game = table.Accessible("GAME");
    QVERIFY(game->parent() != nullptr);
    QCOMPARE(game->parent()->text(QAccessible::Name), QStringLiteral("Game"));
    // Pressing a command does what choosing it does.
    QAccessibleInterface* sizesList = QAccessible::queryAccessibleInterface(
        table.Find<QMenu>("mnuTableSize"));
    // The second entry is the 150 % one; the next checks confirm it by the action's own name.
    QAccessibleInterface* size150 = sizesList->child(1);
    size150->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(table.Find<QAction>("mnuTableSize150")->isChecked());
    // The interface fetched before the press already tells the new state, so it reads the action
    // when asked and keeps no copy.
    QVERIFY(size150->state().checked);
    // Puts the table back to the size it had at the start.
    table.Menu("mnuTableSize100");
}

void AccessibleTest::focusFrameGrowsWithTheTable() {
    Table table;
    table.Menu("START");
    table.window->show();
    table.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(table.window.get()));
    // Two controls that can take the focus are needed, as each is where the focus goes while the
    // other is pictured without it.
    auto* button = table.Find<QWidget>("NoSolution");
    auto* card = table.Find<QWidget>("Card1");
    const int buttonAtOne = FocusFrameThickness(button, card);
    const int cardAtOne = FocusFrameThickness(card, button);
    // A frame must be there to begin with. With a thickness of 0 the test for twice the thickness
    // would hold without any frame: 0 >= 2 x 0.
    QVERIFY(buttonAtOne >= 1 && cardAtOne >= 1);
    for (const char* size : {"mnuTableSize150", "mnuTableSize200"}) {
        table.Menu(size);
        // At least one more pixel for the button's thin line; the card's frame doubles.
        QVERIFY2(FocusFrameThickness(button, card) > buttonAtOne, size);
        // Both larger sizes are measured against 100 %. If the card's frame is 2 pixels there, it
        // must be at least 4 at 150 % already, and at 200 % too.
        QVERIFY2(FocusFrameThickness(card, button) >= 2 * cardAtOne, size);
    }
    table.Menu("mnuTableSize100");
    // Going back must give the first measurements exactly, so a frame that kept growing with each
    // change of size would be found.
    QCOMPARE(FocusFrameThickness(button, card), buttonAtOne);
    QCOMPARE(FocusFrameThickness(card, button), cardAtOne);
    table.window->hide();
}

void AccessibleTest::reviewTableKeepsTheFocusAndNamesItsColumns() {
    GameRecord game = testing::GameOfEveryEnding();
    game.finished = true;
    FormReview review(game, false);
    review.show();
    review.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&review));
    auto* hands = review.findChild<QTableWidget*>(QStringLiteral("ReviewHands"));
    // The table of hands has the focus as soon as the window opens, without a Tab or a click.
    QCOMPARE(QApplication::focusWidget(), hands);
    std::vector<QString> events;
    heard = &events;
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(Record);
    // Every hand and every column: the solutions follow the hand without the focus.
    hands->setCurrentCell(0, 0);
    for (int row = 0; row < hands->rowCount(); ++row) {
        // Each pass goes one column to the right and one row down, so the walk runs diagonally
        // from the first cell. At the last column or row the key leaves the current cell where it
        // is along that direction.
        QTest::keyClick(hands, Qt::Key_Right);
        QTest::keyClick(hands, Qt::Key_Down);
    }
    // Listening stops before the Tab further down, which rightly moves the focus to the solutions
    // and would bring the very event that must not be heard here.
    QAccessible::installUpdateHandler(previous);
    heard = nullptr;
    QCOMPARE(QApplication::focusWidget(), hands);
    const QString listFocus = QStringLiteral("%1 ReviewSolutions").arg(QAccessible::Focus);
    QVERIFY2(!Contains(events, listFocus), "the solutions told of a focus they do not have");
    // This makes the check above mean something: the focus events of the table were heard, so the
    // missing ones of the solutions were not simply lost.
    QVERIFY(Contains(events, QStringLiteral("%1 ReviewHands").arg(QAccessible::Focus)));

    // Each cell is read with its column, the first as the hand it is, whatever it holds.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(hands);
    QAccessibleTableInterface* cells = table->tableInterface();
    QVERIFY(cells != nullptr);
    const QStringList headings{QStringLiteral("Cards"),   QStringLiteral("How it ended"),
                               QStringLiteral("Seconds"), QStringLiteral("Hints"),
                               QStringLiteral("Points"),  QStringLiteral("Difficulty"),
                               QStringLiteral("Solutions")};
    for (int row = 0; row < hands->rowCount(); ++row) {
        QCOMPARE(cells->cellAt(row, 0)->text(QAccessible::Name),
                 QStringLiteral("Hand %1").arg(row + 1));
        for (int column = 1; column < hands->columnCount(); ++column) {
            const QString name = cells->cellAt(row, column)->text(QAccessible::Name);
            // Column 0 is named by its hand, so the headings begin with column 1: column 5 takes
            // headings[4], "Points".
            const QString prefix = headings[column - 1] + QStringLiteral(": ");
            // The name must be longer than its heading, so a cell that shows nothing still has to
            // say something after the colon.
            QVERIFY2(name.startsWith(prefix) && name.size() > prefix.size(), qPrintable(name));
        }
    }
    // The loop checks the form of the names; this one cell checks that the right value stands
    // behind the heading.
    QCOMPARE(cells->cellAt(0, 5)->text(QAccessible::Name),
             QStringLiteral("Points: %1").arg(game.hands[0].points));

    // Tab reaches the solutions, read from their current line.
    QTest::keyClick(hands, Qt::Key_Tab);
    auto* list = review.findChild<QListWidget*>(QStringLiteral("ReviewSolutions"));
    QCOMPARE(QApplication::focusWidget(), list);
    // currentRow() is -1 when no line is current, and a reader would then have nothing to read on
    // arriving.
    QVERIFY(list->currentRow() >= 0);
}

void AccessibleTest::messageBoxReadsAsAnAlert() {
    QtDialogs dialogs;
    // Starts as a role that the box must not have, so the comparisons at the end fail if the
    // timer's function never gets to read the box.
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    QString value;
    // MessageBox() returns only when the box is closed, so the reading is queued beforehand and
    // runs inside the box's own event loop. Role and texts are copied out, as the interface goes
    // with the box.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        role = accessible->role();
        name = accessible->text(QAccessible::Name);
        value = accessible->text(QAccessible::Value);
        // Closing the box is what lets the MessageBox() call below return; without it the test
        // would stay there.
        box->close();
    });
    dialogs.MessageBox("Congratulation! You got 420");
    QCOMPARE(role, QAccessible::AlertMessage);
    // The window title is the name and the message is the value, so a reader can give both and
    // does not mix them up.
    QCOMPARE(name, QStringLiteral("Quorix"));
    QCOMPARE(value, QStringLiteral("Congratulation! You got 420"));
}

void AccessibleTest::inputBoxReadsItsPrompt() {
    QtDialogs dialogs;
    QAccessible::Role role = QAccessible::NoRole;
    QString title;
    QString field;
    QString fieldValue;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        QVERIFY(box != nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        role = accessible->role();
        title = accessible->text(QAccessible::Name);
        // The field is found by its role and not by its position, so the label and the buttons may
        // lie in any order around it.
        for (int i = 0; i < accessible->childCount(); ++i) {
            QAccessibleInterface* child = accessible->child(i);
            if (child->role() == QAccessible::EditableText) {
                field = child->text(QAccessible::Name);
                fieldValue = child->text(QAccessible::Value);
            }
        }
        box->close();
    });
    dialogs.InputBox("Enter your name", "Quorix", "Player");
    QCOMPARE(role, QAccessible::Dialog);
    QCOMPARE(title, QStringLiteral("Quorix"));
    // The prompt must be the name of the field itself. A reader that lands in the field speaks
    // that name, while a label merely standing next to it could go unread.
    QCOMPARE(field, QStringLiteral("Enter your name"));
    // The third argument of InputBox() is already in the field when the box opens.
    QCOMPARE(fieldValue, QStringLiteral("Player"));
}

QTEST_MAIN(AccessibleTest)
#include "accessible_test.moc"
