// SPDX-License-Identifier: GPL-3.0-or-later
// The Game review and Statistics windows: what they show of a game and of the record, what they
// hide, Play this deal again, Reset, the keyboard and the names a screen reader reads.
#include "record/record_file.h"
#include "windows/review_window.h"
#include "windows/statistics_window.h"
#include "record/tests/support.h"
#include "windows/totals_chart.h"
#include "solver/solutions.h"
#include "windows/tests/find.h"
#include "record/share.h"
#include "windows/share_result.h"
#include "qt/spoken.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <vector>

using namespace quorix;
using namespace quorix::windowtest;
using quorix::testing::FileText;
using quorix::testing::GameOfEveryEnding;
using quorix::testing::RecordFolder;
using quorix::testing::WriteText;

namespace {

// Columns as the tests use them: 0 hand number, 1 cards, 2 how it ended, 3 seconds, 4 hints, 5
// points, 6 difficulty, 7 solutions. Rows count from 0, so hand 1 is row 0. The item is used
// without a null check, so a cell shown empty must still have an item with an empty text.
QString Cell(const QWidget& review, int row, int column) {
    return Find<QTableWidget>(review, "ReviewHands")->item(row, column)->text();
}

// The solutions list follows the table's current row, so these are the lines of the hand selected
// at the moment of the call. Select the row first, then read; lines taken earlier are copies and
// do not change with a later selection.
QStringList Lines(const QWidget& review) {
    QStringList lines;
    const auto* list = Find<QListWidget>(review, "ReviewSolutions");
    for (int i = 0; i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

// Every text the review shows anywhere: its cells, its solutions and its labels.
QString EverythingShown(const QWidget& review) {
    // Collects the solutions of the selected hand alone, so select the hand in question before
    // calling. Tooltips and texts meant for a screen reader are not gathered, just what is drawn
    // as text.
    QStringList texts = Lines(review);
    const auto* table = Find<QTableWidget>(review, "ReviewHands");
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            texts << table->item(row, column)->text();
        }
    }
    // findChildren searches the whole tree below the window, so labels nested in inner panels are
    // found too and a new label is covered without a change here.
    for (const QLabel* label : review.findChildren<QLabel*>()) {
        texts << label->text();
    }
    return texts.join(QLatin1Char('\n'));
}

// Asks the accessibility interface instead of the widget's accessibleName property, which may be
// empty: for a button or a label Qt then falls back on the visible text, and that is what a reader
// would get.
QString AccessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// A hand of the given cards that ended as told.
HandRecord Hand(std::array<CardIndex, kPositions> cards, HandEnding ending,
                const char* formula = "", std::int64_t seconds = 0) {
    // Fields not set here keep the defaults of HandRecord; tests that need points, hints or wrong
    // claims set them afterwards. A card's face value is its index divided by 4, plus 1, and index
    // % 4 is its suit, 0 being clubs: {9, 10, 29, 30} gives 3 3 8 8.
    HandRecord hand;
    hand.cards = cards;
    hand.ending = ending;
    hand.formula = formula;
    hand.seconds = seconds;
    return hand;
}

// Hand 1 (1 2 3 4) solved as 2x3x4%1 in 9 s, hand 2 (3 3 8 8) on the table, the rest to come.
GameRecord GameInPlay() {
    // The total must agree with the points of the hands that are over: 70000 from hand 1 and
    // nothing yet from hand 2. Hands 3 onwards stay default records, which the windows take as not
    // played. Several tests copy this game and change a field or two, so a change here reaches
    // their expected texts.
    GameRecord game;
    game.deal = 4242;
    game.total = 70000;
    game.hands[0] = Hand({0, 4, 8, 12}, HandEnding::Solved, "2x3x4%1 = 24", 9);
    game.hands[0].points = 70000;
    game.hands[1] = Hand({9, 10, 29, 30}, HandEnding::InPlay);
    game.hands[1].hints = 1;
    return game;
}

// Runs `answer` on the next modal box the code under test opens, once it is there: a button
// pressed by its access key clicks a moment after the key.
void WhenABoxOpens(std::function<void(QWidget*)> answer) {
    // Call this before the action that opens the box. A modal box runs its own event loop inside
    // that action, so the caller gets no turn until the box is closed, while the timer still fires
    // within that loop. The timer has no parent and goes on polling until a box appears, so use it
    // where one is sure to open.
    auto* poll = new QTimer;
    poll->setInterval(5);
    // The callback is copied into the lambda because this function has returned by the time the
    // box opens. What the callback itself captures by reference must outlive the box; the tests
    // keep those variables in the test function and wait there for the answer.
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (QWidget* box = QApplication::activeModalWidget(); box != nullptr) {
            // Stopped before answering: the answer may process events while the box is still the
            // active modal widget, and another tick would then answer it twice. deleteLater, not
            // delete, because the timer is in the middle of emitting its own signal.
            poll->stop();
            poll->deleteLater();
            answer(box);
        }
    });
    poll->start();
}

// QVERIFY returns from the function it stands in, here this helper; the test that called it is
// marked as failed but runs on. The button must be one the box was built with, since button()
// gives null for any other.
void Press(QWidget* box, QMessageBox::StandardButton which) {
    auto* messageBox = qobject_cast<QMessageBox*>(box);
    QVERIFY(messageBox != nullptr);
    messageBox->button(which)->click();
}

} // namespace

// Qt Test runs the private slots one after another in the order declared, so a new test has to be
// declared here as well as defined. The tests share no members: they build their own windows, and
// those that need a record make a temporary folder for it, so none relies on what another left
// behind.
class RecordWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void theHandInPlayHidesItsSolutionsAndAnEndedHandShowsThem();
    void theSummaryTellsTheGameAsTheTableHasIt();
    void keepingTheGameInPlayKeepsTheReviewOpen();
    void statisticsCountTheHandsOfTheGameInPlay();
    void everyEndingIsTold();
    void withNoGameOnTheTableTheLastRecordedGameIsShown();
    void playThisDealAgainReplaysTheNumberShown();
    void theReviewWorksFromTheKeyboard();
    void statisticsShowTheRecordAndItsSkippedLines();
    void resetEmptiesTheRecordOnlyWhenConfirmed();
    void statisticsWorkFromTheKeyboard();
    void theChartShowsEveryGameOverARoundAxis();
    void theChartTellsTheGameOfABarPointedAtOrChosen();
    void statisticsShowTheDailyResultAndTheStreaks();
    void theReviewOfADailyGameSaysSo();
    void copyResultPutsTheSharedTextOnTheClipboard();
};

