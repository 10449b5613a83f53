// SPDX-License-Identifier: GPL-3.0-or-later
// A small painted bar chart of game totals, the newest on the right.
#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

namespace quorix {

/// Draws one bar per total from a zero line, scaled to the largest, with that largest written
/// at the top. A screen reader reads it as a chart named by its accessible name, with every
/// total in its description; it takes the keyboard focus so that one can get to it.
class TotalsChart final : public QWidget {
    Q_OBJECT
public:
    explicit TotalsChart(QWidget* parent = nullptr);
    /// Shows `totals`, oldest first.
    void SetTotals(std::vector<std::int64_t> totals);
    /// The totals shown.
    const std::vector<std::int64_t>& Totals() const { return totals_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::int64_t> totals_;
};

} // namespace quorix
