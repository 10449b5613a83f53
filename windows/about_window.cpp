// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: its fixed layout, the rules text and the two things it can open.
#include "windows/about_window.h"

#include "qt/accessible.h"
#include "qt/announcer.h"
#include "qt/cardart.h"
#include "qt/twips.h"
#include "base/paths.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QShowEvent>
#include <QStyleFactory>
#include <QStyleOption>

#include <utility>

#ifndef QUORIX_HOME_PAGE_ADDRESS
#error "QUORIX_HOME_PAGE_ADDRESS must be defined by the build (the QUORIX_HOME_PAGE setting)"
#endif
#ifndef QUORIX_VERSION
#error "QUORIX_VERSION must be defined by the build (the project's version)"
#endif

namespace quorix {

namespace {

const QColor kLightGrey(192, 192, 192);
const QColor kBlue(0, 0, 255);

// The application's style, with its focus frame on a label while the label has the keyboard
// focus: a label draws no focus of its own. The frame goes with the label's own border, before
// the text, so the text stays where it is and on top.
class LabelFocusStyle final : public QProxyStyle {
public:
    LabelFocusStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_ShapedFrame && (option->state & State_HasFocus)) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*option);
            focus.backgroundColor = option->palette.window().color();
            drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
        }
    }
};

// The keys that press the focused control as a click does: Enter, Return and Space, without
// Shift, Ctrl or Alt. A held key presses once.
bool IsPressKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    return !key.isAutoRepeat() && held == Qt::NoModifier &&
           (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
            key.key() == Qt::Key_Space);
}

} // namespace

QString AboutRulesText() {
    QString text;
    text += QStringLiteral("The objective of the game is: ");
    text += QStringLiteral("\"To manimurate four numbers to 24.\" You can ");
    text += QStringLiteral("use the arithmetic operators: +,-,x,% and the ");
    text += QStringLiteral("two brackets. It is possible no solution, in ");
    text += QStringLiteral("this case just click the button will finish ");
    text += QStringLiteral("the calculation.");
    text += QStringLiteral("\r\n");
    text += QStringLiteral("\r\n");
    return text;
}

QString HomePageAddress() {
    return QString::fromUtf8(QUORIX_HOME_PAGE_ADDRESS);
}