void RecordWindowsTest::theHandInPlayHidesItsSolutionsAndAnEndedHandShowsThem() {
    RecordFolder folder;
    // The second argument says whether the game is the one on the table. The wording and what is
    // hidden depend on it as well as on the endings stored in the game.
    FormReview review(GameInPlay(), true, folder.file());
    QCOMPARE(Find<QLabel>(review, "ReviewSummary")->text(),
             QStringLiteral("Deal 4242: in play, 70000 points so far"));

    // Hand 1 is over: everything, and its three solutions with the player's own marked.
    QCOMPARE(Cell(review, 0, 1), QStringLiteral("1 2 3 4"));
    // The record holds the formula with its " = 24"; the cell leaves that ending off.
    QCOMPARE(Cell(review, 0, 2), QStringLiteral("Solved: 2x3x4%1"));
    QCOMPARE(Cell(review, 0, 3), QStringLiteral("9"));
    QCOMPARE(Cell(review, 0, 5), QStringLiteral("70000"));
    QCOMPARE(Cell(review, 0, 6), QStringLiteral("2 of 5"));
    QCOMPARE(Cell(review, 0, 7), QStringLiteral("3"));
    // The window opens with hand 1 selected, which is why the lines read next are that hand's,
    // without a selection being made first.
    QCOMPARE(Find<QTableWidget>(review, "ReviewHands")->currentRow(), 0);
    const QStringList shown = Lines(review);
    QCOMPARE(shown.size(), 3);
    // The solver is asked directly, so the window's list is checked against the source of the
    // solutions. MatchSolution turns a formula into its place among these, which lets two
    // spellings of one solution compare as equal.
    const std::vector<Solution> solutions = Solutions(std::array{1, 2, 3, 4});
    int yours = 0;
    for (const QString& line : shown) {
        // A line is the formula, then a space, then any note such as "(yours)". The formula has no
        // spaces of its own, so cutting at the first space separates the two.
        const QString formula = line.section(QLatin1Char(' '), 0, 0);
        if (line.contains(QLatin1String("(yours)"))) {
            ++yours;
            // 2x3x4%1 and 1x2x3x4 are one solution: the listed one is the player's form.
            QCOMPARE(MatchSolution(formula.toStdString(), solutions),
                     MatchSolution("2x3x4%1", solutions));
        }
    }
    // One mark exactly: none would mean the player's form was not recognised, and two would mean
    // one solution is listed twice. The comparison inside the loop would not notice a missing
    // mark, as it would then never run.
    QCOMPARE(yours, 1);
    // The player's own solution is where the keyboard starts, and no line is highlighted as if
    // the player had chosen it.
    const auto* list = Find<QListWidget>(review, "ReviewSolutions");
    // The current item and the selected item are separate things in Qt: the first is where the
    // arrow keys start, the second is what is highlighted. The list must have the one without the
    // other.
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(list->currentItem()->text().contains(QLatin1String("(yours)")));
    // A screen reader reads each solution in words, which no punctuation level drops, with
    // what the line notes after it.
    for (int i = 0; i < list->count(); ++i) {
        const QString line = list->item(i)->text();
        const QString read = list->item(i)->data(Qt::AccessibleTextRole).toString();
        QVERIFY2(read.startsWith(quorix::SpokenFormula(line.section(QLatin1Char(' '), 0, 0))),
                 qPrintable(read));
        // The pattern refuses the letter x, since it is the times sign in a formula. The words
        // read out for these solutions must therefore not contain that letter anywhere.
        QVERIFY2(!read.contains(QRegularExpression(QStringLiteral("[-+x%()=]"))),
                 qPrintable(read));
        // The note is checked in both directions: the marked line has to end in ", yours" and the
        // other lines must not.
        QCOMPARE(read.endsWith(QLatin1String(", yours")), line.endsWith(QLatin1String("(yours)")));
    }

    // Hand 2 is on the table: its cards and hints, nothing that helps.
    Find<QTableWidget>(review, "ReviewHands")->setCurrentCell(1, 0);
    QCOMPARE(Cell(review, 1, 1), QStringLiteral("3 3 8 8"));
    QCOMPARE(Cell(review, 1, 2), QStringLiteral("In play"));
    QCOMPARE(Cell(review, 1, 4), QStringLiteral("1"));
    auto* hands = Find<QTableWidget>(review, "ReviewHands");
    // Each cell is read with its column, an empty one as empty, never as the heading alone.
    const struct {
        int column;
        const char* shown;
        const char* read;
    } cells[] = {{0, "2", "Hand 2"},          {2, "In play", "How it ended: In play"},
                 {3, "", "Seconds: empty"},   {4, "1", "Hints: 1"},
                 {5, "", "Points: empty"},    {6, "", "Difficulty: empty"},
                 {7, "", "Solutions: empty"}};
    for (const auto& cell : cells) {
        // What is drawn and what is read are stored apart: an empty cell draws nothing, yet its
        // accessible text must say "empty" after the column's name. Column 0 is read without a
        // colon, as "Hand 2".
        QCOMPARE(Cell(review, 1, cell.column), QString::fromLatin1(cell.shown));
        QCOMPARE(hands->item(1, cell.column)->data(Qt::AccessibleTextRole).toString(),
                 QString::fromLatin1(cell.read));
    }
    QCOMPARE(Lines(review), QStringList{QStringLiteral(
                                "This hand is on the table: its solutions are shown once it "
                                "has ended.")});
    // 3 3 8 8 has a single solution, so searching for that one formula covers the hand. at(0)
    // throws if the solver finds none, which fails the test instead of letting an empty search
    // pass unnoticed.
    const std::string only = Solutions(std::array{3, 3, 8, 8}).at(0).formula;
    QVERIFY2(!EverythingShown(review).contains(QString::fromStdString(only)),
             "the solution of the hand on the table shows nowhere");

    // Hands to come: not even their cards.
    Find<QTableWidget>(review, "ReviewHands")->setCurrentCell(2, 0);
    QCOMPARE(Cell(review, 2, 1), QString());
    QCOMPARE(Cell(review, 2, 2), QStringLiteral("Not yet played"));
    QCOMPARE(Lines(review), QStringList{QStringLiteral("This hand has not been dealt.")});
}

