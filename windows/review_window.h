// SPDX-License-Identifier: GPL-3.0-or-later
// The Game review window: the ten hands of the game in play or of the last game, each with how
// it ended, and every distinct solution of the chosen hand once that hand is over.
#pragma once

#include "game/game_record.h"
#include "record/record_file.h"
#include "record/review.h"

#include <QDialog>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace quorix {

/// The modal Game review. Its controls: "ReviewSummary" (the deal and the game's state),
/// "ReviewHands" (one row per hand), "ReviewSolutions" (the solutions of the chosen hand),
/// "PlayDealAgain" and "ReviewClose". Escape closes it.
class FormReview : public QDialog {
    Q_OBJECT

public:
    /// Reviews `tableGame` when the table has dealt it in this run (in play, `inPlay`, also
    /// between its hands, or just over), otherwise the last game of the record at `record`, so
    /// the last game is there after a restart too.
    FormReview(const GameRecord& tableGame, bool inPlay,
               std::filesystem::path record = RecordPath(), QWidget* parent = nullptr);

    /// What "Play this deal again" does with the deal's number: true when it started the deal,
    /// and the window closes; false (the player kept the game in play) leaves it open. Until it
    /// is set, and for a game recorded without a number, the button is disabled.
    void SetReplay(std::function<bool(std::int32_t)> replay);

    /// Lists every distinct solution of `reviewed`, a hand that has ended, in `list`, the
    /// player's own marked and the one shown named, as the review lists them, with the keyboard
    /// on the marked one.
    static void ListSolutions(QListWidget* list, const ReviewedHand& reviewed);

    /// The game shown; none when nothing has been played or recorded.
    const std::optional<GameRecord>& Game() const { return game_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// What the summary says first of a daily game: its day, and once it is over whether it is
    /// the day's result or a replay, as the record at `record` has it.
    static QString DailySummary(const GameRecord& game, bool inPlay,
                                const std::filesystem::path& record);
    void FillHands();
    void ShowSolutions(int row);
    void ReplayDeal();

    std::optional<GameRecord> game_;
    std::vector<ReviewedHand> hands_;
    std::function<bool(std::int32_t)> replay_;
    /// The game shown is the one in play on the table.
    bool inPlay_ = false;
    QLabel* summary_ = nullptr;
    QTableWidget* handsTable_ = nullptr;
    QLabel* solutionsLabel_ = nullptr;
    QListWidget* solutions_ = nullptr;
    QPushButton* playAgain_ = nullptr;
    /// Copy result, for a daily game that is over: "CopyResult".
    QPushButton* copyResult_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace quorix
