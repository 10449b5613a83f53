// SPDX-License-Identifier: GPL-3.0-or-later
// The painted chart of game totals.
#include "windows/totals_chart.h"

#include "qt/announcer.h"
#include "record/statistics.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDate>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace quorix {
namespace {

// Read as a chart rather than as an empty pane.
class ChartAccessible final : public QAccessibleWidget {
public:
    explicit ChartAccessible(QWidget* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
};

QAccessibleInterface* ChartFactory(const QString&, QObject* object) {
    if (auto* chart = qobject_cast<TotalsChart*>(object)) {
        return new ChartAccessible(chart);
    }
    return nullptr;
}

// About this many steps between the zero line and the top of the axis.
constexpr double kSteps = 4.0;

// The round step (1, 2 or 5 times a power of ten) that cuts `span` into about kSteps parts.
std::int64_t RoundStep(std::int64_t span) {
    const double raw = static_cast<double>(std::max<std::int64_t>(span, 1)) / kSteps;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / power;
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::llround(nice * power)));
}

double Mean(const std::vector<ChartedGame>& games) {
    double sum = 0;
    for (const ChartedGame& game : games) {
        sum += static_cast<double>(game.total);
    }
    return sum / static_cast<double>(games.size());
}

QString Points(double value) {
    return QString::number(static_cast<qint64>(std::nearbyint(value)));
}

} // namespace

TotalsChart::TotalsChart(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(ChartFactory);
        return true;
    }();
    (void)installed;
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    SetGames({});
}

void TotalsChart::SetGames(std::vector<ChartedGame> games) {
    games_ = std::move(games);
    if (games_.size() > kChartedGames) {
        games_.erase(games_.begin(), games_.end() - static_cast<std::ptrdiff_t>(kChartedGames));
    }
    current_ = -1;
    hovered_ = -1;
    if (games_.empty()) {
        setAccessibleName(QStringLiteral("Totals of the last games"));
        setAccessibleDescription(QStringLiteral("No finished game yet"));
    } else {
        QStringList shown;
        for (const ChartedGame& game : games_) {
            shown << QString::number(game.total);
        }
        setAccessibleName(games_.size() == 1
                              ? QStringLiteral("Total of the last game")
                              : QStringLiteral("Totals of the last %1 games").arg(games_.size()));
        setAccessibleDescription(QStringLiteral("Oldest first: %1; mean %2. Left and Right read "
                                                "each game's date and total.")
                                     .arg(shown.join(QStringLiteral(", ")), Points(Mean(games_))));
    }
    update();
}

std::vector<std::int64_t> TotalsChart::Totals() const {
    std::vector<std::int64_t> totals;
    for (const ChartedGame& game : games_) {
        totals.push_back(game.total);
    }
    return totals;
}

QString TotalsChart::BarText(int index) const {
    if (index < 0 || index >= static_cast<int>(games_.size())) {
        return {};
    }
    const ChartedGame& game = games_[static_cast<std::size_t>(index)];
    const QString date = QLocale().toString(QDate(game.date.year, game.date.month, game.date.day),
                                            QLocale::ShortFormat);
    return QStringLiteral("Game %1 of %2, %3: %4 points")
        .arg(index + 1)
        .arg(games_.size())
        .arg(date)
        .arg(game.total);
}

std::optional<int> TotalsChart::CurrentBar() const {
    return current_ >= 0 ? std::optional<int>(current_) : std::nullopt;
}

TotalsChart::Scale TotalsChart::AxisScale() const {
    std::int64_t highest = 0, lowest = 0;
    for (const ChartedGame& game : games_) {
        highest = std::max(highest, game.total);
        lowest = std::min(lowest, game.total);
    }
    Scale scale;
    scale.step = RoundStep(highest - lowest);
    // Whole steps from below the lowest to above the highest, zero among them.
    scale.high = std::max<std::int64_t>(1, (highest + scale.step - 1) / scale.step) * scale.step;
    scale.low = lowest < 0 ? -((-lowest + scale.step - 1) / scale.step) * scale.step : 0;
    return scale;
}

std::vector<std::int64_t> TotalsChart::AxisValues() const {
    std::vector<std::int64_t> values;
    if (games_.empty()) {
        return values;
    }
    const Scale scale = AxisScale();
    for (std::int64_t value = scale.low; value <= scale.high; value += scale.step) {
        values.push_back(value);
    }
    return values;
}

QRect TotalsChart::PlotArea() const {
    const QFontMetrics metrics = fontMetrics();
    const int margin = metrics.height() / 2;
    int labels = 0;
    for (const std::int64_t value : AxisValues()) {
        labels = std::max(labels, metrics.horizontalAdvance(QString::number(value)));
    }
    // A line of text above for the game pointed at, half a line below for the lowest value.
    return rect().adjusted(margin + labels + margin, margin + metrics.height() + margin, -margin,
                           -margin);
}

int TotalsChart::YOf(std::int64_t value, const Scale& scale, const QRect& plot) const {
    const double share =
        static_cast<double>(value - scale.low) / static_cast<double>(scale.high - scale.low);
    return plot.bottom() - static_cast<int>(std::lround(share * plot.height()));
}

