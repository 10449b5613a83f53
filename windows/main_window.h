// SPDX-License-Identifier: GPL-3.0-or-later
// The main window Form_quorix: the game table on the screen. It forwards every event to the
// table model and renders every control from it; it holds no rule of the game.
#pragma once

#include "qt/opener.h"
#include "topten/topten_file.h"

#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAction;
class QLabel;
class QPushButton;
class QFrame;

namespace quorix {

struct SpeechPart;

/// What the table's speech says in words: each piece as `SpeechPart` has it, a formula with its
/// signs as words (`SpokenFormula`), joined into sentences.
QString SpokenText(const std::vector<SpeechPart>& parts);

class AnnouncedLabel;
class StatusLineLabel;
class CardImage;
class Dialogs;
class GameTable;

/// The main window. Control names follow the table layout: every widget's objectName is its
/// control name, and the members of a control array are named with their index appended
/// ("Card0".."Card3", "MOperator0".."MOperator5", "ActionCtrl0".."ActionCtrl2") and carry the
/// index in the dynamic property "index" as well.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    /// Builds the window and starts the model on it. `dialogs` shows the
    /// failure message of the Top Ten command.
    MainWindow(GameTable& table, Dialogs& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    /// Sets every widget from the model's state: pictures, enabled flags, texts, check marks,
    /// the timer. The only place that writes widgets after construction.
    void Render();

    /// Where the player's finished game was just stored in the top ten (1 for the best): the
    /// Top Ten window opens on that entry while the list holds it.
    void NoteSavedPlace(std::size_t place);

    /// What F1 and the About window hand the rules and the home page to; the desktop's own
    /// opener unless a test records instead.
    void SetUrlOpener(UrlOpener open) { open_ = std::move(open); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildTable();
    void BuildMenus();
    void ConnectControls();
    /// Render, but with `controls` false only what is seen: pictures and texts, not whether the
    /// controls can be used nor where the focus is.
    void Render(bool controls);
    /// Switches the game's controls on and off and moves the focus (see MoveFocus), which was
    /// on `focused` before this render.
    void RenderControls(QWidget* focused);
    /// Passes a typed character to the model; true when the key carried one.
    bool ForwardKey(const QKeyEvent* event);
    /// Hides this window while `openDialog` runs its modal window, then shows it again.
    void RunWhileHidden(const std::function<void()>& openDialog);
    void OpenTopTen();
    /// Game/Daily deal: today's deal, introduced by its day when it is heard.
    void PlayDaily();
    /// Whether a practice hand has just ended whose solutions have not been shown yet.
    bool PracticeHandToShow() const;
    /// Shows the solutions of the practice hand that has just ended, and deals the next one
    /// when the player asks.
    void ShowPracticeSolutions();
    /// What is said before the table's own words after Game/Daily deal: the deal's day, and
    /// which day's deal it is when the clock lies outside the daily dates.
    QString DailyIntro() const;
    /// The status line's note for a daily deal of a clamped date.
    QString DailyNoteText() const;
    /// Keeps the keyboard focus, which was on `focused` before this render, on a sensible
    /// enabled control as the game moves on: the first card after a deal, the next card after
    /// one is played, Erase when the cards went into a wrong formula, Next when a hand ends, the
    /// status line while no control can be used.
    void MoveFocus(QWidget* focused);
    /// The first control in the tab order that the game lets the player use, or none.
    QWidget* FirstEnabledControl() const;
    /// The game's controls whose use the model switches on and off: cards, operators, actions,
    /// Erase and No Solution.
    std::vector<QWidget*> Controls() const;
    /// Whether the model lets the player use `control` now, whatever the widget shows yet; for
    /// anything but a game control, whether it is enabled (never for the status line, which
    /// only holds the focus while nothing else can).
    bool Usable(const QWidget* control) const;
    /// Keeps the table's geometry and fonts at its own size, which every table size scales.
    void RememberLayout();
    /// Lays the table out at `scale` times its own size.
    void ApplyTableSize(qreal scale);

    struct Placed {
        QWidget* widget;
        QRect geometry; ///< at the table's own size; empty for what only takes the font
        QFont font;
    };
    std::vector<Placed> layout_;
    std::vector<QAction*> tableSizes_;
    int shownSize_ = 100;
    std::uint64_t focusedDeals_ = 0;
    bool shownEntry_ = false;

    GameTable& table_;
    Dialogs& dialogs_;
    UrlOpener open_ = OpenWithDesktop;
    /// The entry of the player's last game that went into the top ten.
    std::optional<TopTenRecord> ownEntry_;

    QWidget* area_ = nullptr;
    AnnouncedLabel* userFormula_ = nullptr;
    AnnouncedLabel* handPanel_ = nullptr;
    AnnouncedLabel* clockTick_ = nullptr;
    AnnouncedLabel* totalScore_ = nullptr;
    StatusLineLabel* statusPanel_ = nullptr;
    std::array<QPushButton*, 6> operators_{};
    std::array<QPushButton*, 3> actions_{};
    QPushButton* clearFormula_ = nullptr;
    QPushButton* noSolution_ = nullptr;
    std::array<CardImage*, 4> cards_{};
    /// The picture index each card shows now, so a render draws a picture only when it changes.
    std::array<int, 4> shownPicture_{-2, -2, -2, -2};
    qreal shownRatio_ = 0.0;
    QTimer timer1_{this};

    QAction* start_ = nullptr;
    QAction* daily_ = nullptr;
    QAction* copyResult_ = nullptr;
    /// The deal count when the solutions of a practice hand were last shown.
    std::uint64_t practiceShown_ = 0;
    /// What the table said as the practice hand ended, for its solutions' window to say.
    QString practiceSpeech_;
    bool announceDaily_ = false;
    QAction* topTen_ = nullptr;
    QAction* exit_ = nullptr;
    QAction* background_ = nullptr;
    QAction* soundEffect_ = nullptr;
    QAction* check_ = nullptr;
    QAction* about_ = nullptr;
};

} // namespace quorix
