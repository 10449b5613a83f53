// SPDX-License-Identifier: GPL-3.0-or-later
// Window tests of Form_quorix: the real widgets, found by their control names, over the real
// table model with recording ports and a deck that is left unshuffled.
#include "windows/main_window.h"
#include "windows/about_window.h"
#include "game/table.h"
#include "qt/cardimage.h"
#include "base/tests/fakes.h"
#include "qt/qtdialogs.h"
#include "qt/twips.h"
#include "record/record_file.h"
#include "windows/statistics_window.h"
#include "windows/tests/window_table.h"
#include "game/daily.h"
#include "record/share.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QClipboard>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <map>
#include <memory>
#include <vector>

using namespace quorix;
using namespace quorix::windowtest;

// Plays the game through simulated clicks, keys and menu actions, then reads back the labels, the
// enabled states and the model behind the window. Tests of the window build their own Table, which
// holds the window, the model and the recorders for settings, music, dialogs and the like, so a
// test starts from a known state. DealHand(n) leads to hand n, where the four cards in these tests
// all have the value n, which makes the expected formulas predictable. A modal window keeps its
// caller waiting, so a test queues the code that looks at it and closes it before opening it.
Q_DECLARE_METATYPE(std::vector<quorix::SpeechPart>)

namespace {

// The eleven buttons that a game turns on together: the tests expect them all disabled before the
// first game and all enabled on a new hand. The cards are checked apart from them.
const QStringList kGameButtons{"MOperator0",  "MOperator1",  "MOperator2",   "MOperator3",
                               "MOperator4",  "MOperator5",  "ClearFormula", "NoSolution",
                               "ActionCtrl0", "ActionCtrl1", "ActionCtrl2"};

} // namespace

// Qt Test runs the private slots in the order declared here, not in the order of their definitions
// below. A test has to be declared here to be run at all.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void captionsAndToolTips_data();
    void captionsAndToolTips();
    void spokenTextPutsFormulasIntoWords_data();
    void spokenTextPutsFormulasIntoWords();
    void fonts();
    void fixedSize();
    void tabOrder();
    void outlines();
    void keyboardAlonePlaysTheTenthHand();
    void focusGoesToNextWhenAHandEnds();
    void statusLineHoldsTheFocusWhileNothingCanBeUsed();
    void startState();
    void newGameShowsFaces();
    void cardAndOperatorClicks();
    void usedCardTakesNoClick();
    void rightFormula();
    void wrongFormulaThenErase();
    void nextDealsTheFollowingHand();
    void noSolutionOnAces();
    void noSolutionWrongClaim();
    void hintAndSolver();
    void keysOnFocusedButtonCountOnce();
    void keysOnTheWindow();
    void accessKeyStillPressesButton();
    void timerTicksIntoBonus();
    void menus();
    void tableSizeScalesEverything();
    void storedSwitchesSetCheckMarks();
    void closeStoresSwitches();
    void dialogsHideMainWindow_data();
    void dialogsHideMainWindow();
    void betweenHandsTheGameIsStillInPlay();
    void theTableSizeScalesTheWindowsBesideIt();
    void reviewPlaysTheDealAgain();
    void dailyDealSaysItsDayAndCopiesItsResultOnceOver();
    void aPracticeHandListsItsSolutionsThenNextDealsAnother();
    void optionsOpensByAnAccessKeyOfItsOwn();
    void f1OpensTheRulesAsTheAboutWindowDoes();
};

void MainWindowTest::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // Twips / 15, edges rounded to the nearest pixel.
    QTest::newRow("UserFormula") << "UserFormula" << QRect(16, 8, 225, 25);
    QTest::newRow("handPanel") << "handPanel" << QRect(264, 8, 41, 25);
    QTest::newRow("MOperator0") << "MOperator0" << QRect(8, 40, 25, 25);
    // Operators stand 24 pixels apart but are 25 wide, so neighbours share an edge: 8 + 5 x 24 =
    // 128. Checking the first and the last pins the spacing of the row.
    QTest::newRow("MOperator5") << "MOperator5" << QRect(128, 40, 25, 25);
    QTest::newRow("ClearFormula") << "ClearFormula" << QRect(152, 40, 89, 25);
    QTest::newRow("NoSolution") << "NoSolution" << QRect(240, 40, 89, 25);
    QTest::newRow("Card0") << "Card0" << QRect(16, 112, 73, 98);
    // Cards are 80 pixels apart, 16 + 3 x 80 = 256, so a wrong step would show at the fourth card.
    QTest::newRow("Card3") << "Card3" << QRect(256, 112, 73, 98);
    QTest::newRow("Label1") << "Label1" << QRect(352, 12, 41, 17);
    QTest::newRow("ClockTick") << "ClockTick" << QRect(400, 8, 73, 25);
    QTest::newRow("Label2") << "Label2" << QRect(352, 43, 41, 17);
    QTest::newRow("TotalScore") << "TotalScore" << QRect(400, 40, 73, 25);
    QTest::newRow("ActionCtrl0") << "ActionCtrl0" << QRect(400, 88, 57, 25);
    QTest::newRow("ActionCtrl2") << "ActionCtrl2" << QRect(400, 168, 57, 25);
    QTest::newRow("StatusPanel") << "StatusPanel" << QRect(1, 216, 509, 28);
}

