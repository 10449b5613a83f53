// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Qt layer: twips, fonts, the clock, the modal boxes and the clickable card image.
#include "qt/cardimage.h"
#include "qt/qtclock.h"
#include "qt/qtdialogs.h"
#include "qt/spoken.h"
#include "qt/twips.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeZone>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <ctime>
#include <vector>

using namespace quorix;

namespace {

// A style like the desktops' that put a picture on every OK and Cancel button.
class IconButtonsStyle final : public QProxyStyle {
public:
    // Forces the one hint that dialog button boxes ask for when they dress their standard buttons.
    // The other hints go on to the base style, so the boxes otherwise look and behave as usual.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// The buttons of the modal box that opens next, with whether each shows a picture.
QStringList ButtonsWithIcons() {
    QStringList buttons;
    // Meant to run from a timer while a dialog call blocks in its own event loop; only then is
    // there an active modal widget. With none, the "no box" entry makes the caller's comparison
    // fail with readable text instead of dereferencing null.
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) {
        return {"no box"};
    }
    // The search is recursive, so buttons nested inside a button box are found too. Their order is
    // that of the object tree, not of the screen, so a caller expecting more than one button sorts
    // the list.
    for (const QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        buttons << button->text() + (button->icon().isNull() ? "" : " with icon");
    }
    // Closing ends the box's event loop, which lets the blocked dialog call return to the test.
    box->close();
    return buttons;
}

// Puts the default locale back however the test ends.
class DefaultLocaleKept {
public:
    // A default-constructed QLocale takes the default locale in force at that moment, so the guard
    // has to exist before the test calls setDefault.
    DefaultLocaleKept() = default;
    ~DefaultLocaleKept() { QLocale::setDefault(saved_); }
    DefaultLocaleKept(const DefaultLocaleKept&) = delete;
    DefaultLocaleKept& operator=(const DefaultLocaleKept&) = delete;

private:
    QLocale saved_;
};

// Sets the time zone (TZ) for the test and puts the old one back however it ends.
class TimeZoneSet {
public:
    // The old value is read in the initialiser list, before the body overwrites it. Changing the
    // variable alone is not enough: tzset makes the C library read TZ again.
    explicit TimeZoneSet(const QByteArray& zone)
        : had_(qEnvironmentVariableIsSet("TZ")), saved_(qgetenv("TZ")) {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZoneSet() {
        // An unset TZ and an empty one mean different things to the C library, so a variable that
        // was absent is removed again rather than set to the empty saved value.
        if (had_) {
            qputenv("TZ", saved_);
        } else {
            qunsetenv("TZ");
        }
        ::tzset();
    }
    TimeZoneSet(const TimeZoneSet&) = delete;
    TimeZoneSet& operator=(const TimeZoneSet&) = delete;

private:
    bool had_;
    QByteArray saved_;
};

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. Tests of modal boxes share one pattern: a zero
// timer is queued first, the dialog call then blocks, and the timer's lambda inspects and closes
// the box from inside that call.
class QtLayerTest : public QObject {
    Q_OBJECT
private slots:
    void spokenFormula_data();
    void spokenFormula();
    void twipsToPixels_data();
    void twipsToPixels();
    void adjacentRectanglesMeet();
    void fontFallsBackToSansSerifBold();
    void clockMonthsFollowTheLocale();
    void clockCountsWholeSecondsFromItsStart();
    void clockTodayIsTheLocalDate_data();
    void clockTodayIsTheLocalDate();
    void messageBoxHasOnlyOk();
    void inputBoxReturnsTextOrEmptyOnCancel_data();
    void inputBoxReturnsTextOrEmptyOnCancel();
    void checkedInputBoxKeepsARefusedEntryUntilItIsMended();
    void yesNoBoxAnswersNoByDefault();
    void boxesTakeTheWindowScale();
    void cardImageClicks();
    // Last on purpose of order: it replaces the application's style and does not put it back, so a
    // box test placed after it would run under the icon style.
    void boxButtonsHaveNoIcons();
};

// Every sign a formula holds reaches the player as a word, whatever the screen reader drops as
// punctuation; the numbers and the game's own words stay as written.
void QtLayerTest::spokenFormula_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("brackets and times") << "7x(2+1)+3=24"
                                        << "7 times open bracket 2 plus 1 close bracket plus 3 "
                                           "equals 24";
    QTest::newRow("nested, minus and divide")
        << "(7-(3%3))x4" << "open bracket 7 minus open bracket 3 divided by 3 close bracket "
                             "close bracket times 4";
    QTest::newRow("only brackets, as a hint shows them") << "((" << "open bracket open bracket";
    // The spaces around the equals sign must not be doubled in the spoken text, and the sign of a
    // negative value is read with the same word as a subtraction.
    QTest::newRow("a ten and a wrong value") << "10-2x9 = -8" << "10 minus 2 times 9 equals minus 8";
    // The point in 7.67 belongs to the number and stays as it is.
    QTest::newRow("a decimal value") << "(1+2+3x4) = 7.67" << "open bracket 1 plus 2 plus 3 times "
                                                           "4 close bracket equals 7.67";
    QTest::newRow("words stay words") << "No solution!" << "No solution!";
    QTest::newRow("empty") << "" << "";
}

void QtLayerTest::spokenFormula() {
    QFETCH(QString, shown);
    QFETCH(QString, spoken);
    QCOMPARE(SpokenFormula(shown), spoken);
}

void QtLayerTest::twipsToPixels_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    // The rows rest on 15 twips to a pixel, rounded to the nearest: 7 / 15 is 0.47 and gives 0, 8
    // / 15 is 0.53 and gives 1, and 7665 / 15 is exactly 511.
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("just under half") << 7 << 0;
    QTest::newRow("half rounds up") << 8 << 1;
    QTest::newRow("window width") << 7665 << 511;
    QTest::newRow("window height") << 3705 << 247;
    QTest::newRow("card picture") << 1065 << 71;
}