AboutWindow::AboutWindow(QWidget* parent, UrlOpener open)
    : QDialog(parent), open_(std::move(open)) {
    setObjectName(QStringLiteral("Form_About"));
    setWindowTitle(QStringLiteral("About Quorix"));
    // A fixed dialog border: a close box but no resizing, minimising or maximising.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setWindowIcon(CardArt::OperatorsIcon());
    setFixedSize(TwipsToPixels(5685), TwipsToPixels(4500));
    move(TwipsToPixels(2145), TwipsToPixels(1770));
    setFont(SansSerifBold(8.25));

    QPalette grey = palette();
    grey.setColor(QPalette::Window, kLightGrey);
    grey.setColor(QPalette::Button, kLightGrey);
    setPalette(grey);
    setAutoFillBackground(true);

    QPalette blueText = grey;
    blueText.setColor(QPalette::WindowText, kBlue);

    auto* name = new QLabel(QStringLiteral("Quorix "), this);
    name->setObjectName(QStringLiteral("Label1"));
    name->setGeometry(TwipsRect(1800, 0, 975, 375));
    name->setFont(SansSerifBold(12));
    name->setPalette(blueText);

    auto* version = new QLabel(QStringLiteral("Version " QUORIX_VERSION), this);
    version->setObjectName(QStringLiteral("Label2"));
    version->setGeometry(TwipsRect(2880, 60, 1095, 255));
    version->setPalette(blueText);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Picture1"));
    icon->setGeometry(TwipsRect(480, 120, 495, 495));
    icon->setAlignment(Qt::AlignCenter);
    // The main window's own icon, drawn at the label's size so it stays sharp at any scale.
    icon->setAccessibleName(QStringLiteral("Quorix icon"));
    icon->setPixmap(CardArt::MainIcon().pixmap(QSize(32, 32), devicePixelRatioF()));

    rulesBox_ = new QPlainTextEdit(this);
    rulesBox_->setObjectName(QStringLiteral("MsgWindow"));
    rulesBox_->setGeometry(TwipsRect(120, 840, 5415, 2895));
    rulesBox_->setReadOnly(true);
    // Read-only must not mean unselectable: the player may still copy the rules.
    rulesBox_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    rulesBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    rulesBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rulesBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rulesBox_->setFont(MonospaceBold(8.25));
    QPalette box = rulesBox_->palette();
    box.setColor(QPalette::Base, kLightGrey);
    rulesBox_->setPalette(box);
    rulesBox_->setToolTip(QStringLiteral("Double click here for more details"));
    // The box has no caption on screen; a screen reader needs one.
    rulesBox_->setAccessibleName(QStringLiteral("Rules of the game"));
    // Mouse events of a text box arrive at its viewport, not at the box itself; its keys at
    // the box.
    rulesBox_->viewport()->installEventFilter(this);
    rulesBox_->installEventFilter(this);

    auto* homePage = new LinkLabel(HomePageAddress(), this);
    homePageLink_ = homePage;
    homePageLink_->setObjectName(QStringLiteral("Label3"));
    homePageLink_->setGeometry(TwipsRect(240, 3840, 5052, 252));
    QPalette link = grey;
    link.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    homePageLink_->setPalette(link);
    homePageLink_->setCursor(Qt::PointingHandCursor);
    homePageLink_->setToolTip(QStringLiteral("Click here to visit author's home page"));
    homePageLink_->installEventFilter(this);
    // Reached by Tab, never by a click: the mouse player sees the link as it always was.
    homePageLink_->setFocusPolicy(Qt::TabFocus);
    auto* focusStyle = new LabelFocusStyle;
    focusStyle->setParent(homePageLink_); // a widget does not own the style it is given
    homePageLink_->setStyle(focusStyle);
    connect(homePage, &LinkLabel::activated, this,
            [this] { OpenWebPage(this, HomePageAddress(), open_); });

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(TwipsRect(2400, 4080, 975, 375));
    ok->setDefault(true);
    // The default button looks the same focused or not without a focus frame.
    ShowKeyboardFocus(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ScaleFixedLayout(this);

    // Top to bottom, as they lie in the window.
    setTabOrder(rulesBox_, homePageLink_);
    setTabOrder(homePageLink_, ok);
}

void AboutWindow::showEvent(QShowEvent* event) {
    // A window the desktop merely shows again (after minimising, say) keeps its text and the
    // player's selection in it.
    if (!event->spontaneous()) {
        rulesBox_->setPlainText(AboutRulesText()); // in place of what the box held
    }
    QDialog::showEvent(event);
}

void AboutWindow::OpenRules() {
    if (OpenReadme(this, open_)) {
        return;
    }
    // Nothing on screen changes when the desktop has no viewer for text files; a player who
    // cannot see that nothing opened hears why, and where the file is.
    Announce(QCoreApplication::translate("AboutWindow",
                                         "No program here opens text files. The rules are in %1")
                 .arg(QDir::toNativeSeparators(ReadmeUrl(DataFolder()).toLocalFile())));
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    // From the keyboard, the rules box and the link do what the mouse does to them.
    if ((watched == rulesBox_ || watched == homePageLink_) && event->type() == QEvent::KeyPress &&
        IsPressKey(*static_cast<QKeyEvent*>(event))) {
        if (watched == rulesBox_) {
            OpenRules();
        } else {
            OpenWebPage(this, HomePageAddress(), open_);
        }
        return true;
    }
    if (watched == rulesBox_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        OpenRules();
        // The box still gets the double-click, so the word under the pointer is selected.
        return false;
    }
    if (watched == homePageLink_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click is a press and a release over the link; letting go elsewhere cancels it.
        if (mouse->button() == Qt::LeftButton &&
            homePageLink_->rect().contains(mouse->position().toPoint())) {
            OpenWebPage(this, HomePageAddress(), open_);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorix
