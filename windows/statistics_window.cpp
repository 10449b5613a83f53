// SPDX-License-Identifier: GPL-3.0-or-later
// The Statistics window on Qt Widgets.
#include "windows/statistics_window.h"

#include "record/review.h"
#include "record/statistics.h"
#include "windows/totals_chart.h"
#include "qt/accessible.h"
#include "qt/qtdialogs.h"
#include "qt/twips.h"
#include "record/daily_record.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <utility>

namespace quorix {
namespace {

// The figures in the order shown: control name and caption.
constexpr std::array<std::pair<const char*, const char*>, 10> kFigures{{
    {"GamesFinished", "Games finished"},
    {"BestTotal", "Best total"},
    {"MeanTotal", "Mean total"},
    {"RecentMeanTotal", "Mean of the last ten"},
    {"HandsSolved", "Hands you solved"},
    {"NoSolutionClaims", "No Solution claims"},
    {"SolverUses", "Solver used"},
    {"HintsTaken", "Hints taken"},
    {"FastestSolvedHand", "Fastest solved hand"},
    {"MeanSolvedSeconds", "Mean seconds of a solved hand"},
}};

// Shown where an optional figure is empty, so that a missing mean or best total is not taken for a
// zero.
constexpr const char* kNone = "none yet";

// A figure the keyboard can come back to: Tab stops on it and a screen reader reads it there,
// its caption and its value, as often as the player likes; its focus shows as a frame.
class FigureLabel final : public AnnouncedLabel {
public:
    using AnnouncedLabel::AnnouncedLabel;

protected:
    // The label paints itself first, so the frame lies over its text. initFrom does not fill in
    // the background colour, which a style may use to choose a frame that stands out, so it is set
    // by hand.
    void paintEvent(QPaintEvent* event) override {
        AnnouncedLabel::paintEvent(event);
        if (hasFocus()) {
            QStyleOptionFocusRect frame;
            frame.initFrom(this);
            frame.backgroundColor = palette().window().color();
            QStylePainter painter(this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
        }
    }
};

// Points are whole numbers; a mean is rounded to the nearest, ties to the even one.
QString Points(std::optional<double> mean) {
    // nearbyint follows the current rounding mode, by default ties to even: 212.5 gives 212 and
    // 213.5 gives 214, where std::round would give 213 for the first.
    return mean ? QString::number(static_cast<qint64>(std::nearbyint(*mean)))
                : QString::fromLatin1(kNone);
}

// Both forms come from the caller, as the plural is not always a final s ("game recorded", "games
// recorded"). Zero takes the plural: "0 times".
QString Plural(int count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}

// Returns one text for each entry of kFigures, in the same order. Refresh pairs the two by
// position alone, so a figure added, dropped or moved here must change in kFigures too.
QStringList FigureTexts(const RecordStatistics& figures) {
    QStringList texts;
    QString games = QString::number(figures.gamesFinished);
    // The case with both extras is tested first, because "and" belongs before the last part only:
    // 12 finished, 2 left and one in play read "12, 2 left unfinished, and 1 in play".
    if (figures.gamesLeft > 0 && figures.countsGameInPlay) {
        games += QStringLiteral(", %1 left unfinished, and 1 in play").arg(figures.gamesLeft);
    } else if (figures.gamesLeft > 0) {
        games += QStringLiteral(", and %1 left unfinished").arg(figures.gamesLeft);
    } else if (figures.countsGameInPlay) {
        games += QStringLiteral(", and 1 in play");
    }
    texts << games;
    texts << (figures.bestTotal ? QString::number(*figures.bestTotal) : QString::fromLatin1(kNone));
    texts << Points(figures.meanTotal);
    QString recent = Points(figures.recentMeanTotal);
    // The caption promises the last ten games, so a mean over fewer says how many it rests on, as
    // in "180 (of 4 games)". With none counted, nothing is added.
    if (figures.recentGames > 0 && figures.recentGames < static_cast<int>(kRecentGames)) {
        recent += QStringLiteral(" (of %1)").arg(Plural(figures.recentGames, "game", "games"));
    }
    texts << recent;
    texts << QString::number(figures.handsSolved);
    texts << QStringLiteral("%1 right, %2 wrong").arg(figures.rightClaims).arg(figures.wrongClaims);
    texts << Plural(figures.solverUses, "time", "times");
    texts << QString::number(figures.hints);
    // The hand's values follow its time, as in "7 seconds (3 3 8 8)".
    if (figures.fastestSolved) {
        QStringList values;
        for (const int value : HandValues(*figures.fastestSolved)) {
            values << QString::number(value);
        }
        texts << QStringLiteral("%1 (%2)").arg(
            Plural(static_cast<int>(figures.fastestSolved->seconds), "second", "seconds"),
            values.join(QLatin1Char(' ')));
    } else {
        texts << QString::fromLatin1(kNone);
    }
    // One decimal, with a point in every locale: 14.26 reads "14.3".
    texts << (figures.meanSolvedSeconds ? QString::number(*figures.meanSolvedSeconds, 'f', 1)
                                        : QString::fromLatin1(kNone));
    return texts;
}

// The three notes are independent and can appear together, joined by spaces. With nothing to
// report the result is empty, which Refresh takes as the sign to hide the label.
QString NoteText(const RecordContents& contents, const std::filesystem::path& record) {
    QStringList notes;
    if (!contents.error.empty()) {
        notes << QStringLiteral("The record could not be read: %1.")
                     .arg(QString::fromStdString(contents.error));
    }
    if (contents.unreadableLines > 0) {
        const bool one = contents.unreadableLines == 1;
        // All four texts go in through a single arg call, so a "%1" within the record's path is
        // left as it stands and not filled by a later argument.
        notes << QStringLiteral("%1 of the record could not be read; %2 kept in %3 as %4.")
                     .arg(Plural(contents.unreadableLines, "line", "lines"),
                          QString::fromLatin1(one ? "it is" : "they are"),
                          QString::fromStdString(record.string()),
                          QString::fromLatin1(one ? "it is" : "they are"));
    }
    if (contents.newerLines > 0) {
        notes << QStringLiteral("%1 by a newer version of Quorix %2 kept but not counted.")
                     .arg(Plural(contents.newerLines, "game recorded", "games recorded"),
                          QString::fromLatin1(contents.newerLines == 1 ? "is" : "are"));
    }
    return notes.join(QLatin1Char(' '));
}

// The finished games the chart shows with their days, as the figures take their totals.
std::vector<ChartedGame> ChartedGames(const std::vector<GameRecord>& games) {
    std::vector<ChartedGame> charted;
    for (const GameRecord& game : games) {
        // A game left or in play has no final total to plot. The rest keep the record's order, and
        // the list is not cut to kChartedGames here.
        if (game.finished) {
            charted.push_back({game.total, game.date});
        }
    }
    return charted;
}

} // namespace

// Builds the widgets empty and leaves every figure to Refresh, which uses all the labels, the
// chart and the note and so must run after they exist. The path and the game in play are kept as
// members because a reset computes the figures again.
FormStatistics::FormStatistics(std::filesystem::path record, std::optional<GameRecord> inPlay,
                               QWidget* parent, std::optional<Date> today)
    : QDialog(parent), record_(std::move(record)), inPlay_(std::move(inPlay)) {
    // The day is settled once, here: a window left open past midnight goes on judging the daily
    // streak by the day it was opened. A caller can pass a fixed day instead.
    if (today) {
        today_ = *today;
    } else {
        const QDate now = QDate::currentDate();
        today_ = {now.year(), now.month(), now.day()};
    }
    setObjectName(QStringLiteral("FormStatistics"));
    setWindowTitle(QStringLiteral("Statistics"));
    setFont(WindowFont());

    auto* figures = new QFormLayout;
    for (const auto& [name, caption] : kFigures) {
        // Read as the caption's words (the caption labels it) and then the figure, whose text is
        // its name too.
        auto* value = new FigureLabel(QString::fromLatin1(caption), this);
        value->setObjectName(QString::fromLatin1(name));
        // Labels take no focus by default. Tab now reaches the figure, while a mouse click does
        // not move the focus to it.
        value->setFocusPolicy(Qt::TabFocus);
        ScaleFocusFrame(value);
        // Given a string, addRow makes the caption's label itself and sets the value as its buddy,
        // which is what ties the caption to the figure for a screen reader.
        figures->addRow(QString::fromLatin1(caption) + QStringLiteral(":"), value);
        values_.push_back(value);
    }
    // These captions go through tr at run time, so they cannot sit in the constexpr table above.
    // Their order must match allTexts in Refresh.
    const std::pair<const char*, QString> dailyLines[] = {
        {"DailyToday", tr("Today's daily deal")},
        {"DailyStreak", tr("Daily streak")},
        {"DailyLongestStreak", tr("Longest daily streak")},
        {"PracticeHands", tr("Practice hands")},
    };
    for (const auto& [name, caption] : dailyLines) {
        auto* value = new FigureLabel(caption, this);
        value->setObjectName(QString::fromLatin1(name));
        value->setFocusPolicy(Qt::TabFocus);
        ScaleFocusFrame(value);
        figures->addRow(caption + QStringLiteral(":"), value);
        // The caption is kept beside its label, since Refresh needs it again for the spoken
        // description.
        dailyValues_.emplace_back(caption, value);
    }

    chart_ = new TotalsChart(this);
    chart_->setObjectName(QStringLiteral("TotalsChart"));
    auto* chartCaption = new QLabel(
        QStringLiteral("Totals of the last %1 finished games:").arg(kChartedGames), this);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("RecordNote"));
    note_->setWordWrap(true);