QRect TotalsChart::BarRect(int index) const {
    if (index < 0 || index >= static_cast<int>(games_.size())) {
        return {};
    }
    const QRect plot = PlotArea();
    const Scale scale = AxisScale();
    // As wide as the room allows, up to two lines of text: a few games do not turn into slabs.
    const double slot =
        std::min(static_cast<double>(plot.width()) / static_cast<double>(games_.size()),
                 2.0 * fontMetrics().height());
    const int width = std::max(2, static_cast<int>(slot * 0.7));
    const int left = plot.left() + static_cast<int>(index * slot + (slot - width) / 2);
    const int zero = YOf(0, scale, plot);
    int top = YOf(games_[static_cast<std::size_t>(index)].total, scale, plot);
    // A total of 0 still has a bar: a sliver standing on the zero line.
    const int sliver = std::max(3, fontMetrics().height() / 5);
    if (std::abs(zero - top) < sliver) {
        top = zero - sliver;
    }
    return QRect(QPoint(left, std::min(top, zero)), QPoint(left + width - 1, std::max(top, zero)));
}

std::optional<int> TotalsChart::BarAt(QPoint point) const {
    const QRect plot = PlotArea();
    for (int i = 0; i < static_cast<int>(games_.size()); ++i) {
        // The whole height of the plot over a bar counts, so that a short bar is easy to hit.
        const QRect bar = BarRect(i);
        if (QRect(bar.left() - 1, plot.top(), bar.width() + 2, plot.height() + 1).contains(point)) {
            return i;
        }
    }
    return std::nullopt;
}

QSize TotalsChart::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 64, metrics.height() * 10};
}

QSize TotalsChart::minimumSizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    return {metrics.averageCharWidth() * 40, metrics.height() * 7};
}

bool TotalsChart::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const std::optional<int> bar = BarAt(help->pos())) {
            QToolTip::showText(help->globalPos(), BarText(*bar), this, BarRect(*bar));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QWidget::event(event);
}

void TotalsChart::Choose(int index) {
    if (games_.empty()) {
        return;
    }
    current_ = std::clamp(index, 0, static_cast<int>(games_.size()) - 1);
    // Said even when the bar stays (Right on the newest), so that every press is answered.
    Announce(BarText(current_));
    update();
}

void TotalsChart::keyPressEvent(QKeyEvent* event) {
    const int last = static_cast<int>(games_.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        Choose(current_ < 0 ? last : current_ - 1);
        break;
    case Qt::Key_Right:
        Choose(current_ < 0 ? last : current_ + 1);
        break;
    case Qt::Key_Home:
        Choose(0);
        break;
    case Qt::Key_End:
        Choose(last);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TotalsChart::focusInEvent(QFocusEvent* event) {
    // The newest game is shown at once; it is said with the first arrow key, after the screen
    // reader has read the chart itself.
    if (current_ < 0 && !games_.empty()) {
        current_ = static_cast<int>(games_.size()) - 1;
    }
    QWidget::focusInEvent(event);
    update();
}

void TotalsChart::mouseMoveEvent(QMouseEvent* event) {
    const int hovered = BarAt(event->position().toPoint()).value_or(-1);
    if (hovered != hovered_) {
        hovered_ = hovered;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void TotalsChart::leaveEvent(QEvent* event) {
    hovered_ = -1;
    update();
    QWidget::leaveEvent(event);
}

void TotalsChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QColor text = palette().color(QPalette::Text);
    painter.setPen(text);
    if (hasFocus()) {
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    const QFontMetrics metrics = fontMetrics();
    if (games_.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No finished game yet"));
        return;
    }
    const QRect plot = PlotArea();
    const Scale scale = AxisScale();
    const int margin = metrics.height() / 2;

    // The axis: its round values, each with a faint line across.
    QColor grid = palette().color(QPalette::Mid);
    for (const std::int64_t value : AxisValues()) {
        const int y = YOf(value, scale, plot);
        painter.setPen(value == 0 ? text : grid);
        painter.drawLine(plot.left(), y, plot.right(), y);
        painter.setPen(text);
        painter.drawText(
            QRect(margin, y - metrics.height() / 2, plot.left() - 2 * margin, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(value));
    }
    painter.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());

    // The bars, oldest on the left; the one chosen or pointed at is framed.
    const QColor bar = palette().color(QPalette::Highlight);
    const int active = hovered_ >= 0 ? hovered_ : hasFocus() ? current_ : -1;
    for (int i = 0; i < static_cast<int>(games_.size()); ++i) {
        const QRect place = BarRect(i);
        painter.fillRect(place, i == active ? bar.darker(140) : bar);
        if (i == active) {
            painter.setPen(QPen(text, 2));
            painter.drawRect(place.adjusted(-1, -1, 1, 1));
        }
    }

    // The mean of the games shown, dashed, named at its right end.
    const double mean = Mean(games_);
    const int meanY = YOf(static_cast<std::int64_t>(std::llround(mean)), scale, plot);
    painter.setPen(QPen(text, 1, Qt::DashLine));
    painter.drawLine(plot.left(), meanY, plot.right(), meanY);
    painter.setPen(text);
    const QString meanText = QStringLiteral("mean %1").arg(Points(mean));
    const int meanWidth = metrics.horizontalAdvance(meanText);
    const QRect meanPlace(plot.right() - meanWidth - 2, meanY - metrics.height() - 1, meanWidth + 2,
                          metrics.height());
    painter.fillRect(meanPlace, palette().base());
    painter.drawText(meanPlace, Qt::AlignRight | Qt::AlignVCenter, meanText);

    // The game pointed at or chosen, in words above the bars.
    const QString told = active >= 0 ? BarText(active)
                                     : QStringLiteral("Point at a bar for its game's date and "
                                                      "total");
    painter.drawText(QRect(plot.left(), margin, plot.width(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, told);
}

} // namespace quorix