void RecordWindowsTest::theSummaryTellsTheGameAsTheTableHasIt() {
    RecordFolder folder;
    // Built with the same locale and short format as the window uses, so that the expected texts
    // hold on a machine with any regional settings.
    const QString date = QLocale().toString(QDate(2026, 12, 30), QLocale::ShortFormat);
    // Between two hands no hand is on the table, yet the game is in play.
    GameRecord afterSolver = GameInPlay();
    // Hand 1 is over and hand 2 is put back to a default record, so no hand has the ending InPlay.
    // The window then has just the inPlay argument to tell this from a game that was left. The
    // total goes to 0 together with the hand's points, as the summary prints the total.
    afterSolver.hands[0].ending = HandEnding::SolverShown;
    afterSolver.hands[0].points = 0;
    afterSolver.total = 0;
    afterSolver.hands[1] = HandRecord{};
    GameRecord afterFormula = GameInPlay();
    afterFormula.chosenDeal = true;
    afterFormula.hands[1] = Hand({9, 10, 29, 30}, HandEnding::Passed, "", 4);
    // The hands after the first are all passed without points, so the total stays at the 70000 of
    // hand 1. The finished flag, not the endings, separates this case from a game left unfinished.
    GameRecord finished = GameInPlay();
    for (std::size_t i = 1; i < kHands; ++i) {
        finished.hands[i] = Hand({9, 10, 29, 30}, HandEnding::Passed);
    }
    finished.finished = true;
    finished.date = {2026, 12, 30};
    // Differs from the game in play by the ending of hand 2 and a date, with finished still false:
    // the summary must then say "left unfinished on" that date.
    GameRecord left = GameInPlay();
    left.hands[1].ending = HandEnding::Abandoned;
    left.date = {2026, 12, 30};
    // The third hand is checked along with the summary because its record is the same in most
    // cases, NotPlayed, while the words differ: "Not yet played" for a game in play, "Not played:
    // the game was left" for one that is over.
    const struct {
        const char* name;
        GameRecord game;
        bool inPlay;
        QString summary;
        QString thirdHand;
    } cases[] = {
        {"after the Solver", afterSolver, true,
         QStringLiteral("Deal 4242: in play, 0 points so far"), QStringLiteral("Not yet played")},
        {"after the player's formula, hand 2 passed", afterFormula, true,
         QStringLiteral("Deal 4242 (a number you chose): in play, 70000 points so far"),
         QStringLiteral("Not yet played")},
        {"in a hand", GameInPlay(), true, QStringLiteral("Deal 4242: in play, 70000 points so far"),
         QStringLiteral("Not yet played")},
        {"finished", finished, false,
         QStringLiteral("Deal 4242: finished on %1 with 70000 points").arg(date),
         QStringLiteral("Passed with Next")},
        {"left", left, false,
         QStringLiteral("Deal 4242: left unfinished on %1 with 70000 points").arg(date),
         QStringLiteral("Not played: the game was left")},
    };
    for (const auto& c : cases) {
        FormReview review(c.game, c.inPlay, folder.file());
        const auto* summary = Find<QLabel>(review, "ReviewSummary");
        // QVERIFY2 in place of QCOMPARE, so that a failure names the case and shows the text
        // found; the line number alone would be the same for all cases of the loop.
        QVERIFY2(summary->text() == c.summary,
                 qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + summary->text()));
        QVERIFY2(Cell(review, 2, 2) == c.thirdHand, c.name);
        // What "a number you chose" means is there to be read.
        QCOMPARE(summary->toolTip().contains(QLatin1String("Deal number")), c.game.chosenDeal);
        // The finished game is passed over here: its third hand was passed, so it has solutions to
        // list instead of the one line of explanation.
        if (c.game.hands[2].ending == HandEnding::NotPlayed) {
            // A hand not dealt yet, or never to be dealt since the game was left.
            Find<QTableWidget>(review, "ReviewHands")->setCurrentCell(2, 0);
            QCOMPARE(Lines(review).size(), 1);
            // Both sides are true or false together: the word "left" has to be there for a game
            // that was left and must be absent while the game can still reach the hand.
            QVERIFY2(Lines(review)[0].contains(QLatin1String("left")) == !c.inPlay, c.name);
        }
    }
}

void RecordWindowsTest::keepingTheGameInPlayKeepsTheReviewOpen() {
    RecordFolder folder;
    FormReview review(GameInPlay(), true, folder.file());
    std::vector<std::int32_t> asked;
    bool start = false;
    // The callback answers whether the deal was started. It captures start by reference, so
    // changing that variable between two clicks changes the answer without setting a new callback:
    // false keeps the window open, true closes it as accepted.
    review.SetReplay([&](std::int32_t deal) {
        asked.push_back(deal);
        return start;
    });
    review.show();
    auto* again = Find<QPushButton>(review, "PlayDealAgain");
    QTest::mouseClick(again, Qt::LeftButton);
    QCOMPARE(asked, std::vector<std::int32_t>{4242});
    QVERIFY2(review.isVisible(), "the player kept the game: the review stays");
    start = true;
    QTest::mouseClick(again, Qt::LeftButton);
    // The button has to work again after a refusal; a second request reaching the callback shows
    // that it was not disabled or disconnected by the first.
    QCOMPARE(asked.size(), std::size_t{2});
    QVERIFY(!review.isVisible());
    QCOMPARE(review.result(), int(QDialog::Accepted));
}

void RecordWindowsTest::statisticsCountTheHandsOfTheGameInPlay() {
    RecordFolder folder;
    GameRecord left = GameOfEveryEnding();
    // AppendGame returns an empty text on success, so comparing with an empty string makes a
    // failed write stop the test here, with the reason shown, instead of surfacing later as wrong
    // figures.
    QCOMPARE(AppendGame(left, folder.file()), std::string());
    const struct {
        const char* name;
        bool left;
        const char* games;
    } cases[] = {{"with a game left", true, "0, 1 left unfinished, and 1 in play"},
                 {"alone", false, "0, and 1 in play"}};
    for (const auto& c : cases) {
        // A fresh folder for each case. It is declared before the windows so that it outlives
        // them, as they are destroyed in the reverse order.
        RecordFolder empty;
        const auto file = c.left ? folder.file() : empty.file();
        // The same record without a game in play gives the figures to compare with. The test then
        // asks for a difference of one and does not depend on how many solved hands or hints the
        // recorded game holds.
        FormStatistics before(file);
        FormStatistics statistics(file, GameInPlay());
        QVERIFY2(Find<QLabel>(statistics, "GamesFinished")->text() == QLatin1String(c.games),
                 qPrintable(Find<QLabel>(statistics, "GamesFinished")->text()));
        // Hand 1 of the game in play, solved in 9 seconds, counts at once.
        QCOMPARE(Find<QLabel>(statistics, "HandsSolved")->text().toInt(),
                 Find<QLabel>(before, "HandsSolved")->text().toInt() + 1);
        // The hint belongs to hand 2, which is still on the table: hints count as they are taken,
        // without waiting for the hand to end.
        QCOMPARE(Find<QLabel>(statistics, "HintsTaken")->text().toInt(),
                 Find<QLabel>(before, "HintsTaken")->text().toInt() + 1);
        // Its total so far is no game's total.
        QCOMPARE(Find<QLabel>(statistics, "BestTotal")->text(), QStringLiteral("none yet"));
        QVERIFY(Find<TotalsChart>(statistics, "TotalsChart")->Totals().empty());
    }
}