    // The platform's order of a dialog's buttons, and its Tab order with them.
    auto* buttons = new QDialogButtonBox(this);
    reset_ = buttons->addButton(QStringLiteral("&Reset"), QDialogButtonBox::ResetRole);
    reset_->setObjectName(QStringLiteral("ResetRecord"));
    reset_->setToolTip(QStringLiteral("Empty the record of your games"));
    // Push buttons in a dialog are auto-default unless told otherwise. With that off for both
    // buttons, Enter pressed on a figure cannot set off a reset.
    reset_->setAutoDefault(false);
    ShowKeyboardFocus(reset_);
    close_ = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    close_->setObjectName(QStringLiteral("StatisticsClose"));
    close_->setAutoDefault(false);
    ShowKeyboardFocus(close_);
    connect(reset_, &QPushButton::clicked, this, &FormStatistics::ConfirmReset);
    // The button's role only decides its place here; the click itself closes the window, through
    // accept.
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(figures);
    layout->addWidget(chartCaption);
    layout->addWidget(chart_, 1);
    layout->addWidget(note_);
    layout->addWidget(buttons);

    Refresh();
    // Without this the focus could open on the first figure, as the figures come earlier in the
    // Tab order.
    close_->setFocus();
    // The height is asked for only after Refresh, so that it allows for the filled-in texts and
    // for the note if there is one.
    resize(ScaledPixels(7200), sizeHint().height());
}

// Runs at construction and again after a reset. The record is read once per run, and the figures,
// the daily standing, the chart and the note all draw on that one reading, so they agree with each
// other.
void FormStatistics::Refresh() {
    const RecordContents contents = ReadRecord(record_);
    // The game in play is handed over apart from the recorded games, as a pointer to the member,
    // or null when there is none.
    const RecordStatistics figures =
        ComputeStatistics(contents.games, inPlay_ ? &*inPlay_ : nullptr);
    const QStringList texts = FigureTexts(figures);
    QStringList spoken;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i]->SetShownText(texts[static_cast<qsizetype>(i)]);
        // A label that takes the focus is read by its caption (the label that names it) and its
        // own name, not its text: its name is the figure.
        values_[i]->setAccessibleName(texts[static_cast<qsizetype>(i)]);
        spoken << QStringLiteral("%1: %2.").arg(QString::fromLatin1(kFigures[i].second),
                                                texts[static_cast<qsizetype>(i)]);
    }
    const DailyStanding daily = ComputeDailyStanding(contents.games, today_);
    // A daily total of zero is still a result: the test is for a value being there, so it reads "0
    // points" and not "still to play".
    const QString dailyTexts[] = {
        daily.todayTotal ? tr("%1 points").arg(*daily.todayTotal) : tr("still to play"),
        Days(daily.currentStreak),
        Days(daily.longestStreak),
    };
    // Practice hands have a file of their own, whose path is derived from the record's, so a
    // window opened on another record finds the practice that goes with it.
    const PracticeContents practice = ReadPractice(PracticePath(record_));
    const PracticeStatistics practised = ComputePracticeStatistics(practice.hands);
    //: practice hands played, then those solved and those rightly claimed to have no solution
    const QString practiceText = practised.hands == 0
                                     ? tr("none yet")
                                     : tr("%1, %2 solved, %3 No Solution rightly")
                                           .arg(practised.hands)
                                           .arg(practised.solved)
                                           .arg(practised.rightClaims);
    // One text for each of the constructor's dailyLines, in the same order; the loop below is
    // bounded by the labels, so a label added there needs its text here.
    const QString allTexts[] = {dailyTexts[0], dailyTexts[1], dailyTexts[2], practiceText};
    for (std::size_t i = 0; i < dailyValues_.size(); ++i) {
        dailyValues_[i].second->SetShownText(allTexts[i]);
        dailyValues_[i].second->setAccessibleName(allTexts[i]);
        spoken << QStringLiteral("%1: %2.").arg(dailyValues_[i].first, allTexts[i]);
    }
    // A screen reader reads the window's description as the window opens, so the figures are
    // said at once; Tab goes back to each of them.
    setAccessibleDescription(spoken.join(QLatin1Char(' ')));
    chart_->SetGames(ChartedGames(contents.games));
    const QString note = NoteText(contents, record_);
    note_->setText(note);
    // Hidden when empty, so that the layout keeps no blank line for it.
    note_->setVisible(!note.isEmpty());
}

