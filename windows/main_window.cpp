// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: layout in twips, menus, and the forwarding of events to the table model.
#include "windows/main_window.h"

#include "windows/about_window.h"
#include "game/table.h"
#include "windows/review_window.h"
#include "windows/statistics_window.h"
#include "windows/check_window.h"
#include "topten/topten_file.h"
#include "windows/topten_window.h"
#include "qt/accessible.h"
#include "qt/announcer.h"
#include "qt/cardart.h"
#include "qt/cardimage.h"
#include "qt/firstpaint.h"
#include "qt/menukeys.h"
#include "qt/spoken.h"
#include "base/ports.h"
#include "qt/twips.h"
#include "windows/share_result.h"
#include "windows/practice_window.h"

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <exception>
#include <utility>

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

    /// Shows the table at `scale` times its own size: the picture is rendered for the scaled
    /// size, so it stays sharp.
    void SetScale(qreal scale) {
        scale_ = scale;
        backing_ = QPixmap();
        update();
    }

    /// Draws a one-pixel outline around `place` (in pixels at the table's own size). The
    /// outlines group the controls for the eye only: painted, not widgets, they are nothing a
    /// screen reader would stop at.
    void AddOutline(const QRect& place) { outlines_.push_back(place); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        const qreal ratio = devicePixelRatioF();
        if (backing_.isNull() || backingRatio_ != ratio) {
            backing_ = CardArt::Background(ratio * scale_, (QSizeF(size()) / scale_).toSize());
            backing_.setDevicePixelRatio(ratio);
            backingRatio_ = ratio;
        }
        painter.drawPixmap(QPoint(0, 0), backing_);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
        painter.setBrush(Qt::NoBrush);
        for (const QRect& outline : outlines_) {
            const int left = qRound(outline.left() * scale_);
            const int top = qRound(outline.top() * scale_);
            const int right = qRound((outline.left() + outline.width()) * scale_) - 1;
            const int bottom = qRound((outline.top() + outline.height()) * scale_) - 1;
            painter.drawRect(
                QRect(QPoint(left, top), QPoint(right, bottom)).adjusted(0, 0, -1, -1));
        }
    }

private:
    std::vector<QRect> outlines_;
    QPixmap backing_;
    qreal backingRatio_ = 0.0;
    qreal scale_ = 1.0;
};

// An edge at `pixels` of the table's own size, at `scale` times that size.
int Scaled(int pixels, qreal scale) {
    return qRound(pixels * scale);
}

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
    ScaleFocusFrame(button);
    if (toolTip != nullptr) {
        button->setToolTip(QString::fromUtf8(toolTip));
    }
    return button;
}

// The words of the game's own speech that the window chooses; filed for translation under
// this context.
constexpr const char* kSpeechContext = "MainWindow";

QString SpeechWords(const char* text) {
    return QCoreApplication::translate(kSpeechContext, text);
}

// One piece of the table's speech in words: a formula with its signs said as words.
QString SpokenPart(const SpeechPart& part) {
    switch (part.kind) {
    case SpeechPart::Kind::FormulaText:
        // Asked for before anything was entered.
        return part.text.empty() ? SpeechWords(QT_TRANSLATE_NOOP("MainWindow", "No formula yet"))
                                 : SpokenFormula(QString::fromStdString(part.text));
    case SpeechPart::Kind::OpenBrackets:
        return part.number == 1
                   ? SpeechWords(QT_TRANSLATE_NOOP("MainWindow", "1 bracket open"))
                   : SpeechWords(QT_TRANSLATE_NOOP("MainWindow", "%1 brackets open"))
                         .arg(part.number);
    case SpeechPart::Kind::NoCardLeft:
        return part.number == 0
                   ? SpeechWords(QT_TRANSLATE_NOOP("MainWindow", "No card is 0"))
                   : SpeechWords(QT_TRANSLATE_NOOP("MainWindow", "No %1 left")).arg(part.number);
    case SpeechPart::Kind::Text:
        break;
    }
    return QString::fromStdString(part.text);
}

} // namespace

QString SpokenText(const std::vector<SpeechPart>& parts) {
    QString text;
    for (const SpeechPart& part : parts) {
        const QString said = SpokenPart(part);
        if (said.isEmpty()) {
            continue;
        }
        if (!text.isEmpty()) {
            const QChar last = text.back();
            text += last == u'.' || last == u'!' || last == u':' || last == u'?'
                        ? QStringLiteral(" ")
                        : QStringLiteral(". ");
        }
        text += said;
    }
    return text;
}

MainWindow::MainWindow(GameTable& table, Dialogs& dialogs, QWidget* parent)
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
    // The table starts at its own size, and so does everything beside it.
    SetWindowScale(1.0);
    BuildTable();
    BuildMenus();
    ConnectControls();
    RememberLayout();
    // The window is exactly the menu bar over the fixed table area, whatever the menu font.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    timer1_.setObjectName(QStringLiteral("Timer1"));
    timer1_.setInterval(500);
    connect(&timer1_, &QTimer::timeout, this, [this] { table_.Tick(); });

    // Every change of the model is rendered; before it blocks on a sound or a modal box it asks
    // for the paint at once, so the player sees the judged formula while "Right!" sounds.
    table_.SetChangeHandler([this](Refresh refresh) {
        if (refresh == Refresh::Later) {
            QString speech = SpokenText(table_.TakeSpeechParts());
            if (announceDaily_) {
                announceDaily_ = false;
                speech = DailyIntro() + QLatin1Char(' ') + speech;
            }
            if (PracticeHandToShow()) {
                // Read as the solutions' window opens, with its own words: said over the
                // table, it would be cut off by the window.
                practiceShown_ = table_.Deals();
                practiceSpeech_ = speech;
                QTimer::singleShot(0, this, &MainWindow::ShowPracticeSolutions);
            } else {
                // Waiting to be said before the render, so that a focus moved by a judged
                // formula goes after the verdict (see MoveFocus).
                Announce(speech);
            }
            Render();
            return;
        }
        // Before a sound only what is seen is painted: the controls and the focus follow
        // when the operation is over, after what it says.
        Render(refresh == Refresh::BeforeDialog);
        if (isVisible()) {
            area_->repaint();
        }
        if (refresh == Refresh::BeforeDialog) {
            // Read with the box, so that the box cannot cut it off.
            Announcer::Instance().AnnounceWithNextWindow(SpokenText(table_.TakeSpeechParts()));
        }
    });
    // A menu opened by Alt and its letter must not close on a late copy of the Alt press.
    KeepMenusOpenOnLateAlt(menuBar());
    table_.Start();
}

MainWindow::~MainWindow() {
    table_.SetChangeHandler(nullptr);
    SetWindowScale(1.0);
}