void RecordWindowsTest::everyEndingIsTold() {
    RecordFolder folder;
    // This sample game is changed in three hands so that their cards and formulas belong together:
    // 4 6 2 3 for the Solver, 1 1 1 9 for the rightful claim and 3 7 2 8 for the solved hand. The
    // other hands keep the cards of the sample.
    GameRecord game = GameOfEveryEnding();
    // Real hands for the endings whose solutions the list marks.
    game.hands[2] = Hand({12, 20, 4, 8}, HandEnding::SolverShown, "((4+6)-2)x3=24", 7);
    game.hands[2].wrongClaims = 2;
    game.hands[1] = Hand({0, 1, 2, 32}, HandEnding::NoSolutionRight, "No solution!", 3);
    // (3-7)x(2-8) is -4 times -6, which is 24. The player is credited with it, but the solver
    // lists no solution that passes below zero, so this hand reaches the case where the player's
    // formula matches none of the lines.
    game.hands[5] = Hand({8, 24, 4, 28}, HandEnding::Solved, "(3-7)x(2-8) = 24", 20);
    FormReview review(game, false, folder.file());
    QCOMPARE(Find<QLabel>(review, "ReviewSummary")->text(),
             QStringLiteral("Deal 11982 (a number you chose): left unfinished on %1 with 140000 "
                            "points")
                 .arg(QLocale().toString(QDate(2026, 12, 30), QLocale::ShortFormat)));
    const QStringList endings{QStringLiteral("Solved: 1x2x3x4"),
                              QStringLiteral("No Solution claimed, rightly"),
                              QStringLiteral("Solver shown; No Solution claimed wrongly 2 times"),
                              QStringLiteral("Hints to the end"),
                              QStringLiteral("Passed with Next"),
                              QStringLiteral("Solved: (3-7)x(2-8)"),
                              QStringLiteral("Passed with Next"),
                              QStringLiteral("Left with the game"),
                              QStringLiteral("Not played: the game was left"),
                              QStringLiteral("Not played: the game was left")};
    // The expected list needs one entry for each of the kHands rows, in the order of the game.
    // Rows 7 to 9 show the difference between the hand that was on the table when the game was
    // left and the two that were never dealt.
    for (int row = 0; row < kHands; ++row) {
        QCOMPARE(Cell(review, row, 2), endings[row]);
    }
    auto* hands = Find<QTableWidget>(review, "ReviewHands");
    hands->setCurrentCell(1, 0);
    QCOMPARE(Lines(review), QStringList{QStringLiteral("No solution! (as you claimed)")});
    hands->setCurrentCell(2, 0);
    // The hand was stored as ((4+6)-2)x3=24 and is listed as (4+6-2)x3=24: the mark has to find
    // the solution by what it is, since the two texts differ. One marked line is expected, no
    // more.
    QCOMPARE(Lines(review).filter(QStringLiteral("(shown by the Solver)")).size(), 1);
    QVERIFY(Lines(review).filter(QStringLiteral("(shown by the Solver)"))[0].startsWith(
        QStringLiteral("(4+6-2)x3=24")));
    hands->setCurrentCell(5, 0);
    // With no match, no line carries "(yours)"; the player's formula comes after the solutions, on
    // a last line that gives the reason.
    QVERIFY(Lines(review).filter(QStringLiteral("(yours)")).isEmpty());
    QCOMPARE(Lines(review).last(), QStringLiteral("Yours, (3-7)x(2-8)=24, passes through a value "
                                                  "below zero and is none of these"));
}

void RecordWindowsTest::withNoGameOnTheTableTheLastRecordedGameIsShown() {
    RecordFolder folder;
    {
        FormReview review(GameRecord{}, false, folder.file());
        QCOMPARE(Find<QLabel>(review, "ReviewSummary")->text(),
                 QStringLiteral("No game has been played yet."));
        review.SetReplay([](std::int32_t) {
            // QFAIL contains a plain return, which does not compile in a lambda that returns bool.
            // The inner lambda returns nothing, so it can hold the macro, and the outer one then
            // gives its answer.
            [] { QFAIL("nothing to replay"); }();
            return false;
        });
        // A callback alone does not enable the button; there must also be a game with a deal
        // number to replay.
        QVERIFY(!Find<QPushButton>(review, "PlayDealAgain")->isEnabled());
    }
    GameRecord older = GameOfEveryEnding();
    // The two games differ in number, so the summary shows which of them was taken. The window
    // must choose the later one in the file, deal 6, not the first that it can read.
    older.deal = 5;
    GameRecord last = GameOfEveryEnding();
    last.deal = 6;
    last.finished = true;
    QCOMPARE(AppendGame(older, folder.file()), std::string());
    QCOMPARE(AppendGame(last, folder.file()), std::string());
    // Adds a broken last line without a newline, as an interrupted write might leave it. The
    // window has to look past it to the last line that holds a game.
    WriteText(folder.file(), FileText(folder.file()) + "torn {\"version\":1,");
    FormReview review(GameRecord{}, false, folder.file());
    QVERIFY(review.Game().has_value());
    // Compares the whole record, so every field that takes part in the equality has to survive
    // being written to the file and read back.
    QVERIFY(*review.Game() == last);
    QVERIFY(Find<QLabel>(review, "ReviewSummary")
                ->text()
                .startsWith(QStringLiteral("Deal 6 (a number you chose): finished on ")));
    QCOMPARE(Cell(review, 0, 2), QStringLiteral("Solved: 1x2x3x4"));
}

void RecordWindowsTest::playThisDealAgainReplaysTheNumberShown() {
    RecordFolder folder;
    FormReview review(GameInPlay(), true, folder.file());
    auto* again = Find<QPushButton>(review, "PlayDealAgain");
    // The callback is set after construction, and until then a click would have nothing to call.
    // Setting it is what enables the button, as the next check shows.
    QVERIFY2(!again->isEnabled(), "nothing to replay it with yet");
    std::vector<std::int32_t> replayed;
    review.SetReplay([&](std::int32_t deal) {
        replayed.push_back(deal);
        return true;
    });
    QVERIFY(again->isEnabled());
    review.show();
    QTest::mouseClick(again, Qt::LeftButton);
    QCOMPARE(replayed, std::vector<std::int32_t>{4242});
    QVERIFY(Find<QLabel>(review, "ReviewSummary")->text().startsWith(QStringLiteral("Deal 4242")));
    QVERIFY(!review.isVisible());
    QCOMPARE(review.result(), int(QDialog::Accepted));

    GameRecord unnumbered = GameInPlay();
    // 0 stands for a deal without a number. It must never reach the callback as a number to play,
    // so the button stays disabled even once a callback is set.
    unnumbered.deal = 0; // recorded before deals had numbers
    FormReview old(unnumbered, true, folder.file());
    old.SetReplay([&](std::int32_t deal) {
        replayed.push_back(deal);
        return true;
    });
    QVERIFY(!Find<QPushButton>(old, "PlayDealAgain")->isEnabled());
    QVERIFY(Find<QLabel>(old, "ReviewSummary")
                ->text()
                .startsWith(QStringLiteral("A deal without a number")));
}

