// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: layout in twips, menus, and the forwarding of events to the table model.
#include "game/form_quorix.h"

#include "about/form_about.h"
#include "game/table.h"
#include "solver/check_window.h"
#include "topten/formscore.h"
#include "topten/scoree.h"
#include "ui/accessible.h"
#include "ui/cardart.h"
#include "ui/cardimage.h"
#include "ui/firstpaint.h"
#include "ui/ports.h"
#include "ui/twips.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QWindow>

#include <exception>

namespace quorix {
namespace {

// The window's inner area, 7665 x 3705 twips.
constexpr int kAreaWidthTwips = 7665;
constexpr int kAreaHeightTwips = 3705;

// The area under the menu bar: the window colour with the background picture on top, drawn
// from the top left at the screen's pixel ratio and kept until that ratio changes.
class TableArea final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        const qreal ratio = devicePixelRatioF();
        if (backing_.isNull() || backingRatio_ != ratio) {
            backing_ = CardArt::Background(ratio, size());
            backingRatio_ = ratio;
        }
        painter.drawPixmap(QPoint(0, 0), backing_);
    }

private:
    QPixmap backing_;
    qreal backingRatio_ = 0.0;
};

void StyleLabel(QLabel* label, const char* name, const QRect& place, const QFont& font,
                bool border) {
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // No auto-filled background: the table's picture shows through every label.
    label->setAutoFillBackground(false);
    if (border) {
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
        label->setLineWidth(1);
        label->setIndent(3);
    }
}

// A label that only names what is beside it.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, const QRect& place,
                  const QFont& font, bool border) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    StyleLabel(label, name, place, font, border);
    return label;
}

// A label that shows the game's state: read by a screen reader as `spokenName` with its text
// as the value, and every change of the text is announced.
AnnouncedLabel* MakeValueLabel(QWidget* parent, const char* name, const char* spokenName,
                               const QRect& place, const QFont& font) {
    auto* label = new AnnouncedLabel(QString::fromUtf8(spokenName), parent);
    StyleLabel(label, name, place, font, true);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const char* caption,
                        const QRect& place, const QFont& font, const char* toolTip) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setFont(font);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAutoDefault(false);
    if (toolTip != nullptr) {
        button->setToolTip(QString::fromUtf8(toolTip));
    }
    return button;
}

// A rectangle outline (Shape1, Shape2) that never takes a click meant for the controls in it.
void MakeOutline(QWidget* parent, const char* name, const QRect& place) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromUtf8(name));
    frame->setGeometry(place);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setLineWidth(1);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->lower();
}

} // namespace

FormQuorix::FormQuorix(GameTable& table, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), table_(table), dialogs_(dialogs) {
    // The background is the dearest picture of the first frame: render it while the window is
    // being built.
    CardArt::PrepareBackground(devicePixelRatioF(),
                               TwipsRect(0, 0, kAreaWidthTwips, kAreaHeightTwips).size());
    setObjectName(QStringLiteral("Form_quorix"));
    setWindowTitle(QStringLiteral("Quorix"));
    // The icon comes at seven sizes and is not part of the first frame; its pictures are read
    // on a worker thread.
    AfterFirstPaint(this, [this] {
        CardArt::LoadMainIconInBackground(this, [this](const QIcon& icon) { setWindowIcon(icon); });
    });
    // A fixed dialog border: a close box, no minimise or maximise box, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(SansSerifBold());
    BuildTable();
    BuildMenus();
    ConnectControls();
    // The window is exactly the menu bar over the fixed table area, whatever the menu font.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(500);
    connect(&timer1_, &QTimer::timeout, this, [this] {
        table_.Timer1_Timer();
        Render();
    });

    // The model shows its state before it blocks on a sound or a modal box, so the player sees
    // the judged formula while "Right!" sounds.
    table_.SetRenderHandler([this] {
        Render();
        if (isVisible()) {
            area_->repaint();
        }
    });
    table_.FormLoad();
    Render();
}

FormQuorix::~FormQuorix() {
    table_.SetRenderHandler(nullptr);
}

void FormQuorix::BuildTable() {
    area_ = new TableArea(this);
    area_->setObjectName(QStringLiteral("TableArea"));
    area_->setFixedSize(TwipsToPixels(kAreaWidthTwips), TwipsToPixels(kAreaHeightTwips));
    setCentralWidget(area_);

    MakeOutline(area_, "Shape2", TwipsRect(0, 0, 5175, 3255));
    MakeOutline(area_, "Shape1", TwipsRect(5160, 0, 2507, 3255));

    const QFont big = SansSerifBold(13.5);
    const QFont twelve = SansSerifBold(12);
    const QFont normal = SansSerifBold();

    userFormula_ =
        MakeValueLabel(area_, "UserFormula", "Formula", TwipsRect(240, 120, 3375, 375), big);
    handPanel_ = MakeValueLabel(area_, "handPanel", "Hand", TwipsRect(3960, 120, 615, 375), big);
    handPanel_->setAlignment(Qt::AlignCenter);

    // The captions are signs that a screen reader would spell out or skip; it reads words.
    static constexpr std::array<const char*, 6> kOperatorNames{
        "plus", "minus", "times", "divided by", "open bracket", "close bracket"};
    for (int i = 0; i < 6; ++i) {
        const std::string caption(GameTable::MOperatorCaption(i));
        operators_[i] = MakeButton(area_, QStringLiteral("MOperator%1").arg(i), caption.c_str(),
                                   TwipsRect(120 + 360 * i, 600, 375, 375), big, nullptr);
        operators_[i]->setProperty("index", i);
        operators_[i]->setAccessibleName(QString::fromLatin1(kOperatorNames[i]));
    }
    clearFormula_ = MakeButton(area_, QStringLiteral("ClearFormula"), "&Erase",
                               TwipsRect(2280, 600, 1335, 375), normal, "Clear out and re-enter");
    noSolution_ = MakeButton(area_, QStringLiteral("NoSolution"), "&No Solution",
                             TwipsRect(3600, 600, 1335, 375), normal,
                             "Click here, if you think this set has no solution");

    for (int i = 0; i < 4; ++i) {
        cards_[i] = new CardImage(area_);
        cards_[i]->setObjectName(QStringLiteral("Card%1").arg(i));
        cards_[i]->setProperty("index", i);
        cards_[i]->setGeometry(TwipsRect(240 + 1200 * i, 1680, 1095, 1470));
    }

    MakeLabel(area_, "Label1", "Bonus", TwipsRect(5280, 180, 615, 255), normal, false);
    clockTick_ =
        MakeValueLabel(area_, "ClockTick", "Bonus", TwipsRect(6000, 120, 1095, 375), twelve);
    MakeLabel(area_, "Label2", "Score", TwipsRect(5280, 645, 615, 255), normal, false);
    totalScore_ =
        MakeValueLabel(area_, "TotalScore", "Score", TwipsRect(6000, 600, 1095, 375), twelve);

    static constexpr std::array<const char*, 3> kActionCaptions{"&Next", "&Hint", "&Solver"};
    static constexpr std::array<const char*, 3> kActionTips{
        "Click to get next set of cards", "What little hint? Click here",
        "Let computer solve the puzzle for you"};
    for (int i = 0; i < 3; ++i) {
        actions_[i] = MakeButton(area_, QStringLiteral("ActionCtrl%1").arg(i), kActionCaptions[i],
                                 TwipsRect(6000, 1320 + 600 * i, 855, 375), normal, kActionTips[i]);
        actions_[i]->setProperty("index", i);
    }

    statusPanel_ =
        MakeValueLabel(area_, "StatusPanel", "Status", TwipsRect(12, 3240, 7644, 420), big);

    // Tab goes through the buttons in the table's order, in which ")" comes before "(".
    const std::array<QWidget*, 11> tabOrder{
        operators_[0], operators_[1], operators_[2], operators_[3], operators_[5], operators_[4],
        noSolution_,   clearFormula_, actions_[0],   actions_[1],   actions_[2]};
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}

void FormQuorix::BuildMenus() {
    QMenu* game = menuBar()->addMenu(QStringLiteral("&Game"));
    game->setObjectName(QStringLiteral("GAME"));
    start_ = game->addAction(QStringLiteral("&New"));
    start_->setObjectName(QStringLiteral("START"));
    topTen_ = game->addAction(QStringLiteral("&Top Ten"));
    topTen_->setObjectName(QStringLiteral("TOPTEN"));
    exit_ = game->addAction(QStringLiteral("E&xit"));
    exit_->setObjectName(QStringLiteral("MenuEXIT"));

    QMenu* options = menuBar()->addMenu(QStringLiteral("Options"));
    options->setObjectName(QStringLiteral("mnuOptions"));
    background_ = options->addAction(QStringLiteral("Background music"));
    background_->setObjectName(QStringLiteral("mnuBackground"));
    background_->setCheckable(true);
    soundEffect_ = options->addAction(QStringLiteral("Sound effects"));
    soundEffect_->setObjectName(QStringLiteral("mnuSoundeffect"));
    soundEffect_->setCheckable(true);
    check_ = options->addAction(QStringLiteral("&Check Special"));
    check_->setObjectName(QStringLiteral("menuCHECK"));
    // Never shown to the player; triggering the action still opens the window.
    check_->setVisible(false);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HELP"));
    about_ = help->addAction(QStringLiteral("&About"));
    about_->setObjectName(QStringLiteral("ABOUT"));
}