void QtLayerTest::twipsToPixels() {
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(TwipsToPixels(twips), pixels);
}

void QtLayerTest::adjacentRectanglesMeet() {
    // 12 + 7644 twips end at 7656 = 510.4 px: the edge, not the width, is rounded.
    const QRect status = TwipsRect(12, 3240, 7644, 420);
    // The left edge is 12 / 15 = 0.8, so 1, and the right edge rounds to 510, which leaves a width
    // of 509. Rounding the width by itself, 7644 / 15 = 509.6, would give 510 and push the edge
    // one pixel too far. Vertically, 3240 and 3660 twips give 216 and 244, hence the height of 28.
    QCOMPARE(status, QRect(1, 216, 509, 28));
    const QRect left = TwipsRect(0, 0, 5175, 3255);
    const QRect right = TwipsRect(5160, 0, 2507, 3255);
    // QRect::right() is the last column inside the rectangle, so one is added to get the edge:
    // 5175 / 15 = 345. The second rectangle starts at 5160 / 15 = 344 and ends at 7667 / 15 =
    // 511.1, so 511.
    QCOMPARE(left.right() + 1, 345);
    QCOMPARE(right.left(), 344);
    QCOMPARE(right.right() + 1, 511);
}

void QtLayerTest::fontFallsBackToSansSerifBold() {
    const QFont font = SansSerifBold(13.5);
    // The named face comes first where it is installed; a face that is not installed is never
    // named, because every text drawn with it would first ask the system for a substitute.
    QCOMPARE(font.families().value(0) == QStringLiteral("MS Sans Serif"),
             QFontDatabase::hasFamily(QStringLiteral("MS Sans Serif")));
    for (const QString& family : font.families()) {
        QVERIFY2(QFontDatabase::hasFamily(family), qPrintable(family));
    }
    QCOMPARE(font.styleHint(), QFont::SansSerif);
    QVERIFY(font.bold());
    QCOMPARE(font.pointSizeF(), 13.5);
    // Called without an argument, the size is 8.25 points.
    QCOMPARE(SansSerifBold().pointSizeF(), 8.25);
    // Whatever face the system picks, it is a bold one.
    QVERIFY(QFontInfo(font).bold());
}