// Without a mouse and without typing (which the tenth hand ignores): the focus starts on the
// first card, a focused card or button is played by Space or Enter, the arrows move among the
// cards, and the focus goes on to what comes next.
void MainWindowTest::keyboardAlonePlaysTheTenthHand() {
    Table table;
    QWidget* window = table.window.get();
    // Asks the window for its focus widget and not the application, so the answer does not depend
    // on the window being active.
    const auto focused = [window] { return window->focusWidget()->objectName(); };
    const auto press = [window](Qt::Key key) { QTest::keyClick(window->focusWidget(), key); };
    table.Menu("START");
    // a deal puts the focus on the first card
    QCOMPARE(focused(), QStringLiteral("Card0"));
    // Nine presses of Next lead from hand 1 to hand 10. After each one the focus must be back on
    // the first card, though it was on Next a moment before.
    for (int hand = 1; hand < 10; ++hand) {
        table.Find<QWidget>("ActionCtrl0")->setFocus();
        press(Qt::Key_Space);
        QCOMPARE(focused(), QStringLiteral("Card0"));
    }
    QVERIFY(!table.model->NextEnabled());
    // Hand 10 holds four tens.
    press(Qt::Key_Space);
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("10"));
    // on to the next card
    QCOMPARE(focused(), QStringLiteral("Card1"));
    table.Find<QWidget>("MOperator0")->setFocus();
    press(Qt::Key_Space);
    table.Find<QWidget>("Card1")->setFocus();
    // Right goes from Card1 to Card2, the first Left goes back, and the second Left finds just the
    // used Card0 further on, so the focus stays on Card1.
    press(Qt::Key_Right);
    QCOMPARE(focused(), QStringLiteral("Card2"));
    press(Qt::Key_Left);
    press(Qt::Key_Left);
    // the used first card is passed over
    QCOMPARE(focused(), QStringLiteral("Card1"));
    press(Qt::Key_Return);
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("10+10"));
    table.Find<QWidget>("MOperator1")->setFocus();
    press(Qt::Key_Space);
    table.Find<QWidget>("Card2")->setFocus();
    // Key_Enter is the key of the number pad and Key_Return the main one; the hand uses both, so
    // both must play a card.
    press(Qt::Key_Enter);
    table.Find<QWidget>("MOperator3")->setFocus();
    press(Qt::Key_Space);
    // An operator leaves the focus where it is, unlike a card, which hands it on.
    QCOMPARE(focused(), QStringLiteral("MOperator3"));
    table.Find<QWidget>("Card3")->setFocus();
    press(Qt::Key_Space);
    // The fourth card completes the formula and it is worked out at once. Division goes first:
    // 10%10 is 1, and 10+10-1 is 19.
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("10+10-10%10 = 19"));
    QCOMPARE(table.Text("StatusPanel"), QStringLiteral("Wrong, try again!"));
    // after a wrong formula, Erase
    QCOMPARE(focused(), QStringLiteral("ClearFormula"));
    press(Qt::Key_Space);
    QCOMPARE(table.Text("UserFormula"), QString());
    table.Find<QWidget>("ActionCtrl2")->setFocus();
    press(Qt::Key_Space); // the Solver ends the game's last hand: nothing is left to use
    QVERIFY(!table.model->SolverEnabled());
    // Qt may leave no widget focused when controls are disabled. Either that or an enabled widget
    // is accepted, but not a disabled one that would swallow the keys.
    QVERIFY(window->focusWidget() == nullptr || window->focusWidget()->isEnabled());
}

void MainWindowTest::focusGoesToNextWhenAHandEnds() {
    Table table;
    QWidget* window = table.window.get();
    table.DealHand(4); // 4 4 4 4
    // Builds 4x4+4+4 = 24 by the keyboard alone, focusing each control and pressing Space.
    for (const char* control :
         {"Card0", "MOperator2", "Card1", "MOperator0", "Card2", "MOperator0", "Card3"}) {
        table.Find<QWidget>(control)->setFocus();
        QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    }
    QCOMPARE(table.Text("StatusPanel"), QStringLiteral("Right!"));
    // The right answer disables the card that had the focus, so the window has to move it to Next.
    // One more Space then deals hand 5.
    QCOMPARE(window->focusWidget()->objectName(), QStringLiteral("ActionCtrl0"));
    QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    QCOMPARE(table.model->State().handNumber, 5);
    QCOMPARE(window->focusWidget()->objectName(), QStringLiteral("Card0"));
}

// Before the first game and after the last hand no control can be used: the status line holds
// the focus then, and the focus goes there straight, not through the row of buttons going gray.
void MainWindowTest::statusLineHoldsTheFocusWhileNothingCanBeUsed() {
    Table table;
    QWidget* window = table.window.get();
    window->activateWindow();
    // focusChanged reports moves of the application's focus, which needs an active window, so the
    // path recorded below depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* status = table.Find<QWidget>("StatusPanel");
    QCOMPARE(window->focusWidget(), status);
    // The window may place the focus on the status line, but Tab must not stop there during play.
    QVERIFY(!(status->focusPolicy() & Qt::TabFocus));

    table.DealHand(10);
    QCOMPARE(window->focusWidget()->objectName(), QStringLiteral("Card0"));
    QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    table.Find<QWidget>("ActionCtrl2")->setFocus();
    QStringList focusPath;
    // The connection is kept so that it can be cut right after the key press; otherwise later
    // focus moves would go on being added to the list.
    const auto connection =
        connect(qApp, &QApplication::focusChanged, this, [&focusPath](QWidget*, QWidget* now) {
            focusPath << (now != nullptr ? now->objectName() : "none");
        });
    QTest::keyClick(window->focusWidget(), Qt::Key_Space); // the Solver ends the last hand
    disconnect(connection);
    QVERIFY(!table.model->SolverEnabled());
    // The whole path is compared, not just its end: a stop at Hint or Next while the buttons are
    // being disabled would add a name.
    QCOMPARE(focusPath, QStringList{"StatusPanel"});
    // Tab finds nothing else to go to.
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    QCOMPARE(window->focusWidget(), status);

    table.Menu("START");
    QCOMPARE(window->focusWidget()->objectName(), QStringLiteral("Card0"));
}

void MainWindowTest::outlines() {
    Table table;
    auto* area = table.Find<QWidget>("TableArea");
    // grab() paints the area into a pixmap of its own, so the colours do not depend on what covers
    // the window on the screen.
    const QImage shown = area->grab().toImage();
    const QColor line = area->palette().color(QPalette::WindowText);
    // Shape2 (0, 0, 345 x 217) and Shape1 (344, 0, 167 x 217) share the column x = 344.
    const QPoint onTheLines[] = {{0, 100},   {344, 100}, {510, 100}, {100, 0},
                                 {100, 216}, {400, 0},   {400, 216}};
    for (const QPoint& at : onTheLines) {
        // The image is in device pixels and the points are in logical ones: at a ratio of 2 the
        // point (344, 100) is read at (688, 200).
        QCOMPARE(shown.pixelColor(at * shown.devicePixelRatio()), line);
    }
    // One pixel inside the left edge the line colour must be gone, which holds the outline to a
    // width of one pixel.
    QVERIFY(shown.pixelColor(QPoint(1, 100) * shown.devicePixelRatio()) != line);
    QVERIFY2(table.window->findChildren<QFrame*>(QStringLiteral("Shape1")).isEmpty(),
             "nothing for a screen reader to stop at");
}

void MainWindowTest::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    Table table;
    // geometry() is relative to the parent widget, so the expected places count from there and not
    // from the corner of the window.
    QCOMPARE(table.Find<QWidget>(name)->geometry(), place);
}