void RecordWindowsTest::theReviewWorksFromTheKeyboard() {
    RecordFolder folder;
    FormReview review(GameInPlay(), true, folder.file());
    std::vector<std::int32_t> replayed;
    review.SetReplay([&](std::int32_t deal) {
        replayed.push_back(deal);
        return true;
    });
    review.show();
    // Keys go to the focus widget, and QApplication has none until the window is active. Without
    // this wait the next lines could find a null pointer.
    QVERIFY(QTest::qWaitForWindowActive(&review));
    auto* hands = Find<QTableWidget>(review, "ReviewHands");
    QCOMPARE(QApplication::focusWidget(), hands);

    // The arrow keys choose a hand; its solutions follow.
    QTest::keyClick(hands, Qt::Key_Down);
    QCOMPARE(hands->currentRow(), 1);
    QVERIFY(Lines(review).join(QString()).contains(QLatin1String("on the table")));
    QTest::keyClick(hands, Qt::Key_Up);
    QCOMPARE(Lines(review).size(), 3);

    // Tab leaves the table and goes round every control.
    const char* order[] = {"ReviewSolutions", "PlayDealAgain", "ReviewClose", "ReviewHands"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }

    // Every control has a name to be read by; the cards are read as cards.
    for (const char* name :
         {"ReviewSummary", "ReviewHands", "ReviewSolutions", "PlayDealAgain", "ReviewClose"}) {
        QVERIFY2(!AccessibleName(Find<QWidget>(review, name)).isEmpty(), name);
    }
    QCOMPARE(AccessibleName(Find<QWidget>(review, "PlayDealAgain")),
             QStringLiteral("Play this deal again"));
    // The list's name carries the number of the selected hand. It is hand 1 here because the Up
    // key above went back to the first row.
    QCOMPARE(AccessibleName(Find<QWidget>(review, "ReviewSolutions")),
             QStringLiteral("Solutions of hand 1"));
    // Cards 0, 4, 8 and 12 have the face values 1 to 4, and all leave 0 when divided by 4, which
    // is clubs. On the screen the same cell shows just "1 2 3 4".
    QCOMPARE(hands->item(0, 1)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("Cards: Ace of clubs, Two of clubs, Three of clubs, Four of clubs"));

    // Alt+P plays the deal again; Escape closes a review without doing anything.
    QTest::keyClick(review.windowHandle(), Qt::Key_P, Qt::AltModifier);
    // Polled, not compared at once, because the access key presses the button and the click
    // follows a moment later.
    QTRY_COMPARE(replayed, std::vector<std::int32_t>{4242});
    QVERIFY(!review.isVisible());
    FormReview another(GameInPlay(), true, folder.file());
    another.show();
    QVERIFY(QTest::qWaitForWindowActive(&another));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!another.isVisible());
    // Escape has to end in Rejected, so that whoever opened the window can tell it from a deal
    // being played again, which ends in Accepted.
    QCOMPARE(another.result(), int(QDialog::Rejected));
}

void RecordWindowsTest::statisticsShowTheRecordAndItsSkippedLines() {
    RecordFolder folder;
    // This game's total of 140000 is higher than both finished ones. A best total of 90000 below
    // therefore also shows that an unfinished game is kept out of the totals, while its solved
    // hand makes the count 3 and not 2.
    GameRecord left = GameOfEveryEnding(); // unfinished: its hands count, its total not
    GameRecord first = GameOfEveryEnding();
    first.finished = true;
    first.total = 90000;
    GameRecord second = first;
    second.total = 40001;
    // Makes the second game's solved hand the fastest, with cards of its own so that the figure
    // can be traced to it: indices 36 to 39 are the four tens. The mean follows from 3, 3 and 2
    // seconds: 8 / 3 = 2.67, shown as 2.7.
    second.hands[0].seconds = 2;
    second.hands[0].cards = {36, 37, 38, 39};
    for (const GameRecord& game : {left, first, second}) {
        QCOMPARE(AppendGame(game, folder.file()), std::string());
    }
    // Two kinds of lines that give no game: one that is not a record at all, and one with a
    // version number higher than this program reads. They are counted apart in the note, and
    // neither may disturb the figures of the three good lines.
    WriteText(folder.file(), FileText(folder.file()) + "garbage\n{\"version\":9}\n");
    FormStatistics statistics(folder.file());
    const struct {
        const char* name;
        const char* text;
    } expected[] = {
        {"GamesFinished", "2, and 1 left unfinished"},
        {"BestTotal", "90000"},
        {"MeanTotal", "65000"}, // 65000.5, to the even
        {"RecentMeanTotal", "65000 (of 2 games)"},
        {"HandsSolved", "3"},
        {"NoSolutionClaims", "3 right, 3 wrong"},
        {"SolverUses", "3 times"},
        {"HintsTaken", "21"},
        {"FastestSolvedHand", "2 seconds (10 10 10 10)"},
        {"MeanSolvedSeconds", "2.7"},
    };
    for (const auto& figure : expected) {
        QCOMPARE(Find<QLabel>(statistics, figure.name)->text(), QString::fromLatin1(figure.text));
    }
    // A screen reader hears the figures as the window opens, in the window's description.
    const QString spoken = statistics.accessibleDescription();
    QVERIFY2(spoken.startsWith(QLatin1String("Games finished: 2, and 1 left unfinished. Best "
                                             "total: 90000. Mean total: 65000.")),
             qPrintable(spoken));
    // The daily deal's lines follow the figures.
    QVERIFY2(
        spoken.contains(QLatin1String("Mean seconds of a solved hand: 2.7. Today's daily deal:")),
        qPrintable(spoken));
    auto* chart = Find<TotalsChart>(statistics, "TotalsChart");
    // The two finished games in the order they were appended. The unfinished one has no bar, in
    // line with its total being left out of the mean.
    QCOMPARE(chart->Totals(), (std::vector<std::int64_t>{90000, 40001}));
    QVERIFY(chart->accessibleDescription().startsWith(
        QStringLiteral("Oldest first: 90000, 40001; mean 65000.")));
    const QString note = Find<QLabel>(statistics, "RecordNote")->text();
    QVERIFY2(note.contains(QLatin1String("1 line of the record could not be read; it is kept "
                                         "in ")),
             qPrintable(note));
    QVERIFY2(note.contains(QLatin1String(" as it is.")), qPrintable(note));
    QVERIFY2(note.contains(QLatin1String("1 game recorded by a newer version of Quorix is kept")),
             qPrintable(note));

    // A record that cannot be read at all says so, and shows nothing.
    RecordFolder blocked;
    // A folder standing where the file should be exists but cannot be read as a file. This forces
    // a read error on any platform, without touching permissions. A file that is merely missing is
    // another case: it counts as an empty record.
    std::filesystem::create_directories(blocked.file());
    FormStatistics unreadable(blocked.file());
    QCOMPARE(Find<QLabel>(unreadable, "GamesFinished")->text(), QStringLiteral("0"));
    QVERIFY(Find<QLabel>(unreadable, "RecordNote")
                ->text()
                .startsWith(QStringLiteral("The record could not be read: ")));
}