void MainWindow::BuildTable() {
    area_ = new TableArea(this);
    area_->setObjectName(QStringLiteral("TableArea"));
    area_->setFixedSize(TwipsToPixels(kAreaWidthTwips), TwipsToPixels(kAreaHeightTwips));
    setCentralWidget(area_);

    // Shape2 around the formula and the cards, Shape1 around the score and the actions.
    static_cast<TableArea*>(area_)->AddOutline(TwipsRect(0, 0, 5175, 3255));
    static_cast<TableArea*>(area_)->AddOutline(TwipsRect(5160, 0, 2507, 3255));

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
        const std::string caption(GameTable::OperatorCaption(i));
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
    // A screen reader says a control's description after its name each time the focus comes
    // there, and takes the tooltip when there is none: the tooltips speak to the mouse and are
    // long, so the keyboard gets a few words of its own.
    clearFormula_->setAccessibleDescription(
        SpeechWords(QT_TRANSLATE_NOOP("MainWindow", "Clear the formula")));
    noSolution_->setAccessibleDescription(
        SpeechWords(QT_TRANSLATE_NOOP("MainWindow", "Claim that no formula makes 24")));

    for (int i = 0; i < 4; ++i) {
        cards_[i] = new CardImage(area_);
        cards_[i]->setObjectName(QStringLiteral("Card%1").arg(i));
        cards_[i]->setProperty("index", i);
        cards_[i]->setGeometry(TwipsRect(240 + 1200 * i, 1680, 1095, 1470));
    }

    QLabel* bonusCaption =
        MakeLabel(area_, "Label1", "Bonus", TwipsRect(5280, 180, 615, 255), normal, false);
    clockTick_ =
        MakeValueLabel(area_, "ClockTick", "Bonus", TwipsRect(6000, 120, 1095, 375), twelve);
    QLabel* scoreCaption =
        MakeLabel(area_, "Label2", "Score", TwipsRect(5280, 645, 615, 255), normal, false);
    totalScore_ =
        MakeValueLabel(area_, "TotalScore", "Score", TwipsRect(6000, 600, 1095, 375), twelve);
    // Each caption labels its value for a screen reader, as a caption labels a box.
    bonusCaption->setBuddy(clockTick_);
    scoreCaption->setBuddy(totalScore_);

    static constexpr std::array<const char*, 3> kActionCaptions{"&Next", "&Hint", "&Solver"};
    static constexpr std::array<const char*, 3> kActionTips{
        "Click to get next set of cards", "What little hint? Click here",
        "Let computer solve the puzzle for you"};
    for (int i = 0; i < 3; ++i) {
        actions_[i] = MakeButton(area_, QStringLiteral("ActionCtrl%1").arg(i), kActionCaptions[i],
                                 TwipsRect(6000, 1320 + 600 * i, 855, 375), normal, kActionTips[i]);
        actions_[i]->setProperty("index", i);
    }
    static constexpr std::array<const char*, 3> kActionDescriptions{
        QT_TRANSLATE_NOOP("MainWindow", "Deal the next hand"),
        QT_TRANSLATE_NOOP("MainWindow", "One more piece, 70 seconds"),
        QT_TRANSLATE_NOOP("MainWindow", "Shows a solution, scores nothing")};
    for (int i = 0; i < 3; ++i) {
        actions_[i]->setAccessibleDescription(SpeechWords(kActionDescriptions[i]));
    }

    statusPanel_ = new StatusLineLabel(QStringLiteral("Status"), area_);
    StyleLabel(statusPanel_, "StatusPanel", TwipsRect(12, 3240, 7644, 420), big, true);

    // Tab goes through the buttons in the table's order, in which ")" comes before "(", then
    // the cards as they lie, then the actions.
    const std::array<QWidget*, 15> tabOrder{
        operators_[0], operators_[1], operators_[2], operators_[3], operators_[5],
        operators_[4], noSolution_,   clearFormula_, cards_[0],     cards_[1],
        cards_[2],     cards_[3],     actions_[0],   actions_[1],   actions_[2]};
    for (std::size_t i = 1; i < tabOrder.size(); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }
}