// Zero takes the plural, "0 days". Unlike Plural, this takes a 64-bit count and its words can be
// translated.
QString FormStatistics::Days(std::int64_t count) {
    return count == 1 ? tr("1 day") : tr("%1 days").arg(count);
}

void FormStatistics::ConfirmReset() {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quorix"),
                    QStringLiteral("Empty the record of all your games? The statistics start "
                                   "again from nothing; the top ten stays as it is."),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("ConfirmReset"));
    // Enter on the opened box answers No, so emptying the record takes a deliberate choice.
    box.setDefaultButton(QMessageBox::No);
    PrepareBoxButtons(&box);
    // Closing the box with Escape counts as No as well; anything but Yes leaves both files
    // untouched.
    if (box.exec() != QMessageBox::Yes) {
        return;
    }
    // An empty string means success. The practice file is emptied only once the record has been,
    // so a failure on the record leaves the practice hands alone, and the message carries
    // whichever error came up.
    std::string error = ResetRecord(record_);
    if (error.empty()) {
        error = ResetRecord(PracticePath(record_));
    }
    if (!error.empty()) {
        ShowMessageBox(
            this,
            QStringLiteral("The record was not emptied: %1.").arg(QString::fromStdString(error)));
    }
    // Runs after a failure too, so the window shows what the files hold now. A game in play is
    // still passed to the figures after a reset.
    Refresh();
}

} // namespace quorix