void RecordWindowsTest::resetEmptiesTheRecordOnlyWhenConfirmed() {
    RecordFolder folder;
    GameRecord game = GameOfEveryEnding();
    game.finished = true;
    QCOMPARE(AppendGame(game, folder.file()), std::string());
    // The unreadable line is there to show that Reset clears the file as a whole, and with it the
    // note about lines that were skipped.
    WriteText(folder.file(), FileText(folder.file()) + "garbage\n");
    const std::string before = FileText(folder.file());
    FormStatistics statistics(folder.file());
    statistics.show();
    auto* reset = Find<QPushButton>(statistics, "ResetRecord");

    QString asked;
    WhenABoxOpens([&](QWidget* box) {
        asked = box->objectName();
        Press(box, QMessageBox::No);
    });
    // The click returns once the box has been answered, since the box is modal and runs inside the
    // click. That is why the checks below need no waiting.
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(asked, QStringLiteral("ConfirmReset"));
    // The file is compared as text, so answering No must not even rewrite it in another form; the
    // unreadable line has to be there still.
    QCOMPARE(FileText(folder.file()), before);
    QCOMPARE(Find<QLabel>(statistics, "GamesFinished")->text(), QStringLiteral("1"));

    WhenABoxOpens([](QWidget* box) { Press(box, QMessageBox::Yes); });
    QTest::mouseClick(reset, Qt::LeftButton);
    // After Yes the file holds nothing. The checks that follow are made on the same window, which
    // must refresh its figures, its spoken description, its chart and its note without being
    // opened again.
    QCOMPARE(FileText(folder.file()), std::string());
    QCOMPARE(Find<QLabel>(statistics, "GamesFinished")->text(), QStringLiteral("0"));
    QCOMPARE(Find<QLabel>(statistics, "BestTotal")->text(), QStringLiteral("none yet"));
    QVERIFY(statistics.accessibleDescription().contains(QLatin1String("Best total: none yet.")));
    QVERIFY(Find<TotalsChart>(statistics, "TotalsChart")->Totals().empty());
    QVERIFY(Find<QLabel>(statistics, "RecordNote")->text().isEmpty());
}