// An empty tooltip in a row means that the button must have none. The "&" in a caption marks the
// access key and belongs to the compared text.
void MainWindowTest::captionsAndToolTips_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("+") << "MOperator0"
                       << "+"
                       << "";
    QTest::newRow("-") << "MOperator1"
                       << "-"
                       << "";
    QTest::newRow("x") << "MOperator2"
                       << "x"
                       << "";
    QTest::newRow("%") << "MOperator3"
                       << "%"
                       << "";
    QTest::newRow("(") << "MOperator4"
                       << "("
                       << "";
    QTest::newRow(")") << "MOperator5"
                       << ")"
                       << "";
    QTest::newRow("Erase") << "ClearFormula"
                           << "&Erase"
                           << "Clear out and re-enter";
    QTest::newRow("No Solution") << "NoSolution"
                                 << "&No Solution"
                                 << "Click here, if you think this set has no solution";
    QTest::newRow("Next") << "ActionCtrl0"
                          << "&Next"
                          << "Click to get next set of cards";
    QTest::newRow("Hint") << "ActionCtrl1"
                          << "&Hint"
                          << "What little hint? Click here";
    QTest::newRow("Solver") << "ActionCtrl2"
                            << "&Solver"
                            << "Let computer solve the puzzle for you";
}

void MainWindowTest::captionsAndToolTips() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    Table table;
    auto* button = table.Find<QPushButton>(name);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), toolTip);
    // What a screen reader says after the name each time the focus comes: a few words of its
    // own, not the tooltip written for the mouse.
    if (!toolTip.isEmpty()) {
        const QString description = button->accessibleDescription();
        QVERIFY(!description.isEmpty());
        // The tooltip of Next has 30 characters, so its description must have from 1 to 29.
        // Copying the tooltip into the description would fail.
        QVERIFY2(description.size() < toolTip.size(), qPrintable(description));
    }
}

// The table's speech as the window words it: formulas in words, the rest as the table says it,
// joined into sentences.
void MainWindowTest::spokenTextPutsFormulasIntoWords_data() {
    using Kind = SpeechPart::Kind;
    // A column of this type works because the vector was declared as a metatype at the top;
    // without that, addColumn and QFETCH would not compile for it.
    QTest::addColumn<std::vector<SpeechPart>>("parts");
    QTest::addColumn<QString>("spoken");
    // The full stop after "24" is added in joining, because the formula has no end mark of its
    // own; "Right!" has one and gets nothing more.
    QTest::newRow("a verdict") << std::vector<SpeechPart>{{Kind::FormulaText, "(7-3)x6 = 24"},
                                                          {Kind::Text, "Right!"},
                                                          {Kind::Text, "Hand over."}}
                               << "open bracket 7 minus 3 close bracket times 6 equals 24. Right! "
                                  "Hand over.";
    // "Hint:" ends in a colon, so no full stop comes between it and the formula, and the last part
    // gets none either.
    QTest::newRow("a hint") << std::vector<SpeechPart>{{Kind::Text, "Hint:"},
                                                       {Kind::FormulaText, "(("}}
                            << "Hint: open bracket open bracket";
    QTest::newRow("the formula asked for")
        << std::vector<SpeechPart>{{Kind::FormulaText, "(1+(2"}, {Kind::OpenBrackets, "", 2}}
        << "open bracket 1 plus open bracket 2. 2 brackets open";
    // An empty formula is put into words, because an empty string would leave the screen reader
    // silent.
    QTest::newRow("nothing entered yet") << std::vector<SpeechPart>{{Kind::FormulaText, ""}}
                                         << "No formula yet";
    // The third member carries a number: here the 7 that is spoken, in the row for open brackets
    // the count of 2.
    QTest::newRow("a card not left") << std::vector<SpeechPart>{{Kind::NoCardLeft, "", 7}}
                                     << "No 7 left";
    QTest::newRow("nothing") << std::vector<SpeechPart>{} << "";
}

void MainWindowTest::spokenTextPutsFormulasIntoWords() {
    QFETCH(std::vector<SpeechPart>, parts);
    QFETCH(QString, spoken);
    QCOMPARE(SpokenText(parts), spoken);
}

void MainWindowTest::fonts() {
    Table table;
    const std::vector<std::pair<QString, qreal>> sizes{
        {"UserFormula", 13.5}, {"handPanel", 13.5},    {"MOperator3", 13.5},
        {"StatusPanel", 13.5}, {"ClockTick", 12.0},    {"TotalScore", 12.0},
        {"Label1", 8.25},      {"ClearFormula", 8.25}, {"ActionCtrl1", 8.25}};
    for (const auto& [name, points] : sizes) {
        const QFont font = table.Find<QWidget>(name)->font();
        // Point sizes are floating-point numbers, so they are compared with a relative tolerance
        // and not bit for bit.
        QVERIFY2(qFuzzyCompare(font.pointSizeF(), points), qPrintable(name));
        QVERIFY2(font.bold(), qPrintable(name));
        QCOMPARE(font.families(), SansSerifBold().families());
        // The style hint tells Qt what kind of font to pick when none of the listed families is
        // installed.
        QCOMPARE(font.styleHint(), QFont::SansSerif);
    }
}

void MainWindowTest::fixedSize() {
    Table table;
    QCOMPARE(table.Find<QWidget>("TableArea")->size(), QSize(511, 247));
    MainWindow& window = *table.window;
    QCOMPARE(window.minimumSize(), window.maximumSize());
    const QSize before = window.size();
    // Qt holds a resize within the minimum and maximum sizes. As the two are equal, asking for 200
    // x 100 more must change nothing.
    window.resize(before + QSize(200, 100));
    QCOMPARE(window.size(), before);
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(window.windowTitle(), QStringLiteral("Quorix"));
    // The icon follows the first frame.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Retries for a while instead of looking once, since the icon may not be there yet when the
    // window is first exposed.
    QTRY_VERIFY(!window.windowIcon().isNull());
}

void MainWindowTest::tabOrder() {
    Table table;
    table.Menu("START"); // every button enabled, so Tab stops at each
    // Not quite the order on the screen: the closing bracket comes before the opening one, and No
    // Solution before Erase.
    const QStringList order{"MOperator0",  "MOperator1",  "MOperator2", "MOperator3",
                            "MOperator5",  "MOperator4",  "NoSolution", "ClearFormula",
                            "Card0",       "Card1",       "Card2",      "Card3",
                            "ActionCtrl0", "ActionCtrl1", "ActionCtrl2"};
    QWidget* widget = table.Find<QWidget>(order.front());
    for (qsizetype i = 1; i < order.size(); ++i) {
        // The focus chain also holds widgets that Tab passes over, so those without tab focus or
        // disabled are skipped. The chain is a ring and the widget the walk starts from qualifies
        // itself, so the loop ends even if the expected button is missing.
        do {
            widget = widget->nextInFocusChain();
        } while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isEnabled());
        QCOMPARE(widget->objectName(), order[i]);
    }
}

