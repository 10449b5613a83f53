// SPDX-License-Identifier: GPL-3.0-or-later
// The Top Ten window: the list in a grid, and deleting an entry by double-click with D held.
#pragma once

#include "topten/topten_file.h"

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace quorix {

/// A modal dialog showing the top-ten file as rank, name, date and score. Its only change to
/// the list: while a capital D is held in the grid, a double-click deletes the clicked row.
class TopTenWindow : public QDialog {
    Q_OBJECT

public:
    /// Builds the window and fills the grid from the file of `file`. Should building it fail, a
    /// message box shows the reason followed by "frmGrid" and the window keeps what was filled.
    explicit TopTenWindow(TopTenPlace file = PlayerTopTen(), QWidget* parent = nullptr);

    /// Reads the file, sorts it and shows it in rows 1..10; rows past the list show only ranks.
    void FillTopTenGrid();
    /// Writes the list as the grid shows it without grid row `row`, then shows the file again.
    void DeleteTopTenRow(int row);
    /// Whether a double-click now deletes: a capital D was pressed and no key released since.
    bool deleteArmed() const { return deleteArmed_; }

protected:
    /// Watches the grid's keys: a capital D arms the deletion, a real key release disarms it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void OnGridDoubleClick();

    TopTenPlace file_;
    QTableWidget* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool deleteArmed_ = false;
};

} // namespace quorix