void MainWindow::BuildMenus() {
    QMenu* game = menuBar()->addMenu(QStringLiteral("&Game"));
    game->setObjectName(QStringLiteral("GAME"));
    start_ = game->addAction(QStringLiteral("&New"));
    start_->setObjectName(QStringLiteral("START"));
    daily_ = game->addAction(tr("Dai&ly deal"));
    daily_->setObjectName(QStringLiteral("DAILYDEAL"));
    daily_->setToolTip(tr("The deal of the day: the same for every player on this date"));
    // Single hands of a chosen difficulty, never scored.
    QMenu* practice = game->addMenu(tr("&Practice"));
    practice->setObjectName(QStringLiteral("PRACTICE"));
    for (int difficulty = kAnyDifficulty; difficulty <= kHardestDifficulty; ++difficulty) {
        static const char* const kCaptions[] = {
            QT_TR_NOOP("&Any difficulty"), QT_TR_NOOP("&1 (easy)"), QT_TR_NOOP("&2"),
            QT_TR_NOOP("&3"),              QT_TR_NOOP("&4"),        QT_TR_NOOP("&5 (hard)")};
        QAction* level = practice->addAction(tr(kCaptions[difficulty]));
        level->setObjectName(QStringLiteral("PRACTICE%1").arg(difficulty));
        connect(level, &QAction::triggered, this,
                [this, difficulty] { table_.StartPractice(difficulty); });
    }
    QAction* deal = game->addAction(QStringLiteral("&Deal number..."));
    deal->setObjectName(QStringLiteral("DEALNUMBER"));
    connect(deal, &QAction::triggered, this, [this] { table_.AskForDeal(); });
    topTen_ = game->addAction(QStringLiteral("&Top Ten"));
    topTen_->setObjectName(QStringLiteral("TOPTEN"));
    // The look back at the game and the player's record open like the Top Ten, beside it.
    QAction* review = game->addAction(QStringLiteral("&Review"));
    review->setObjectName(QStringLiteral("REVIEW"));
    connect(review, &QAction::triggered, this, [this] {
        RunWhileHidden([this] {
            FormReview dialog(table_.Game(), table_.GameInPlay(), RecordPath(), this);
            dialog.SetReplay([this](std::int32_t number) { return table_.ReplayDeal(number); });
            dialog.exec();
        });
    });
    QAction* statistics = game->addAction(QStringLiteral("&Statistics"));
    statistics->setObjectName(QStringLiteral("STATISTICS"));
    connect(statistics, &QAction::triggered, this, [this] {
        RunWhileHidden([this] {
            FormStatistics dialog(RecordPath(),
                                  table_.GameInPlay() ? std::optional(table_.Game()) : std::nullopt,
                                  this, table_.Today());
            dialog.exec();
        });
    });
    // The daily game's result, to share; enabled once a daily game is over.
    copyResult_ = game->addAction(tr("&Copy result"));
    copyResult_->setObjectName(QStringLiteral("COPYRESULT"));
    copyResult_->setEnabled(false);
    connect(copyResult_, &QAction::triggered, this, [this] {
        if (table_.Game().daily && !table_.GameInPlay()) {
            ShareResult::Copy(table_.Game());
        }
    });
    exit_ = game->addAction(QStringLiteral("E&xit"));
    exit_->setObjectName(QStringLiteral("MenuEXIT"));

    // Alt+O, a letter no other menu or button of the table takes.
    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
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

    // For players who need the table larger: everything on it scales, pictures included.
    QMenu* sizes = options->addMenu(QStringLiteral("Table size"));
    sizes->setObjectName(QStringLiteral("mnuTableSize"));
    auto* group = new QActionGroup(sizes);
    for (const int percent : {100, 150, 200}) {
        QAction* size = sizes->addAction(QStringLiteral("%1 %").arg(percent));
        size->setObjectName(QStringLiteral("mnuTableSize%1").arg(percent));
        size->setCheckable(true);
        size->setData(percent);
        group->addAction(size);
        connect(size, &QAction::triggered, this, [this, percent] { table_.SetTableSize(percent); });
        tableSizes_.push_back(size);
    }

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HELP"));
    about_ = help->addAction(QStringLiteral("&About"));
    about_->setObjectName(QStringLiteral("ABOUT"));
}

void MainWindow::ConnectControls() {
    for (int i = 0; i < 4; ++i) {
        connect(cards_[i], &CardImage::clicked, this, [this, i] { table_.PlayCard(i); });
    }
    for (int i = 0; i < 6; ++i) {
        connect(operators_[i], &QPushButton::clicked, this, [this, i] { table_.PlayOperator(i); });
    }
    connect(actions_[0], &QPushButton::clicked, this, [this] { table_.Next(); });
    connect(actions_[1], &QPushButton::clicked, this, [this] { table_.Hint(); });
    connect(actions_[2], &QPushButton::clicked, this, [this] { table_.Solve(); });
    connect(clearFormula_, &QPushButton::clicked, this, [this] { table_.Erase(); });
    connect(noSolution_, &QPushButton::clicked, this, [this] { table_.ClaimNoSolution(); });

    // Every button hands the keys it receives to the same handling as the window.
    for (QPushButton* button : area_->findChildren<QPushButton*>()) {
        button->installEventFilter(this);
    }

    connect(start_, &QAction::triggered, this, [this] { table_.NewGame(); });
    connect(daily_, &QAction::triggered, this, &MainWindow::PlayDaily);
    // The bonus changes twice a second; a screen-reader user asks for it rather than hears it.
    auto* standing = new QShortcut(QKeySequence(Qt::Key_F2), this);
    standing->setObjectName(QStringLiteral("SpeakStanding"));
    connect(standing, &QShortcut::activated, this, [this] { table_.SpeakStanding(); });
    // Nor is the formula read as it stands, with the brackets still open.
    auto* formula = new QShortcut(QKeySequence(Qt::Key_F3), this);
    formula->setObjectName(QStringLiteral("SpeakFormula"));
    connect(formula, &QShortcut::activated, this, [this] { table_.SpeakFormula(); });
    // The rules, as the About window's rules box opens them, without going through it.
    auto* rules = new QShortcut(QKeySequence(Qt::Key_F1), this);
    rules->setObjectName(QStringLiteral("ShowRules"));
    connect(rules, &QShortcut::activated, this, [this] { OpenReadme(this, open_); });
    connect(topTen_, &QAction::triggered, this, &MainWindow::OpenTopTen);
    connect(exit_, &QAction::triggered, this, &QWidget::close);
    connect(background_, &QAction::triggered, this, [this] { table_.ToggleMusic(); });
    connect(soundEffect_, &QAction::triggered, this, [this] { table_.ToggleSoundEffects(); });
    connect(check_, &QAction::triggered, this, [this] {
        RunWhileHidden([this] {
            CheckWindow dialog(this);
            dialog.exec();
        });
    });
    connect(about_, &QAction::triggered, this, [this] {
        RunWhileHidden([this] {
            AboutWindow dialog(this, open_);
            dialog.exec();
        });
    });
}

