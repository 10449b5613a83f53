// SPDX-License-Identifier: GPL-3.0-or-later
// A small painted bar chart of game totals, the oldest on the left.
#pragma once

#include "base/ports.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

namespace quorix {

/// One bar of the chart: a finished game's total and the day it was played.
struct ChartedGame {
    std::int64_t total = 0;
    Date date;
};

/// Draws one bar per game from the left, in the order played, over an axis with a few round
/// values; a total of 0 shows as a sliver on the zero line, and the mean of the games shown is
/// a dashed line. The game of the bar pointed at, or chosen with the keyboard, is written above
/// the bars with its date and total (and is the bar's tooltip). With the keyboard focus, Left
/// and Right (Home, End) choose a bar and the screen reader says its game. A screen reader
/// reads the chart as a chart named by its accessible name, with every total in its
/// description.
class TotalsChart final : public QWidget {
    Q_OBJECT
public:
    explicit TotalsChart(QWidget* parent = nullptr);
    /// Shows `games`, oldest first; the last kChartedGames of them when there are more.
    void SetGames(std::vector<ChartedGame> games);
    /// The totals shown, oldest first.
    std::vector<std::int64_t> Totals() const;
    /// What the chart says of bar `index` (0 the oldest): its place, date and total.
    QString BarText(int index) const;
    /// The bar chosen with the keyboard; none until the chart has had the focus.
    std::optional<int> CurrentBar() const;
    /// The bar under `point` (in the chart's coordinates), if any.
    std::optional<int> BarAt(QPoint point) const;
    /// The round values the axis is marked with, lowest first.
    std::vector<std::int64_t> AxisValues() const;
    /// Where bar `index` is drawn.
    QRect BarRect(int index) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Scale {
        std::int64_t low = 0, high = 1, step = 1;
    };
    Scale AxisScale() const;
    /// The area the bars stand in, below the line of text and right of the axis values.
    QRect PlotArea() const;
    int YOf(std::int64_t value, const Scale& scale, const QRect& plot) const;
    void Choose(int index);

    std::vector<ChartedGame> games_;
    int current_ = -1;
    int hovered_ = -1;
};

} // namespace quorix