void MainWindowTest::startState() {
    Table table;
    for (int i = 0; i < 4; ++i) {
        auto* card = table.Find<CardImage>(QStringLiteral("Card%1").arg(i));
        QVERIFY(!card->isEnabled());
        QVERIFY(!card->Picture().isNull()); // the back
    }
    for (const QString& name : kGameButtons) {
        QVERIFY2(!table.Find<QPushButton>(name)->isEnabled(), qPrintable(name));
    }
    QCOMPARE(table.Text("StatusPanel"), QStringLiteral("To start, select menu Game/New"));
    for (const char* label : {"UserFormula", "handPanel", "ClockTick", "TotalScore"}) {
        QVERIFY2(table.Text(label).isEmpty(), label);
    }
    // The clock must stand still until a game starts, or the bonus would run down with no hand on
    // the table.
    QVERIFY(!table.Find<QTimer>("Timer1")->isActive());
}

void MainWindowTest::newGameShowsFaces() {
    Table table;
    // The back is taken before the deal, to prove below that the pictures changed and not merely
    // that there are some.
    const QImage back = table.Find<CardImage>("Card0")->Picture().toImage();
    table.Menu("START");
    for (int i = 0; i < 4; ++i) {
        auto* card = table.Find<CardImage>(QStringLiteral("Card%1").arg(i));
        QVERIFY(card->isEnabled());
        QVERIFY(!card->Picture().isNull());
        // Compared as images because QImage compares contents, which QPixmap has no operator for.
        QVERIFY(card->Picture().toImage() != back);
    }
    for (const QString& name : kGameButtons) {
        QVERIFY2(table.Find<QPushButton>(name)->isEnabled(), qPrintable(name));
    }
    QCOMPARE(table.Text("handPanel"), QStringLiteral("1"));
    QCOMPARE(table.Text("ClockTick"), QStringLiteral("20000"));
    QCOMPARE(table.Text("StatusPanel"), QStringLiteral("Enter fomula by click buttons"));
    QVERIFY(table.Find<QTimer>("Timer1")->isActive());
    QCOMPARE(table.Find<QTimer>("Timer1")->interval(), 500);
}

void MainWindowTest::cardAndOperatorClicks() {
    Table table;
    table.DealHand(2); // 2 2 2 2
    table.Click("Card1");
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("2"));
    // A used card is both disabled and left without a picture, so it can neither be clicked again
    // nor be taken for one still to play.
    QVERIFY(!table.Find<CardImage>("Card1")->isEnabled());
    QVERIFY(table.Find<CardImage>("Card1")->Picture().isNull());
    table.Click("MOperator2");
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("2x"));
    table.Click("MOperator4");
    table.Click("Card0");
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("2x(2"));
}

void MainWindowTest::usedCardTakesNoClick() {
    Table table;
    table.DealHand(2);
    // The status is kept because a refused entry would report itself there. The formula alone
    // would not show that the click had reached the model.
    const QString status = table.Text("StatusPanel");
    table.Click("Card0");
    table.Click("MOperator0");
    table.Click("Card0"); // disabled now: nothing may reach the model
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("2+"));
    QCOMPARE(table.Text("StatusPanel"), status);
}

void MainWindowTest::rightFormula() {
    Table table;
    table.DealHand(4);
    for (const char* name :
         {"Card0", "MOperator2", "Card1", "MOperator0", "Card2", "MOperator0", "Card3"}) {
        table.Click(name);
    }
    // The player clicks no equals sign: the fourth card completes the formula, and the window adds
    // " = 24" to it.
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("4x4+4+4 = 24"));
    QCOMPARE(table.Text("StatusPanel"), QStringLiteral("Right!"));
    // The clock stops with the right answer, so waiting before Next costs nothing.
    QVERIFY(!table.Find<QTimer>("Timer1")->isActive());
    QVERIFY(table.Text("TotalScore").toInt() > 0);
    for (const char* name : {"ActionCtrl1", "ActionCtrl2", "ClearFormula", "NoSolution"}) {
        QVERIFY2(!table.Find<QPushButton>(name)->isEnabled(), name);
    }
    // Next stays enabled although Hint, Solver, Erase and No Solution are not: it is the way on to
    // the following hand.
    QVERIFY(table.Find<QPushButton>("ActionCtrl0")->isEnabled());
}

void MainWindowTest::wrongFormulaThenErase() {
    Table table;
    table.DealHand(3);
    for (const char* name :
         {"Card0", "MOperator0", "Card1", "MOperator0", "Card2", "MOperator0", "Card3"}) {
        table.Click(name);
    }
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("3+3+3+3 = 12"));
    QCOMPARE(table.Text("StatusPanel"), QStringLiteral("Wrong, try again!"));
    // A wrong formula does not end the hand, so the bonus goes on falling while the player tries
    // again.
    QVERIFY(table.Find<QTimer>("Timer1")->isActive());

    // Erase takes back the whole entry: the formula, the verdict in the status line, and the four
    // used cards, which become playable and get their pictures again.
    table.Click("ClearFormula");
    QCOMPARE(table.Text("UserFormula"), QString());
    QCOMPARE(table.Text("StatusPanel"), QString());
    for (int i = 0; i < 4; ++i) {
        auto* card = table.Find<CardImage>(QStringLiteral("Card%1").arg(i));
        QVERIFY(card->isEnabled());
        QVERIFY(!card->Picture().isNull());
    }
}

void MainWindowTest::nextDealsTheFollowingHand() {
    Table table;
    table.DealHand(9);
    QCOMPARE(table.Text("handPanel"), QStringLiteral("9"));
    QVERIFY(table.Find<QPushButton>("ActionCtrl0")->isEnabled());
    table.Click("ActionCtrl0");
    QCOMPARE(table.Text("handPanel"), QStringLiteral("10"));
    // Hand 10 is the last, so Next goes gray as soon as it is dealt, before a card is played.
    QVERIFY(!table.Find<QPushButton>("ActionCtrl0")->isEnabled());
}