void MainWindow::Render() {
    Render(true);
}

void MainWindow::Render(bool controls) {
    // Taken before any control is disabled, since Qt moves the focus off a control it disables.
    QWidget* const focused = focusWidget();
    const int tableSize = table_.TableSize();
    if (tableSize != shownSize_) {
        ApplyTableSize(tableSize / 100.0);
    }
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < 4; ++i) {
        const TableCard& card = table_.Card(i);
        const int picture = card.picture;
        if (picture != shownPicture_[i] || ratio != shownRatio_ || shownSize_ != tableSize) {
            QPixmap art;
            if (picture >= 0) {
                // Rendered for the scaled size and shown at the screen's ratio: sharp at any
                // table size.
                art = CardArt::Picture(picture, ratio * tableSize / 100.0);
                art.setDevicePixelRatio(ratio);
            }
            cards_[i]->SetPicture(art, CardAccessibleName(picture));
            shownPicture_[i] = picture;
        }
    }
    shownRatio_ = ratio;
    shownSize_ = tableSize;
    if (controls) {
        RenderControls(focused);
    }

    for (QAction* size : tableSizes_) {
        size->setChecked(size->data().toInt() == tableSize);
    }

    // Numbers become text here, where they are shown; a panel with nothing to show is empty.
    const auto number = [](std::optional<std::int64_t> value) {
        return value ? QString::number(*value) : QString();
    };
    userFormula_->SetShownText(QString::fromStdString(table_.Formula()));
    handPanel_->SetShownText(number(
        table_.HandNumber() > 0 ? std::optional<std::int64_t>(table_.HandNumber()) : std::nullopt));
    clockTick_->SetShownText(number(table_.Bonus()));
    totalScore_->SetShownText(number(table_.ShownScore()));
    statusPanel_->SetShownText(table_.DailyNote() != DailyClamp::None
                                   ? DailyNoteText()
                                   : QString::fromStdString(table_.Status()));

    copyResult_->setEnabled(table_.Game().daily && !table_.GameInPlay());
    background_->setChecked(table_.MusicOn());
    soundEffect_->setChecked(table_.SoundEffectsOn());

    if (table_.ClockRunning() != timer1_.isActive()) {
        if (table_.ClockRunning()) {
            timer1_.start();
        } else {
            timer1_.stop();
        }
    }
}

bool MainWindow::PracticeHandToShow() const {
    return table_.Practising() && table_.PracticeHand().ending != HandEnding::InPlay &&
           table_.PracticeHand().ending != HandEnding::NotPlayed &&
           practiceShown_ != table_.Deals();
}

void MainWindow::ShowPracticeSolutions() {
    if (!table_.Practising()) {
        return;
    }
    bool next = false;
    RunWhileHidden([this, &next] {
        FormPractice dialog(table_.PracticeHand(), table_.PracticeDifficulty(),
                            std::exchange(practiceSpeech_, QString()), this);
        dialog.exec();
        next = dialog.NextAsked();
    });
    if (next) {
        table_.Next();
    }
}

void MainWindow::PlayDaily() {
    announceDaily_ = true;
    table_.PlayDaily();
    announceDaily_ = false;
}

namespace {

QString DateText(const Date& date) {
    return QStringLiteral("%1-%2-%3")
        .arg(date.year, 4, 10, QLatin1Char('0'))
        .arg(date.month, 2, 10, QLatin1Char('0'))
        .arg(date.day, 2, 10, QLatin1Char('0'));
}

} // namespace