void QtLayerTest::clockMonthsFollowTheLocale() {
    // Declared before the first setDefault, and restored by its destructor, because a failing
    // QCOMPARE returns from the test at once.
    const DefaultLocaleKept kept;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QtClock clock;
    QCOMPARE(clock.MonthAbbreviation(1), std::string("Jan"));
    QCOMPARE(clock.MonthAbbreviation(5), std::string("May"));
    QCOMPARE(clock.MonthAbbreviation(12), std::string("Dec"));
    // Months outside 1 to 12 give an empty string.
    QCOMPARE(clock.MonthAbbreviation(0), std::string());
    QCOMPARE(clock.MonthAbbreviation(13), std::string());
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The same clock object now answers in German, so the locale has to be looked up at the call
    // and not kept from construction. The comparison is by bytes, so the umlaut must come back in
    // the encoding of this literal.
    QCOMPARE(clock.MonthAbbreviation(3), std::string("März"));
}

void QtLayerTest::clockCountsWholeSecondsFromItsStart() {
    // A steady time that the test moves: the clock starts wherever that time stands.
    auto now = std::chrono::steady_clock::time_point(std::chrono::hours(1000));
    QtClock::Sources sources;
    // Captured by reference: assigning to now moves the time the clock sees.
    sources.steady = [&now] { return now; };
    QtClock clock(sources);
    using std::chrono::milliseconds;
    // Part seconds are dropped, not rounded: 59999 ms is 59 and 61500 ms is 61. The first step
    // expects 0 although the steady time already stands at 1000 hours.
    const struct {
        milliseconds later;
        std::int64_t seconds;
    } steps[] = {{milliseconds(0), 0},
                 {milliseconds(999), 0},
                 {milliseconds(1000), 1},
                 {milliseconds(1001), 1},
                 {milliseconds(59999), 59},
                 {milliseconds(61500), 61},
                 {milliseconds(86'400'000 + 1), 86'400}};
    const auto start = now;
    for (const auto& step : steps) {
        // Offsets are taken from the fixed start, so the steps do not add up.
        now = start + step.later;
        QCOMPARE(clock.Seconds(), step.seconds);
    }
}

void QtLayerTest::clockTodayIsTheLocalDate_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QDate>("today");
    // Both moments are in UTC and lie half an hour from midnight, so a zone offset moves them to
    // another date. At +14 hours 23:30 on the 8th becomes 13:30 on the 9th; at -12 hours 0:30 on
    // the 9th becomes 12:30 on the 8th. POSIX TZ strings carry the opposite sign, so "<+14>-14" is
    // ahead of UTC.
    const QDateTime lateOnThe8th(QDate(1999, 5, 8), QTime(23, 30), QTimeZone::utc());
    const QDateTime earlyOnThe9th(QDate(1999, 5, 9), QTime(0, 30), QTimeZone::utc());
    QTest::newRow("UTC") << QByteArray("UTC0") << lateOnThe8th << QDate(1999, 5, 8);
    QTest::newRow("fourteen hours ahead, the next day")
        << QByteArray("<+14>-14") << lateOnThe8th << QDate(1999, 5, 9);
    QTest::newRow("twelve hours behind, the day before")
        << QByteArray("<-12>12") << earlyOnThe9th << QDate(1999, 5, 8);
}

void QtLayerTest::clockTodayIsTheLocalDate() {
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, moment);
    QFETCH(QDate, today);
    // Has to be in place before Today() is asked and stays until the test ends. The moment itself
    // is unaffected, since it is handed over as milliseconds since the epoch.
    const TimeZoneSet set(zone);
    QtClock::Sources sources;
    sources.wall = [moment] {
        return std::chrono::system_clock::time_point(
            std::chrono::milliseconds(moment.toMSecsSinceEpoch()));
    };
    QtClock clock(sources);
    const Date date = clock.Today();
    QCOMPARE(QDate(date.year, date.month, date.day), today);
}