void FormQuorix::ConnectControls() {
    for (int i = 0; i < 4; ++i) {
        connect(cards_[i], &CardImage::clicked, this, [this, i] {
            table_.Card_Click(i);
            Render();
        });
    }
    for (int i = 0; i < 6; ++i) {
        connect(operators_[i], &QPushButton::clicked, this, [this, i] {
            table_.MOperator_Click(i);
            Render();
        });
    }
    for (int i = 0; i < 3; ++i) {
        connect(actions_[i], &QPushButton::clicked, this, [this, i] {
            table_.ActionCtrl_Click(i);
            Render();
        });
    }
    connect(clearFormula_, &QPushButton::clicked, this, [this] {
        table_.ClearFormula_Click();
        Render();
    });
    connect(noSolution_, &QPushButton::clicked, this, [this] {
        table_.NoSolution_Click();
        Render();
    });

    // Every button hands the keys it receives to the same handling as the window.
    for (QPushButton* button : area_->findChildren<QPushButton*>()) {
        button->installEventFilter(this);
    }

    connect(start_, &QAction::triggered, this, [this] {
        table_.START_Click();
        Render();
    });
    connect(topTen_, &QAction::triggered, this, &FormQuorix::OpenTopTen);
    connect(exit_, &QAction::triggered, this, &QWidget::close);
    connect(background_, &QAction::triggered, this, [this] {
        table_.mnuBackground_Click();
        Render();
    });
    connect(soundEffect_, &QAction::triggered, this, [this] {
        table_.mnuSoundeffect_Click();
        Render();
    });
    connect(check_, &QAction::triggered, this, [this] {
        RunWhileHidden([this] {
            CheckWindow dialog(this);
            dialog.exec();
        });
    });
    connect(about_, &QAction::triggered, this, [this] {
        RunWhileHidden([this] {
            FormAbout dialog(this);
            dialog.exec();
        });
    });
}

void FormQuorix::Render() {
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < 4; ++i) {
        const TableCard& card = table_.Card(i);
        const int picture = card.picture;
        if (picture != shownPicture_[i] || ratio != shownRatio_) {
            cards_[i]->SetPicture(picture < 0 ? QPixmap() : CardArt::Picture(picture, ratio),
                                  CardAccessibleName(picture));
            shownPicture_[i] = picture;
        }
        cards_[i]->setEnabled(card.enabled);
    }
    shownRatio_ = ratio;
    for (int i = 0; i < 6; ++i) {
        operators_[i]->setEnabled(table_.MOperatorEnabled(i));
    }
    for (int i = 0; i < 3; ++i) {
        actions_[i]->setEnabled(table_.ActionCtrlEnabled(i));
    }
    clearFormula_->setEnabled(table_.ClearFormulaEnabled());
    noSolution_->setEnabled(table_.NoSolutionEnabled());

    userFormula_->SetShownText(QString::fromStdString(table_.UserFormula()));
    handPanel_->SetShownText(QString::fromStdString(table_.handPanel()));
    clockTick_->SetShownText(QString::fromStdString(table_.ClockTick()));
    totalScore_->SetShownText(QString::fromStdString(table_.TotalScore()));
    statusPanel_->SetShownText(QString::fromStdString(table_.StatusPanel()));

    background_->setChecked(table_.mnuBackgroundChecked());
    soundEffect_->setChecked(table_.mnuSoundeffectChecked());

    if (table_.Timer1Enabled() != timer1_.isActive()) {
        if (table_.Timer1Enabled()) {
            timer1_.start();
        } else {
            timer1_.stop();
        }
    }
}

void FormQuorix::closeEvent(QCloseEvent* event) {
    // The close box and Game/Exit both end here: the switches are stored, then the program
    // ends as the last window closes.
    table_.FormUnload();
    event->accept();
}

bool FormQuorix::ForwardKey(const QKeyEvent* event) {
    const QString text = event->text();
    // Access keys (Alt+letter) and shortcuts are not typing; they stay with the menus and
    // the buttons.
    if (text.size() != 1 ||
        (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0) {
        return false;
    }
    const char16_t code = text.front().unicode();
    table_.KeyPress(code);
    Render();
    return true;
}

void FormQuorix::keyPressEvent(QKeyEvent* event) {
    if (!ForwardKey(event)) {
        QMainWindow::keyPressEvent(event);
    }
}

bool FormQuorix::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab moves the focus and is no character for the game.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            return false;
        }
        const bool forwarded = ForwardKey(key);
        // Space still presses the focused button; every other forwarded key is used up here so
        // that it does not travel on to the window and count twice.
        return forwarded && key->key() != Qt::Key_Space;
    }
    return QMainWindow::eventFilter(watched, event);
}

void FormQuorix::RunWhileHidden(const std::function<void()>& openDialog) {
    // Nothing is paused meanwhile: the timer and the music go on while the window is hidden.
    hide();
    openDialog();
    show();
    // Showing a window again does not give it the keyboard, least of all without a window
    // manager to do it: ask for it, so that typing goes on where it left off.
    raise();
    activateWindow();
    Render();
}

void FormQuorix::OpenTopTen() {
    RunWhileHidden([this] {
        try {
            FormScore dialog(PlayerTopTen(), this);
            dialog.exec();
        } catch (const std::exception& failure) {
            dialogs_.MessageBox(failure.what());
        }
    });
}

} // namespace quorix