QString MainWindow::DailyIntro() const {
    const QString day = DateText(table_.Game().daily.value_or(Date{}));
    //: %1 is the date whose deal is played, as 2027-01-05
    QString intro = tr("Daily deal of %1.").arg(day);
    if (table_.DailyNote() != DailyClamp::None) {
        intro += QLatin1Char(' ') + DailyNoteText();
    }
    return intro;
}

QString MainWindow::DailyNoteText() const {
    const QString day = DateText(table_.Game().daily.value_or(Date{}));
    return table_.DailyNote() == DailyClamp::Before
               //: %1 is the first date with a daily deal, 2000-01-01
               ? tr("The clock's date is before %1: this is the daily deal of %1.").arg(day)
               //: %1 is the last date with a daily deal, 9999-12-31
               : tr("The clock's date is after %1: this is the daily deal of %1.").arg(day);
}

void MainWindow::RenderControls(QWidget* focused) {
    // What can be used is switched on first, the focus moved, and only then the rest switched
    // off: Qt hands the focus of a control it disables on to the next one in the chain, and a
    // screen reader would hear the focus run through the row of buttons going gray.
    const std::vector<QWidget*> controls = Controls();
    for (QWidget* control : controls) {
        if (Usable(control)) {
            control->setEnabled(true);
        }
    }
    MoveFocus(focused);
    for (QWidget* control : controls) {
        if (!Usable(control)) {
            control->setEnabled(false);
        }
    }
}