void MainWindowTest::noSolutionOnAces() {
    Table table;
    table.DealHand(1);
    table.Click("NoSolution");
    // Four aces reach 4 at the most, as in (1+1)x(1+1), so the claim is right. It takes the place
    // of the formula and ends the hand.
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("No solution!"));
    QCOMPARE(table.Text("StatusPanel"), QStringLiteral("Right!"));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(!table.Find<CardImage>(QStringLiteral("Card%1").arg(i))->isEnabled());
    }
}

void MainWindowTest::noSolutionWrongClaim() {
    Table table;
    table.DealHand(4);
    table.Click("NoSolution");
    // 4x4+4+4 solves this hand, so the claim is refused. The hand goes on, the button can be used
    // again, and nothing is written in place of the formula.
    QCOMPARE(table.Text("StatusPanel"), QStringLiteral("Wrong, try again!"));
    QVERIFY(table.Find<QPushButton>("NoSolution")->isEnabled());
    QCOMPARE(table.Text("UserFormula"), QString());
}

void MainWindowTest::hintAndSolver() {
    Table table;
    table.DealHand(4);
    table.Click("ActionCtrl1");
    const QString first = table.Text("UserFormula");
    QVERIFY(!first.isEmpty());
    table.Click("ActionCtrl2");
    const QString solved = table.Text("UserFormula");
    // The solver writes "=24" without blanks, while a formula entered by the player ends in " =
    // 24". Tests that look for either must keep them apart.
    QVERIFY2(solved.endsWith(QStringLiteral("=24")), qPrintable(solved));
    // The hint revealed the start of the solver's formula.
    QVERIFY2(solved.startsWith(first), qPrintable(first + " / " + solved));
    // With the answer on the table neither a hint nor a second solution makes sense, so both
    // buttons are off.
    QVERIFY(!table.Find<QPushButton>("ActionCtrl1")->isEnabled());
    QVERIFY(!table.Find<QPushButton>("ActionCtrl2")->isEnabled());
}

void MainWindowTest::keysOnFocusedButtonCountOnce() {
    Table table;
    table.DealHand(4);
    auto* minus = table.Find<QPushButton>("MOperator1");
    // A key on a focused button could be taken by the button and again by the window it is passed
    // up to. This sets up that case.
    minus->setFocus();
    const QString status = table.Text("StatusPanel");
    // A key counted twice would enter "4" and then be refused with a status message.
    QTest::keyClick(minus, '4');
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("4"));
    QCOMPARE(table.Text("StatusPanel"), status);
    QTest::keyClick(minus, '*'); // the model maps "*" to "x"
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("4x"));
    QCOMPARE(table.Text("StatusPanel"), status);
    // A character typed on the Solver button is entered as a card. If it pressed the button
    // instead, the solver's formula would stand here.
    QTest::keyClick(table.Find<QPushButton>("ActionCtrl2"), '4');
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("4x4"));
}

void MainWindowTest::keysOnTheWindow() {
    Table table;
    table.DealHand(3);
    // Sent to the window itself, not to a button, so this covers the other way in for typed keys.
    // "/" is taken as the division sign "%".
    QTest::keyClick(table.window.get(), '3');
    QTest::keyClick(table.window.get(), '/');
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("3%"));
}

void MainWindowTest::accessKeyStillPressesButton() {
    Table table;
    table.DealHand(4);
    table.window->activateWindow();
    // Shortcuts are matched for the active window, so the key would have no effect before this.
    QVERIFY(QTest::qWaitForWindowActive(table.window.get()));
    auto* hint = table.Find<QPushButton>("ActionCtrl1");
    // The focus is on Hint on purpose: a formula ending in "=24" then has to come from the
    // Solver's access key and not from the focused button.
    hint->setFocus();
    // Alt+S is the Solver's access key, not the typed letter "s". Sent through the window so
    // that it takes the platform's way through the shortcut map; the button then animates its
    // click, which lands a moment later.
    QTest::keyClick(table.window->windowHandle(), Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY2(table.Text("UserFormula").endsWith(QStringLiteral("=24")),
                 qPrintable(table.Text("UserFormula")));
}

void MainWindowTest::timerTicksIntoBonus() {
    Table table;
    table.Menu("START");
    auto* timer = table.Find<QTimer>("Timer1");
    // Fires the signal by name instead of waiting half a second for the real timer. One tick takes
    // 100 off the bonus: 20000 becomes 19900.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QCOMPARE(table.Text("ClockTick"), QStringLiteral("19900"));
}

void MainWindowTest::menus() {
    Table table;
    const auto* options = table.Find<QMenu>("mnuOptions");
    QStringList shown;
    // Hidden actions are left out, so the list is what the player sees. Check Special is hidden
    // too, yet it still exists and can be triggered.
    for (const QAction* action : options->actions()) {
        if (action->isVisible()) {
            shown << action->text();
        }
    }
    QCOMPARE(shown, (QStringList{"Background music", "Sound effects", "Table size"}));
    QVERIFY(!table.Find<QAction>("menuCHECK")->isVisible());
    QCOMPARE(table.Find<QAction>("menuCHECK")->text(), QStringLiteral("&Check Special"));
    QCOMPARE(table.Find<QMenu>("GAME")->title(), QStringLiteral("&Game"));
    QCOMPARE(table.Find<QMenu>("HELP")->title(), QStringLiteral("&Help"));
    QCOMPARE(table.Find<QAction>("START")->text(), QStringLiteral("&New"));
    QCOMPARE(table.Find<QAction>("TOPTEN")->text(), QStringLiteral("&Top Ten"));
    QCOMPARE(table.Find<QAction>("REVIEW")->text(), QStringLiteral("&Review"));
    QCOMPARE(table.Find<QAction>("STATISTICS")->text(), QStringLiteral("&Statistics"));
    QCOMPARE(table.Find<QAction>("MenuEXIT")->text(), QStringLiteral("E&xit"));
    QCOMPARE(table.Find<QAction>("ABOUT")->text(), QStringLiteral("&About"));

    auto* sound = table.Find<QAction>("mnuSoundeffect");
    auto* music = table.Find<QAction>("mnuBackground");
    QVERIFY(sound->isChecked());
    QVERIFY(music->isChecked());
    // The check mark and the music must agree at the start and after each switch: off stops the
    // music at once, on starts it again.
    QVERIFY(table.music.playing);
    sound->trigger();
    QVERIFY(!sound->isChecked());
    QVERIFY(!table.model->SoundEffectsOn());
    music->trigger();
    QVERIFY(!music->isChecked());
    QVERIFY(!table.music.playing);
    music->trigger();
    QVERIFY(music->isChecked());
    QVERIFY(table.music.playing);
}

void MainWindowTest::tableSizeScalesEverything() {
    // The stored size is given before the window is built, so this covers applying it at the
    // start. The menu further down covers changing it in a running game.
    Table table(std::map<std::string, std::string>{{"TableSize", "200"}});
    auto* window = table.window.get();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(table.Find<QAction>("mnuTableSize200")->isChecked());
    QVERIFY(!table.Find<QAction>("mnuTableSize100")->isChecked());
    const auto* area = table.Find<QWidget>("TableArea");
    const auto* card = table.Find<QWidget>("Card1");
    const auto* next = table.Find<QWidget>("ActionCtrl0");
    QCOMPARE(area->size(), QSize(1022, 494));
    QCOMPARE(card->geometry(), QRect(192, 224, 146, 196)); // twice 96, 112, 73 x 98
    // Fonts grow with the table: 8.25 points at 100 percent become 16.5 at 200.
    QCOMPARE(next->font().pointSizeF(), 16.5);

    table.Menu("START");
    const QPixmap& picture = static_cast<const CardImage*>(card)->Picture();
    // The card grows to 146 x 196 and its picture to 142 x 192, twice 71 x 96, which leaves a
    // margin of two pixels on each side instead of one.
    QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(142, 192));
    // Rendered at twice the pixels, not a small picture scaled up.
    QCOMPARE(picture.devicePixelRatio(), window->devicePixelRatioF());
    // The width in real pixels shows how much detail was drawn: 142 at a screen ratio of 1, 213 at
    // 1.5. A picture drawn small and stretched would have fewer.
    QCOMPARE(picture.width(), qRound(142 * window->devicePixelRatioF()));

    table.Menu("mnuTableSize100");
    QVERIFY(table.Find<QAction>("mnuTableSize100")->isChecked());
    QCOMPARE(area->size(), QSize(511, 247));
    // 1440, 1680, 1095 and 1470 twips divided by 15 give 96, 112, 73 and 98, so the return to 100
    // percent must be exact, with no error left from scaling up and down.
    QCOMPARE(card->geometry(), TwipsRect(1440, 1680, 1095, 1470));
    QCOMPARE(next->font().pointSizeF(), 8.25);
    QCOMPARE(static_cast<const CardImage*>(card)->Picture().deviceIndependentSize().toSize(),
             QSize(71, 96));
    // The size is stored when it is chosen, without waiting for the window to close.
    QCOMPARE(table.settings.values.at("TableSize"), std::string("100"));
    // The window keeps its fixed size at every table size.
    QCOMPARE(window->minimumSize(), window->maximumSize());
}

