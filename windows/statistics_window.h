// SPDX-License-Identifier: GPL-3.0-or-later
// The Statistics window: the player's record in figures, a chart of the last totals, and Reset.
#pragma once

#include "record/record_file.h"

#include <QDialog>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;

namespace quorix {

class AnnouncedLabel;
class TotalsChart;

/// The modal Statistics window over the record at a path. Each figure is a label named for it
/// ("GamesFinished", "BestTotal", "MeanTotal", "RecentMeanTotal", "HandsSolved",
/// "NoSolutionClaims", "SolverUses", "HintsTaken", "FastestSolvedHand", "MeanSolvedSeconds"),
/// then the chart "TotalsChart", a note on lines that could not be read ("RecordNote"), and
/// the buttons "ResetRecord" and "StatisticsClose". Escape closes it.
class FormStatistics : public QDialog {
    Q_OBJECT

public:
    /// Builds the window from the record at `record` and, when a game is in play, from the
    /// hands of `inPlay` so far, which the record holds only once the game ends.
    /// After the figures come the daily deal's lines ("DailyToday", "DailyStreak",
    /// "DailyLongestStreak") and the practice hands ("PracticeHands"); the daily lines stand as on
    /// `today`, the local date of the game's clock (the system's date when none is given).
    explicit FormStatistics(std::filesystem::path record = RecordPath(),
                            std::optional<GameRecord> inPlay = std::nullopt,
                            QWidget* parent = nullptr, std::optional<Date> today = std::nullopt);

    /// Reads the record again and shows what it holds.
    void Refresh();

private:
    void ConfirmReset();
    /// A count of days as the streak lines show it.
    static QString Days(std::int64_t count);

    std::filesystem::path record_;
    std::optional<GameRecord> inPlay_;
    Date today_;
    /// The daily deal's lines, after the figures.
    std::vector<std::pair<QString, AnnouncedLabel*>> dailyValues_;
    std::vector<AnnouncedLabel*> values_;
    TotalsChart* chart_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace quorix