void MainWindow::MoveFocus(QWidget* focused) {
    const bool entry = table_.EntryEnabled();
    const bool handEnded = shownEntry_ && !entry;
    shownEntry_ = entry;
    QWidget* target = nullptr;
    const auto playedCard = std::find(cards_.begin(), cards_.end(), focused);
    // A formula judged: its verdict is told before the focus moves on, or the player would
    // hear the control first and the verdict only after it.
    bool judged = false;
    if (table_.Deals() != focusedDeals_) {
        focusedDeals_ = table_.Deals();
        target = cards_[0];
    } else if (handEnded) {
        target = actions_[0];
        judged = true;
    } else if (playedCard != cards_.end() && !Usable(focused)) {
        // The card just played: on to the next card still on the table, or, when all four went
        // into a formula that was not right, to Erase, the way on from there.
        target = clearFormula_;
        for (std::size_t step = 1; step < cards_.size(); ++step) {
            CardImage* next =
                cards_[(static_cast<std::size_t>(playedCard - cards_.begin()) + step) %
                       cards_.size()];
            if (Usable(next)) {
                target = next;
                break;
            }
        }
        judged = target == clearFormula_;
    }
    if (judged && target != focused) {
        Announcer::Instance().Flush();
    }
    if (target == nullptr && focused != nullptr && Usable(focused)) {
        if (focused != focusWidget()) {
            focused->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    if (target == nullptr || !Usable(target)) {
        target = FirstEnabledControl();
    }
    // Nothing on the table can be used (before the first game, after the last hand): the status
    // line takes the focus rather than a grayed button or nothing, so that a screen reader
    // reads what it says, then and whenever the player asks where the focus is. It is no Tab
    // stop; it only holds the focus while nothing else can.
    (target != nullptr ? target : statusPanel_)->setFocus(Qt::OtherFocusReason);
}

std::vector<QWidget*> MainWindow::Controls() const {
    std::vector<QWidget*> controls(cards_.begin(), cards_.end());
    controls.insert(controls.end(), operators_.begin(), operators_.end());
    controls.insert(controls.end(), actions_.begin(), actions_.end());
    controls.push_back(clearFormula_);
    controls.push_back(noSolution_);
    return controls;
}

bool MainWindow::Usable(const QWidget* control) const {
    for (int i = 0; i < 4; ++i) {
        if (control == cards_[static_cast<std::size_t>(i)]) {
            return table_.Card(i).enabled;
        }
    }
    if (control == actions_[0]) {
        return table_.NextEnabled();
    }
    if (control == actions_[1]) {
        return table_.HintEnabled();
    }
    if (control == actions_[2]) {
        return table_.SolverEnabled();
    }
    if (control == clearFormula_ || control == noSolution_ ||
        std::find(operators_.begin(), operators_.end(), control) != operators_.end()) {
        return table_.EntryEnabled();
    }
    // Not a game control (a box's button, say): as it is now.
    return control != statusPanel_ && control->isEnabled();
}

QWidget* MainWindow::FirstEnabledControl() const {
    // In the tab order, which begins with the operators and goes on to the cards and the actions.
    for (QWidget* widget = operators_[0];;) {
        if (Usable(widget) && (widget->focusPolicy() & Qt::TabFocus) &&
            area_->isAncestorOf(widget)) {
            return widget;
        }
        widget = widget->nextInFocusChain();
        if (widget == operators_[0]) {
            return nullptr;
        }
    }
}

void MainWindow::RememberLayout() {
    // Everything on the table as laid out at its own size, so that any size is scaled from
    // the same figures and never from a scaled (rounded) one.
    layout_.clear();
    layout_.push_back({area_, QRect(QPoint(0, 0), area_->size()), area_->font()});
    for (QWidget* widget : area_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        layout_.push_back({widget, widget->geometry(), widget->font()});
    }
    layout_.push_back({menuBar(), {}, menuBar()->font()});
    // The menus open as windows of their own, which take no font from the menu bar.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        layout_.push_back({menu, {}, menu->font()});
    }
}

void MainWindow::ApplyTableSize(qreal scale) {
    for (const Placed& placed : layout_) {
        QFont font = placed.font;
        font.setPointSizeF(placed.font.pointSizeF() * scale);
        placed.widget->setFont(font);
        if (placed.widget == area_) {
            area_->setFixedSize(Scaled(placed.geometry.width(), scale),
                                Scaled(placed.geometry.height(), scale));
        } else if (placed.geometry.isValid()) {
            const QRect& g = placed.geometry;
            const int left = Scaled(g.left(), scale);
            const int top = Scaled(g.top(), scale);
            placed.widget->setGeometry(left, top, Scaled(g.left() + g.width(), scale) - left,
                                       Scaled(g.top() + g.height(), scale) - top);
        }
    }
    static_cast<TableArea*>(area_)->SetScale(scale);
    // The windows and boxes beside the table open at its size too.
    SetWindowScale(scale);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The close box and Game/Exit both end here: the switches are stored, then the program
    // ends as the last window closes.
    table_.Close();
    event->accept();
}

bool MainWindow::ForwardKey(const QKeyEvent* event) {
    const QString text = event->text();
    // Access keys (Alt+letter) and shortcuts are not typing; they stay with the menus and
    // the buttons.
    if (text.size() != 1 ||
        (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0) {
        return false;
    }
    const char16_t code = text.front().unicode();
    table_.TypeKey(code);
    return true;
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    if (!ForwardKey(event)) {
        QMainWindow::keyPressEvent(event);
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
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

void MainWindow::RunWhileHidden(const std::function<void()>& openDialog) {
    // Nothing is paused meanwhile: the timer and the music go on while the window is hidden.
    const QPointer<QWidget> focused = focusWidget();
    hide();
    openDialog();
    show();
    // Back where the player was, or on the first control that can be used now.
    if (focused != nullptr && focused->isEnabled()) {
        focused->setFocus(Qt::OtherFocusReason);
    } else if (QWidget* first = FirstEnabledControl()) {
        first->setFocus(Qt::OtherFocusReason);
    }
    // Showing a window again does not give it the keyboard, least of all without a window
    // manager to do it: ask for it, so that typing goes on where it left off.
    raise();
    activateWindow();
    Render();
}

void MainWindow::NoteSavedPlace(std::size_t place) {
    TopTenList list = ReadTopTen(PlayerTopTen());
    SortTopTen(list);
    if (place >= 1 && place <= list.size()) {
        ownEntry_ = list[place - 1];
    }
}

void MainWindow::OpenTopTen() {
    RunWhileHidden([this] {
        try {
            TopTenWindow dialog(PlayerTopTen(), this);
            if (ownEntry_) {
                dialog.StartOn(*ownEntry_);
            }
            dialog.exec();
        } catch (const std::exception& failure) {
            dialogs_.MessageBox(failure.what());
        }
    });
}

} // namespace quorix
