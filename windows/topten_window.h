// SPDX-License-Identifier: GPL-3.0-or-later
// The Top Ten window: the list in a grid, and deleting an entry by double-click with D held.
#pragma once

#include "topten/topten_file.h"

#include <QDialog>

class QTableWidget;

namespace quorix {

/// A modal dialog showing the top-ten file as rank, name, date and score. Its only change to
/// the list: while a capital D is held in the grid, a double-click deletes the clicked row.
class TopTenWindow : public QDialog {
    Q_OBJECT

public:
    /// Builds the window and fills the grid from the file of `place`. Should building it fail,
    /// a message box shows the reason followed by "frmGrid" and the window keeps what was
    /// filled.
    explicit TopTenWindow(TopTenPlace place = PlayerTopTen(), QWidget* parent = nullptr);

    /// Makes the row of `own`, the player's own entry, the current one, where the keyboard
    /// starts; while the list does not hold it, the first entry stays current.
    void StartOn(const TopTenRecord& own);

protected:
    /// Watches the grid's keys: a capital D arms the deletion, a real key release disarms it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildGrid();
    void ShowList();
    void DeleteRowIfArmed();

    TopTenPlace place_;
    /// The list as the grid shows it: row r holds entry r - 1.
    TopTenList shown_;
    QTableWidget* grid_ = nullptr;
    /// Set by a capital D pressed in the grid, cleared by any real key release.
    bool deleteArmed_ = false;
};

} // namespace quorix
