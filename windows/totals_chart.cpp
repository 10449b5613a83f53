// SPDX-License-Identifier: GPL-3.0-or-later
// The painted chart of game totals.
#include "windows/totals_chart.h"

#include "record/statistics.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QStringList>

#include <algorithm>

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

constexpr int kMargin = 4;
// One place per charted game, so that the bars keep their width as games are added.
constexpr std::size_t kSlots = kChartedGames;

} // namespace

TotalsChart::TotalsChart(QWidget* parent) : QWidget(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(ChartFactory);
        return true;
    }();
    (void)installed;
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(90);
    SetTotals({});
}

void TotalsChart::SetTotals(std::vector<std::int64_t> totals) {
    totals_ = std::move(totals);
    if (totals_.size() > kSlots) {
        totals_.erase(totals_.begin(), totals_.end() - static_cast<std::ptrdiff_t>(kSlots));
    }
    if (totals_.empty()) {
        setAccessibleName(QStringLiteral("Totals of the last games"));
        setAccessibleDescription(QStringLiteral("No finished game yet"));
    } else {
        QStringList shown;
        for (const std::int64_t total : totals_) {
            shown << QString::number(total);
        }
        setAccessibleName(QStringLiteral("Totals of the last %1 games").arg(totals_.size()));
        setAccessibleDescription(QStringLiteral("Oldest first: ") +
                                 shown.join(QStringLiteral(", ")));
    }
    update();
}

QSize TotalsChart::sizeHint() const {
    return {400, 120};
}

void TotalsChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Text));
    if (hasFocus()) {
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (totals_.empty()) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No finished game yet"));
        return;
    }
    const std::int64_t highest =
        std::max<std::int64_t>(1, *std::max_element(totals_.begin(), totals_.end()));
    const std::int64_t lowest =
        std::min<std::int64_t>(0, *std::min_element(totals_.begin(), totals_.end()));
    const int labelHeight = painter.fontMetrics().height();
    const QRect bars = area.adjusted(0, labelHeight, 0, 0);
    const double span = static_cast<double>(highest - lowest);
    const auto yOf = [&](std::int64_t value) {
        return bars.bottom() -
               static_cast<int>(static_cast<double>(value - lowest) / span * bars.height());
    };
    painter.drawText(area.left(), area.top(), area.width(), labelHeight,
                     Qt::AlignLeft | Qt::AlignVCenter, QString::number(highest));
    const int zero = yOf(0);
    const double slot = static_cast<double>(bars.width()) / static_cast<double>(kSlots);
    const int barWidth = std::max(1, static_cast<int>(slot * 0.75));
    const QColor bar = palette().color(QPalette::Highlight);
    for (std::size_t i = 0; i < totals_.size(); ++i) {
        // The newest stands at the right edge; fewer games leave room on the left.
        const auto place = static_cast<double>(kSlots - totals_.size() + i);
        const int left = bars.left() + static_cast<int>(place * slot);
        const int top = yOf(totals_[i]);
        painter.fillRect(QRect(QPoint(left, std::min(top, zero)),
                               QPoint(left + barWidth - 1, std::max(top, zero))),
                         bar);
    }
    painter.drawLine(bars.left(), zero, bars.right(), zero);
}

} // namespace quorix