void MainWindowTest::storedSwitchesSetCheckMarks() {
    Table table({{"BackSong", "Off"}, {"SoundEffect", "Off"}});
    QVERIFY(!table.Find<QAction>("mnuBackground")->isChecked());
    QVERIFY(!table.Find<QAction>("mnuSoundeffect")->isChecked());
}

void MainWindowTest::closeStoresSwitches() {
    Table table;
    table.Menu("mnuSoundeffect");
    table.Menu("MenuEXIT");
    QVERIFY(!table.window->isVisible());
    // The switch that was changed and the one that was not are both stored, so the next start need
    // not guess either of them.
    QCOMPARE(table.settings.values["SoundEffect"], "Off");
    QCOMPARE(table.settings.values["BackSong"], "On");
}

void MainWindowTest::dialogsHideMainWindow_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Check Special") << "menuCHECK"
                                   << "FormCheck";
    QTest::newRow("About") << "ABOUT"
                           << "Form_About";
    QTest::newRow("Top Ten") << "TOPTEN"
                             << "FormScore";
    QTest::newRow("Review") << "REVIEW"
                            << "FormReview";
    QTest::newRow("Statistics") << "STATISTICS"
                                << "FormStatistics";
}

void MainWindowTest::dialogsHideMainWindow() {
    QFETCH(QString, action);
    QFETCH(QString, dialog);
    Table table;
    // A game is begun and one card used, so that the test can tell afterwards whether the entry
    // and the clock outlived the dialog.
    table.Menu("START");
    table.Click("Card0");
    // Starts as true, so the test also fails if the queued code below does not run.
    bool mainVisible = true;
    QString opened;
    // Menu() does not return until the dialog closes, so this runs in the dialog's event loop. The
    // references it captures stay valid because the test is still inside that call.
    QTimer::singleShot(0, [&] {
        mainVisible = table.window->isVisible();
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr) {
            opened = modal->objectName();
            modal->close();
        }
    });
    // Opens the dialog; the queued code notes its name and closes it. With no dialog the name
    // stays empty and the comparison fails.
    table.Menu(qPrintable(action));
    QVERIFY(!mainVisible);
    QCOMPARE(opened, dialog);
    QVERIFY(table.window->isVisible());
    // The keyboard comes back with the window, so typing goes on without a click. Offscreen
    // every shown window is active anyway; the run on an X server without a window manager
    // (window-keyboard-back) is the one that tells.
    QTRY_COMPARE(QApplication::activeWindow(), table.window.get());
    // The key carries on from the ace clicked before the dialog, so "1+" proves both that typing
    // works and that the formula was kept.
    QTest::keyClick(table.window.get(), '+');
    QCOMPARE(table.Text("UserFormula"), QStringLiteral("1+"));
    // The game is as it was left, and its clock still runs.
    QVERIFY(table.Find<QTimer>("Timer1")->isActive());
}