void RecordWindowsTest::statisticsWorkFromTheKeyboard() {
    RecordFolder folder;
    QCOMPARE(AppendGame(GameOfEveryEnding(), folder.file()), std::string());
    const std::string before = FileText(folder.file());
    FormStatistics statistics(folder.file());
    statistics.show();
    QVERIFY(QTest::qWaitForWindowActive(&statistics));
    // Focus begins on the last control of the Tab order, so the first Tab wraps round to the first
    // figure. The loop walks 16 controls from there, ending on ResetRecord, the one before the
    // starting point.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("StatisticsClose"));
    // Tab comes back to every figure, in the order shown, then the chart and the buttons.
    for (const char* name :
         {"GamesFinished", "BestTotal", "MeanTotal", "RecentMeanTotal", "HandsSolved",
          "NoSolutionClaims", "SolverUses", "HintsTaken", "FastestSolvedHand", "MeanSolvedSeconds",
          "DailyToday", "DailyStreak", "DailyLongestStreak", "PracticeHands", "TotalsChart",
          "ResetRecord"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }

    // Alt+R asks; No is the box's default, so Enter keeps the record.
    QString defaultAnswer;
    WhenABoxOpens([&](QWidget* box) {
        // Noted before the key is sent, because Enter closes the box. The test waits for this text
        // to be filled and takes that as the sign that the box did open.
        defaultAnswer = qobject_cast<QMessageBox*>(box)->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(statistics.windowHandle(), Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(!defaultAnswer.isEmpty());
    // The platform's button text may contain an ampersand that marks the access key, so it is
    // removed before comparing.
    QCOMPARE(defaultAnswer.remove(QLatin1Char('&')), QStringLiteral("No"));
    QCOMPARE(FileText(folder.file()), before);

    for (const char* name :
         {"GamesFinished", "BestTotal", "MeanTotal", "RecentMeanTotal", "HandsSolved",
          "NoSolutionClaims", "SolverUses", "HintsTaken", "FastestSolvedHand", "MeanSolvedSeconds",
          "TotalsChart", "ResetRecord", "StatisticsClose"}) {
        QVERIFY2(!AccessibleName(Find<QWidget>(statistics, name)).isEmpty(), name);
    }
    // A figure is read under its caption, which labels it, and then the figure itself, as its
    // name and its text; the figures follow the record.
    auto* games = QAccessible::queryAccessibleInterface(Find<QWidget>(statistics, "GamesFinished"));
    QCOMPARE(games->text(QAccessible::Name), QStringLiteral("0, and 1 left unfinished"));
    QCOMPARE(games->textInterface()->text(0, -1), QStringLiteral("0, and 1 left unfinished"));
    // The result is a list of pairs, an interface and the kind of relation. There has to be a
    // single one, the caption, or a reader would announce the figure under several names.
    const auto labels = games->relations(QAccessible::Label);
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels.first().first->text(QAccessible::Name), QStringLiteral("Games finished:"));
    QCOMPARE(AppendGame(GameOfEveryEnding(), folder.file()), std::string());
    // The window does not watch the file: a game appended while it is open shows up after Refresh.
    statistics.Refresh();
    QCOMPARE(games->text(QAccessible::Name), QStringLiteral("0, and 2 left unfinished"));
    auto* chart = QAccessible::queryAccessibleInterface(Find<QWidget>(statistics, "TotalsChart"));
    QCOMPARE(chart->role(), QAccessible::Chart);
    // No finished game is in this record, so the name has no number in it; with three games
    // charted it reads "Totals of the last 3 games".
    QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Totals of the last games"));

    QTest::keyClick(&statistics, Qt::Key_Escape);
    QVERIFY(!statistics.isVisible());
}

namespace {

// Dates run from 1 December 2026, one day a game, so the date in a bar's text tells which game it
// belongs to: index 1 is 2 December.
std::vector<ChartedGame> ChartGames(std::initializer_list<std::int64_t> totals) {
    std::vector<ChartedGame> games;
    int day = 1;
    for (const std::int64_t total : totals) {
        games.push_back({total, Date{2026, 12, day++}});
    }
    return games;
}

} // namespace

void RecordWindowsTest::theChartShowsEveryGameOverARoundAxis() {
    // In these cases the axis goes up in steps of 5 times a power of ten and ends at the first
    // step not below the largest total: 140000 ends at 150000, 1100 at 1500. A total that lies on
    // a step, such as 200000, ends the axis itself. With totals of 0 the axis still runs to 1, so
    // that there is a height to scale by.
    const struct {
        std::initializer_list<std::int64_t> totals;
        std::vector<std::int64_t> axis;
    } cases[] = {
        {{90000, 0, 40001}, {0, 50000, 100000}},
        {{140000}, {0, 50000, 100000, 150000}},
        {{12345, 200000}, {0, 50000, 100000, 150000, 200000}},
        {{7000, 9000, 3000}, {0, 5000, 10000}},
        {{700, 1100}, {0, 500, 1000, 1500}},
        {{0, 0}, {0, 1}},
    };
    for (const auto& c : cases) {
        TotalsChart chart;
        // The chart is in no layout here, so it is given its preferred size by hand; the bar
        // positions are worked out from the widget's size.
        chart.resize(chart.sizeHint());
        chart.SetGames(ChartGames(c.totals));
        QCOMPARE(chart.AxisValues(), c.axis);
        // An initializer_list has no subscript operator, and the loop compares neighbouring totals
        // by index.
        const std::vector<std::int64_t> totals(c.totals);
        QImage picture = chart.grab().toImage();
        const QColor bar = chart.palette().color(QPalette::Highlight);
        for (int i = 0; i < static_cast<int>(totals.size()); ++i) {
            const QRect place = chart.BarRect(i);
            // Every game has a bar of its own, a total of 0 too, where the mouse finds it.
            QVERIFY(place.height() >= 3);
            // The place that BarRect reports is checked against the pixels drawn and against
            // BarAt, so drawing, reporting and mouse lookup cannot drift apart.
            QCOMPARE(picture.pixelColor(place.center()), bar);
            QCOMPARE(chart.BarAt(place.center()), std::optional<int>(i));
            // In the order played from the left, as tall as its total on the axis.
            if (i > 0) {
                QVERIFY(place.left() > chart.BarRect(i - 1).right());
                // The y coordinate grows downwards, so a taller bar has a smaller top. Comparing
                // the two conditions covers rising and falling pairs alike: from 90000 to 0 both
                // must be false, from 0 to 40001 both true. Equal totals must not give the later
                // bar a higher top.
                QCOMPARE(totals[i] > totals[i - 1], place.top() < chart.BarRect(i - 1).top());
            }
        }
        // Matters most for the case with a single game: its bar keeps to the left and is neither
        // centred nor stretched over the chart.
        QVERIFY2(chart.BarRect(0).left() < chart.width() / 4, "the first game stands on the left");
    }
}

void RecordWindowsTest::theChartTellsTheGameOfABarPointedAtOrChosen() {
    TotalsChart chart;
    chart.resize(chart.sizeHint());
    // The game with 0 points counts in the mean: 130001 / 3 = 43333.67, said as 43334. Leaving it
    // out would give about 65000.
    chart.SetGames(ChartGames({90000, 0, 40001}));
    const QString day2 = QLocale().toString(QDate(2026, 12, 2), QLocale::ShortFormat);
    QCOMPARE(chart.BarText(1), QStringLiteral("Game 2 of 3, %1: 0 points").arg(day2));
    QCOMPARE(chart.accessibleName(), QStringLiteral("Totals of the last 3 games"));
    // The mean is said with the totals: (90000 + 0 + 40001) / 3.
    QVERIFY2(chart.accessibleDescription().startsWith(
                 QStringLiteral("Oldest first: 90000, 0, 40001; mean 43334.")),
             qPrintable(chart.accessibleDescription()));

    // Pointed at: the bar's game is its tooltip.
    QCOMPARE(chart.CurrentBar(), std::nullopt);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QPoint over = chart.BarRect(1).center();
    // The tooltip event is sent directly, so the test need not move the real mouse and wait out
    // the hover delay. It carries the position twice, within the widget to find the bar and on the
    // screen to place the tip.
    QHelpEvent help(QEvent::ToolTip, over, chart.mapToGlobal(over));
    QApplication::sendEvent(&chart, &help);
    QTRY_COMPARE(QToolTip::text(), chart.BarText(1));
    // Three pixels right of a bar is the gap before the next one, at a height where bars are hit.
    // The lookup has to give no game there, not the nearest.
    const QPoint between(chart.BarRect(1).right() + 3, chart.BarRect(1).center().y());
    QCOMPARE(chart.BarAt(between), std::nullopt);

    // Chosen from the keyboard: the newest first, then one game at a time, never past the ends.
    chart.setFocus();
    QTRY_VERIFY(chart.hasFocus());
    // Taking the focus is what chooses a bar; before it there was none. Index 2 is the last of
    // three games, the newest.
    QCOMPARE(chart.CurrentBar(), std::optional<int>(2));
    // The moves run on one chart, one after another, so each starts from the bar the last one
    // left. The first Right and the third Left press against an end and must stay there, without
    // wrapping round. Reordering the rows changes the expected bars.
    const struct {
        Qt::Key key;
        int bar;
    } moves[] = {{Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_Left, 0},
                 {Qt::Key_Left, 0},  {Qt::Key_End, 2},  {Qt::Key_Home, 0}};
    for (const auto& move : moves) {
        QTest::keyClick(&chart, move.key);
        QCOMPARE(chart.CurrentBar(), std::optional<int>(move.bar));
    }
}

void RecordWindowsTest::statisticsShowTheDailyResultAndTheStreaks() {
    RecordFolder folder;
    const auto daily = [](Date day, std::int64_t total) {
        GameRecord game = GameOfEveryEnding();
        game.finished = true;
        game.total = total;
        game.daily = day;
        return game;
    };
    // Daily games on 1, 2, 4 and 5 January, with the 4th played twice and the 3rd missed. This
    // gives two runs of two days. Counting the second game of the 4th as a day would make the
    // later run 3.
    for (const GameRecord& game :
         {daily({2027, 1, 1}, 1), daily({2027, 1, 2}, 1), daily({2027, 1, 4}, 120000),
          daily({2027, 1, 4}, 500000), daily({2027, 1, 5}, 412300)}) {
        QCOMPARE(AppendGame(game, folder.file()), std::string());
    }
    // The same record seen on three days. On the 5th the run is the 4th and 5th. On the 6th that
    // day's deal can still be played, so the run stands at 2 days. On the 7th the 6th has been
    // missed, and the run is 0.
    const struct {
        Date today;
        const char* result;
        const char* streak;
    } views[] = {
        {{2027, 1, 5}, "412300 points", "2 days"},
        {{2027, 1, 6}, "still to play", "2 days"},
        {{2027, 1, 7}, "still to play", "0 days"},
    };
    PracticeRecord practice;
    practice.hand = GameOfEveryEnding().hands[1]; // No Solution, rightly
    practice.hand.points = 0;
    // Practice hands go to a file of their own, whose path is worked out from that of the games'
    // record. One rightful claim and the same solved hand twice make 3 hands, 2 of them solved; a
    // repeated record counts again.
    QCOMPARE(AppendPractice(practice, PracticePath(folder.file())), std::string());
    practice.hand = GameOfEveryEnding().hands[0]; // solved
    practice.hand.points = 0;
    QCOMPARE(AppendPractice(practice, PracticePath(folder.file())), std::string());
    QCOMPARE(AppendPractice(practice, PracticePath(folder.file())), std::string());
    for (const auto& view : views) {
        // The day is passed in, so the result does not depend on the computer's clock.
        FormStatistics statistics(folder.file(), std::nullopt, nullptr, view.today);
        // Practice hands on a line of their own; the games' figures never count them.
        QCOMPARE(Find<QLabel>(statistics, "PracticeHands")->text(),
                 QStringLiteral("3, 2 solved, 1 No Solution rightly"));
        QCOMPARE(Find<QLabel>(statistics, "GamesFinished")->text(), QStringLiteral("5"));
        // One solved hand from each of the five games. The two solved practice hands would make it
        // 7 if they were mixed in.
        QCOMPARE(Find<QLabel>(statistics, "HandsSolved")->text(), QStringLiteral("5"));
        QCOMPARE(Find<QLabel>(statistics, "DailyToday")->text(), QString::fromLatin1(view.result));
        QCOMPARE(Find<QLabel>(statistics, "DailyStreak")->text(), QString::fromLatin1(view.streak));
        // The longest run does not depend on the day of viewing, so it stays at 2 days even where
        // the current one has dropped to 0.
        QCOMPARE(Find<QLabel>(statistics, "DailyLongestStreak")->text(), QStringLiteral("2 days"));
        QVERIFY2(statistics.accessibleDescription().contains(
                     QStringLiteral("Today's daily deal: %1.").arg(QLatin1String(view.result))),
                 qPrintable(statistics.accessibleDescription()));
    }
}

void RecordWindowsTest::theReviewOfADailyGameSaysSo() {
    RecordFolder folder;
    GameRecord first = GameOfEveryEnding();
    first.finished = true;
    first.daily = Date{2027, 1, 5};
    GameRecord again = first;
    // The two games are of the same day and differ in the total alone. The window has to consult
    // the record to find which came first, and this difference is what lets it tell them apart.
    again.total = 1;
    QCOMPARE(AppendGame(first, folder.file()), std::string());
    QCOMPARE(AppendGame(again, folder.file()), std::string());
    // Builds a new window for each call, so no text is carried over from one game to the next. The
    // text is returned as a copy, since the label goes with the window.
    const auto summary = [&](const GameRecord& game, bool inPlay) {
        FormReview review(game, inPlay, folder.file());
        return Find<QLabel>(review, "ReviewSummary")->text();
    };
    QVERIFY(summary(first, false)
                .startsWith(
                    QStringLiteral("The daily deal of 2027-01-05: the day's result. Deal 11982")));
    QVERIFY(
        summary(again, false)
            .startsWith(QStringLiteral(
                "The daily deal of 2027-01-05, played again: the day's result was in already")));
    // The same game taken as in play: the day is named, but nothing is said of a result, even
    // though the record already holds one.
    QVERIFY(summary(first, true).startsWith(QStringLiteral("The daily deal of 2027-01-05. Deal")));
    // Any other game's summary is as it was.
    QVERIFY(summary(GameOfEveryEnding(), false).startsWith(QStringLiteral("Deal 11982")));
}

void RecordWindowsTest::copyResultPutsTheSharedTextOnTheClipboard() {
    RecordFolder folder;
    GameRecord daily = GameOfEveryEnding(); // left at hand 8
    daily.daily = Date{2027, 1, 5};
    // Emptied first, so that a text left by another program or an earlier run cannot pass for the
    // result of this click.
    QGuiApplication::clipboard()->clear();
    FormReview review(daily, false, folder.file());
    auto* copy = Find<QPushButton>(review, "CopyResult");
    QVERIFY(copy->isEnabled());
    copy->click();
    const QString copied = QGuiApplication::clipboard()->text();
    // The button must copy just what ShareText builds for the game; the line after it pins the
    // beginning, so that a fault shared by both sides would still show.
    QCOMPARE(copied, QString::fromStdString(ShareText(daily)));
    QVERIFY(copied.startsWith(QStringLiteral("Quorix daily 2027-01-05: 140000\n")));
    // Heard in words: a row of squares reads badly aloud.
    QCOMPARE(ShareResult::Spoken(daily),
             QStringLiteral("Result copied: Quorix daily 2027-01-05: 140000. Hands: 1 solved, 1 No "
                            "Solution rightly, 2 shown by the Solver or hints, 3 passed, 3 not "
                            "played."));
    // The game in play has no result yet, and any other game none to share.
    FormReview inPlay(daily, true, folder.file());
    QVERIFY(!Find<QPushButton>(inPlay, "CopyResult")->isEnabled());
    // Here the game is over but has no daily date, which by itself is enough to keep the button
    // disabled.
    FormReview ordinary(GameOfEveryEnding(), false, folder.file());
    QVERIFY(!Find<QPushButton>(ordinary, "CopyResult")->isEnabled());
}

// Creates the QApplication that the widgets, the clipboard and the focus checks need, then runs
// the test class. As the class with Q_OBJECT is defined in a .cpp file, its generated moc code has
// to be included after it, as done on the next line; without it the program does not link.
QTEST_MAIN(RecordWindowsTest)
#include "record_windows_test.moc"