void QtLayerTest::messageBoxHasOnlyOk() {
    QtDialogs dialogs;
    QString title;
    QString text;
    // Neither -1 nor the Warning icon below can pass the final comparisons, so a lambda that never
    // filled them in fails the test.
    int buttons = -1;
    QMessageBox::Icon icon = QMessageBox::Warning;
    // Queued before the blocking call, because nothing after that call runs until the box is
    // closed. The findings are copied into locals and compared once it has returned.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        QTest::keyClick(box, Qt::Key_Return);
    });
    dialogs.MessageBox("Congratulation! You got 420");
    QCOMPARE(title, QStringLiteral("Quorix"));
    QCOMPARE(text, QStringLiteral("Congratulation! You got 420"));
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(buttons, 1);
}

void QtLayerTest::inputBoxReturnsTextOrEmptyOnCancel_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    // An empty typed value tells the test to leave the field alone, so the default is what comes
    // back.
    QTest::newRow("OK with the default") << true << QString() << "Player";
    QTest::newRow("OK with a name") << true << "Ada"
                                    << "Ada";
    // The name is entered before the box is rejected, which shows that Cancel discards it.
    QTest::newRow("Cancel") << false << "Ada"
                            << "";
}

void QtLayerTest::inputBoxReturnsTextOrEmptyOnCancel() {
    QFETCH(bool, accept);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QtDialogs dialogs;
    QString prompt;
    QString title;
    QString shownDefault;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        prompt = box->labelText();
        title = box->windowTitle();
        shownDefault = box->textValue();
        if (!typed.isEmpty()) {
            box->setTextValue(typed);
        }
        if (accept) {
            box->accept();
        } else {
            box->reject();
        }
    });
    const std::string result = dialogs.InputBox("Enter your name", "Quorix", "Player");
    QCOMPARE(QString::fromStdString(result), answer);
    QCOMPARE(prompt, QStringLiteral("Enter your name"));
    QCOMPARE(title, QStringLiteral("Quorix"));
    QCOMPARE(shownDefault, QStringLiteral("Player"));
}

void QtLayerTest::checkedInputBoxKeepsARefusedEntryUntilItIsMended() {
    QtDialogs dialogs;
    std::vector<std::string> checked;
    const auto check = [&](const std::string& entry) {
        checked.push_back(entry);
        // An empty string accepts the entry; other text is the reason for refusing it, which the
        // box shows.
        return entry == "12" ? std::string() : "'" + entry + "' is not a deal number.";
    };
    QString shownAfterRefusal, keptText, selected;
    bool openAfterRefusal = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        box->setTextValue(QStringLiteral("0"));
        // The key is handled before keyClick returns, so the following lines see the same box just
        // after the refusal.
        QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Return);
        openAfterRefusal = box->isVisible();
        shownAfterRefusal = box->labelText();
        keptText = box->textValue();
        selected = box->findChild<QLineEdit*>()->selectedText();
        // Mended: typed over the selected entry.
        QTest::keyClicks(box->findChild<QLineEdit*>(), QStringLiteral("12"));
        QTest::keyClick(box->findChild<QLineEdit*>(), Qt::Key_Return);
    });
    const std::string result = dialogs.CheckedInputBox("Deal number:", "Quorix", "", check);
    QVERIFY(openAfterRefusal);
    QCOMPARE(shownAfterRefusal, QStringLiteral("'0' is not a deal number.\nDeal number:"));
    QCOMPARE(keptText, QStringLiteral("0"));
    // The whole entry is selected, so typing 12 replaces the 0 instead of being added to it.
    QCOMPARE(selected, QStringLiteral("0"));
    QCOMPARE(result, std::string("12"));
    // One check for each attempt, in order: the refused entry, then the mended one.
    QCOMPARE(checked, (std::vector<std::string>{"0", "12"}));

    // Cancel after a refusal answers nothing.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        box->setTextValue(QStringLiteral("x"));
        // Calls accept() directly, without a key, and the box must still refuse and stay open.
        box->accept();
        QVERIFY(box->isVisible());
        box->reject();
    });
    QCOMPARE(dialogs.CheckedInputBox("Deal number:", "Quorix", "", check), std::string());
}