void MainWindowTest::theTableSizeScalesTheWindowsBesideIt() {
    struct Seen {
        qreal points = 0;
        QSize size;
    };
    const char* windows[] = {"REVIEW", "STATISTICS", "TOPTEN", "ABOUT"};
    // Each window's font and size, and the menus' fonts, at one table size.
    const auto look = [&](int percent) {
        std::map<std::string, Seen> seen;
        Table table;
        table.Menu(qPrintable(QStringLiteral("mnuTableSize%1").arg(percent)));
        // Starts a game, so that the windows are measured with a hand in play at both sizes.
        table.Menu("START");
        for (const char* action : windows) {
            // The action is captured by value, because the loop variable moves on; the map
            // outlives the dialog, so a reference to it will do.
            QTimer::singleShot(0, [&seen, action] {
                QWidget* modal = QApplication::activeModalWidget();
                QVERIFY(modal != nullptr);
                // A window laid out for its text may be held to the screen; what it asks for
                // is not.
                seen[action] = {modal->font().pointSizeF(),
                                modal->size().expandedTo(modal->sizeHint())};
                modal->close();
            });
            table.Menu(action);
        }
        // The boxes, whose size is the text's.
        QtDialogs boxes(table.window.get());
        // Must be called just before the box it is to measure: it queues a single look, and the
        // box then waits until that look closes it.
        const auto box = [&seen](const char* name) {
            QTimer::singleShot(0, [&seen, name] {
                QWidget* modal = QApplication::activeModalWidget();
                QVERIFY(modal != nullptr);
                seen[name] = {modal->font().pointSizeF(), {}};
                modal->close();
            });
        };
        box("message box");
        boxes.MessageBox("Congratulation! You got 140000");
        box("input box");
        boxes.InputBox("Deal number (1 to 2147483647):", "Quorix", "");
        box("Yes/No box");
        boxes.AskYesNo("Leave the game in play?");
        for (const char* menu : {"GAME", "mnuOptions", "mnuTableSize", "HELP"}) {
            // Menus get an empty size, which Qt counts as invalid, so their fonts alone are
            // compared below.
            seen[menu] = {table.Find<QMenu>(QString::fromLatin1(menu))->font().pointSizeF(), {}};
        }
        return seen;
    };
    const auto own = look(100);
    QCOMPARE(WindowScale(), 1.0);
    const auto doubled = look(200);
    for (const auto& [name, at100] : own) {
        // at() throws if a window seen at 100 percent was not seen at 200, so none can drop out of
        // the comparison unnoticed.
        const Seen& at200 = doubled.at(name);
        QVERIFY2(at100.points > 0, name.c_str());
        QVERIFY2(qFuzzyCompare(at200.points, 2 * at100.points), name.c_str());
        if (at100.size.isValid()) {
            // Scaled whole, or laid out anew for the larger text (the style's margins stay as
            // they are): nearly twice as large.
            QVERIFY2(at200.size.width() >= 1.6 * at100.size.width(), name.c_str());
            QVERIFY2(at200.size.height() >= 1.6 * at100.size.height(), name.c_str());
        }
    }
    // The window that scales them is gone; the next opens at the table's own size.
    QCOMPARE(WindowScale(), 1.0);
    // Built after both tables are gone, so a scale left behind by the last one would show up in
    // its font.
    QCOMPARE(FormStatistics(RecordPath()).font().pointSizeF(), own.at("STATISTICS").points);
}

void MainWindowTest::betweenHandsTheGameIsStillInPlay() {
    Table table;
    table.DealHand(3);
    table.Click("ActionCtrl2"); // the Solver ends the hand; Next is yet to come
    // The solved hand is over, but the game is not until its last hand is. Review and Statistics
    // must both report it as still in play.
    QVERIFY(table.model->GameInPlay());
    QStringList shown;
    // Queued before each menu action, since the action blocks: it reads one label of the window
    // that opens and closes that window again.
    const auto look = [&](const char* label) {
        QTimer::singleShot(0, [&, label] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal != nullptr);
            shown << modal->findChild<QLabel*>(QString::fromLatin1(label))->text();
            modal->close();
        });
    };
    look("ReviewSummary");
    table.Menu("REVIEW");
    look("GamesFinished");
    table.Menu("STATISTICS");
    // Checked before the texts are used: if one of the windows had not opened, the index below
    // would go past the end of the list.
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[0].contains(QLatin1String(": in play, ")), qPrintable(shown[0]));
    QVERIFY2(shown[1].endsWith(QLatin1String("1 in play")), qPrintable(shown[1]));
}

void MainWindowTest::reviewPlaysTheDealAgain() {
    Table table;
    // Set before the deal, because the game takes its deal number from here when it starts.
    table.random.nextDeal = 31337;
    table.DealHand(3);
    QCOMPARE(table.model->Game().deal, 31337);
    QVERIFY(!table.model->Game().chosenDeal);
    QString shown;
    bool keptOpen = false;
    // No keeps the game in play and the review open; Yes leaves the game for the deal.
    table.dialogs.yesNo = {false, true};
    QTimer::singleShot(0, [&] {
        QWidget* review = QApplication::activeModalWidget();
        QVERIFY(review != nullptr);
        shown = review->findChild<QLabel*>(QStringLiteral("ReviewSummary"))->text();
        auto* again = review->findChild<QPushButton*>(QStringLiteral("PlayDealAgain"));
        again->click();
        // Read between the two clicks: after No the review must still be open and the game still
        // on hand 3. Later the Yes would have changed both.
        keptOpen = review->isVisible() && table.model->HandNumber() == 3;
        again->click();
    });
    table.Menu("REVIEW");
    QVERIFY2(shown.startsWith(QStringLiteral("Deal 31337: in play")), qPrintable(shown));
    QVERIFY(keptOpen);
    QCOMPARE(table.dialogs.asked.size(), std::size_t{2});
    // The same deal from its first hand, chosen this time; the window is back with it.
    QVERIFY(table.window->isVisible());
    QCOMPARE(table.model->Game().deal, 31337);
    // The number alone cannot tell a replay from the first game; this flag was false above and is
    // true now that the player picked the deal.
    QVERIFY(table.model->Game().chosenDeal);
    QCOMPARE(table.Text("handPanel"), QStringLiteral("1"));
}

void MainWindowTest::dailyDealSaysItsDayAndCopiesItsResultOnceOver() {
    Table table;
    table.clock.today = {1970, 1, 1}; // a clock never set: the first daily day's deal
    auto* copy = table.Find<QAction>("COPYRESULT");
    QVERIFY(!copy->isEnabled());
    table.Menu("DAILYDEAL");
    // A date before the first daily day is moved up to 2000-01-01, so 1970 gives that day's deal
    // and the status line says so.
    QCOMPARE(table.model->Game().deal, DailyDeal({2000, 1, 1}));
    QCOMPARE(table.Text("StatusPanel"),
             QStringLiteral("The clock's date is before 2000-01-01: this is the daily deal of "
                            "2000-01-01."));
    QVERIFY(!copy->isEnabled()); // nothing to share while it is played
    // Goes through the model and not the buttons, to get to the end of the game quickly. Solved
    // hands score nothing, hence the 0 in the copied text.
    for (int hand = 1; hand <= kHands; ++hand) {
        table.model->Solve();
        table.model->Next();
    }
    QVERIFY(!table.model->GameInPlay());
    QVERIFY(copy->isEnabled());
    // Empties the clipboard first, so text left by something else cannot pass for the copied
    // result.
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QString::fromStdString(ShareText(table.model->Game())));
    // The shared text names the day whose deal was played, 2000-01-01, and not the clock's 1970.
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("Quorix daily 2000-01-01: 0\n")));
    // A game from New has no result to share.
    table.Menu("START");
    QVERIFY(!copy->isEnabled());
}

void MainWindowTest::aPracticeHandListsItsSolutionsThenNextDealsAnother() {
    Table table;
    table.DealHand(2); // a game in play is left for practice without a question
    table.Menu("PRACTICE2");
    QVERIFY(table.model->Practising());
    QVERIFY(table.dialogs.asked.empty());
    QCOMPARE(table.Text("ClockTick"), QString()); // nothing runs down: nothing is scored
    QCOMPARE(table.Text("TotalScore"), QString());
    // Noted before the hand ends, so that exactly one further deal can be shown to follow.
    const std::uint64_t deals = table.model->Deals();
    QString summary;
    QStringList lines;
    bool answered = false;
    // Looks again every 5 ms instead of once, because the solutions window need not be open at the
    // first turn of the event loop. The game window owns the timer and deletes it.
    auto* poll = new QTimer(table.window.get());
    poll->setInterval(5);
    connect(poll, &QTimer::timeout, [&] {
        auto* practice = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // Passes over other modal windows and the time when there is none; the timer then tries
        // again.
        if (practice == nullptr || practice->objectName() != QLatin1String("FormPractice")) {
            return;
        }
        // Stops before anything is clicked, so a later tick cannot press Next a second time and
        // deal two hands.
        poll->stop();
        summary = practice->findChild<QLabel*>(QStringLiteral("PracticeSummary"))->text();
        const auto* list = practice->findChild<QListWidget*>(QStringLiteral("PracticeSolutions"));
        for (int i = 0; i < list->count(); ++i) {
            lines << list->item(i)->text();
        }
        // Either control will do for the focus, but one of them must have it, so that the keyboard
        // works in the window without a click.
        QVERIFY(practice->findChild<QPushButton*>(QStringLiteral("PracticeNext"))->hasFocus() ||
                list->hasFocus());
        practice->findChild<QPushButton*>(QStringLiteral("PracticeNext"))->click();
        answered = true;
    });
    poll->start();
    table.Click("ActionCtrl2"); // the Solver ends the hand
    QTRY_VERIFY(answered);
    // Next in the solutions window must deal one hand, neither none nor two. The wait allows for
    // the deal to follow after the window closes.
    QTRY_COMPARE(table.model->Deals(), deals + 1);
    QVERIFY2(summary.startsWith(QStringLiteral("Practice hand ")), qPrintable(summary));
    QVERIFY2(summary.contains(QStringLiteral("(difficulty 2): shown by the Solver.")),
             qPrintable(summary));
    // Difficulty 2 has three or four whole-number solutions, the Solver's among them.
    QVERIFY2(lines.size() >= 3, qPrintable(lines.join(QLatin1Char('|'))));
    QCOMPARE(lines.filter(QStringLiteral("(shown by the Solver)")).size(), 1);
    QVERIFY(table.model->EntryEnabled());
    QVERIFY(table.model->Practising());
    // Practice is not scored, so no total may have reached the top ten.
    QVERIFY(table.topTen.totals.empty());
    // Game/New leaves practice without a question.
    table.Menu("START");
    QVERIFY(!table.model->Practising());
    QVERIFY(table.dialogs.asked.empty());
}

// This makes the program's main(), with a QApplication for the widgets. It may come before the
// last two tests because the class above already declares them.
QTEST_MAIN(MainWindowTest)
// The letter after "&" in `text`, lowered; none without one.
QChar AccessKey(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('&'));
    // "&Options" gives "o" and "E&xit" gives "x". A text without "&", or with it as the last
    // character, gives a null character, which matches no letter.
    return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toLower() : QChar();
}

void MainWindowTest::optionsOpensByAnAccessKeyOfItsOwn() {
    Table table;
    table.window->show();
    table.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(table.window.get()));
    auto* options = table.Find<QMenu>("mnuOptions");
    QCOMPARE(options->title(), QStringLiteral("&Options"));
    // No other menu of the bar and no button of the table answers to its letter.
    const QChar key = AccessKey(options->title());
    QStringList others;
    // The other two menus of the bar. Together with the button captions they make up the texts
    // that Alt and a letter could also reach.
    for (const QMenu* menu : {table.Find<QMenu>("GAME"), table.Find<QMenu>("HELP")}) {
        others << menu->title();
    }
    for (const QPushButton* button : table.window->findChildren<QPushButton*>()) {
        others << button->text();
    }
    for (const QString& other : others) {
        QVERIFY2(AccessKey(other) != key, qPrintable(other));
    }
    // Unequal letters are not enough, so the key itself is pressed and the menu must really open.
    QTest::keyClick(table.window.get(), Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(options->isVisible());
    // An open popup takes the keyboard, so it is closed, and seen to be closed, before the window
    // is hidden.
    QTest::keyClick(options, Qt::Key_Escape);
    QTRY_VERIFY(!options->isVisible());
    table.window->hide();
}

void MainWindowTest::f1OpensTheRulesAsTheAboutWindowDoes() {
    Table table;
    std::vector<QUrl> opened;
    // Records the address and returns true, as if it had been opened, so the test starts no
    // browser or viewer.
    const UrlOpener record = [&opened](QWidget*, const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    table.window->SetUrlOpener(record);
    table.window->show();
    table.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(table.window.get()));
    // Before a game, and with a card focused in one.
    QTest::keyClick(table.window.get(), Qt::Key_F1);
    table.Menu("START");
    // Sent to the focused widget, a card, to show that F1 gets through to the window from there
    // too.
    QTest::keyClick(table.window->focusWidget(), Qt::Key_F1);
    QCOMPARE(opened.size(), std::size_t{2});
    // Given the same recorder, so the About window's address is added to the list as the third
    // entry, after the two from F1.
    AboutWindow about(nullptr, record);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::keyClick(about.findChild<QWidget*>(QStringLiteral("MsgWindow")), Qt::Key_Return);
    QCOMPARE(opened.size(), std::size_t{3});
    QCOMPARE(opened[0], opened[2]);
    QCOMPARE(opened[1], opened[2]);
    // The rules must be a file on this machine, so reading them needs no network.
    QVERIFY(opened[0].isLocalFile());
    table.window->hide();
}

#include "main_window_test.moc"