void QtLayerTest::yesNoBoxAnswersNoByDefault() {
    QtDialogs dialogs;
    // NoButton stands for pressing no particular button: the test sends Return instead, and the
    // default must answer no.
    const struct {
        QMessageBox::StandardButton press;
        bool yes;
    } cases[] = {
        {QMessageBox::NoButton, false}, {QMessageBox::Yes, true}, {QMessageBox::No, false}};
    for (const auto& c : cases) {
        QString text;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            text = box->text();
            if (c.press == QMessageBox::NoButton) {
                QTest::keyClick(box, Qt::Key_Return); // the default
            } else {
                box->button(c.press)->click();
            }
        });
        QCOMPARE(dialogs.AskYesNo("Leave the game in play?"), c.yes);
        QCOMPARE(text, QStringLiteral("Leave the game in play?"));
    }
}

void QtLayerTest::boxesTakeTheWindowScale() {
    QtDialogs dialogs;
    qreal points[2] = {};
    for (const qreal scale : {1.0, 2.0}) {
        // Set before the box is made. The scale outlasts the call, so it is put back to 1.0 after
        // the loop, and the last comparison then expects plain twips conversion, 7200 / 15 = 480.
        SetWindowScale(scale);
        QTimer::singleShot(0, [&points, scale] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box != nullptr);
            // At the table's own size the box keeps the font it always had.
            QCOMPARE(box->testAttribute(Qt::WA_SetFont), scale != 1.0);
            points[scale == 1.0 ? 0 : 1] = box->font().pointSizeF();
            box->close();
        });
        dialogs.MessageBox("Congratulation! You got 420");
    }
    SetWindowScale(1.0);
    // Without this check, two sizes left at 0 would pass the doubling test below, as 0 is twice 0.
    QVERIFY(points[0] > 0);
    QCOMPARE(points[1], 2 * points[0]);
    QCOMPARE(ScaledPixels(7200), TwipsToPixels(7200));
}

void QtLayerTest::cardImageClicks() {
    CardImage card;
    card.resize(73, 98);
    card.show();
    // The spy's count accumulates over the test, so a size that stays at 1 means the latest action
    // sent no signal.
    QSignalSpy clicks(&card, &CardImage::clicked);
    QTest::mouseClick(&card, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    QTest::mouseClick(&card, Qt::RightButton);
    QCOMPARE(clicks.size(), 1);
    // Pressed on the card, released outside: no click, as with a button.
    QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(10, 10));
    // The card is 73 pixels wide, so x = 200 lies well outside it.
    QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(200, 10));
    QCOMPARE(clicks.size(), 1);
    card.setEnabled(false);
    QTest::mouseClick(&card, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
}

void QtLayerTest::boxButtonsHaveNoIcons() {
    // The application's style is owned by the application from here on.
    QApplication::setStyle(new IconButtonsStyle);
    // The style is already in place when the boxes below are created, so an "OK" without " with
    // icon" means the picture was kept off although the style asks for it.
    QtDialogs dialogs;
    QStringList message;
    QTimer::singleShot(0, [&] { message = ButtonsWithIcons(); });
    dialogs.MessageBox("Congratulation! You got 420");
    QCOMPARE(message, QStringList{"OK"});
    QStringList input;
    QTimer::singleShot(0, [&] { input = ButtonsWithIcons(); });
    dialogs.InputBox("Enter your name", "Quorix", "Player");
    input.sort();
    QCOMPARE(input, (QStringList{"Cancel", "OK"}));
}

// In a build with Qt Widgets this main creates the QApplication that the boxes, fonts and styles
// need. The moc include after it brings in the meta-object code of a class declared in a source
// file.
QTEST_MAIN(QtLayerTest)
#include "qt_layer_test.moc"
