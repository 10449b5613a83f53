// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: its fixed layout, the rules text and the two things it can open.
#include "about/about_window.h"

#include "ui/accessible.h"
#include "ui/cardart.h"
#include "ui/twips.h"

#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

#ifndef QUORIX_HOME_PAGE_ADDRESS
#error "QUORIX_HOME_PAGE_ADDRESS must be defined by the build (the QUORIX_HOME_PAGE setting)"
#endif

namespace quorix {

namespace {

const QColor kLightGrey(192, 192, 192);
const QColor kBlue(0, 0, 255);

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

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent), open_(OpenWithDesktop) {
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

    auto* label1 = new QLabel(QStringLiteral("Quorix "), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(TwipsRect(1800, 0, 975, 375));
    label1->setFont(SansSerifBold(12));
    label1->setPalette(blueText);

    auto* label2 = new QLabel(QStringLiteral("Version 3.1"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(TwipsRect(2880, 60, 1095, 255));
    label2->setPalette(blueText);

    auto* picture1 = new QLabel(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setGeometry(TwipsRect(480, 120, 495, 495));
    picture1->setAlignment(Qt::AlignCenter);
    // The main window's own icon, drawn at the label's size so it stays sharp at any scale.
    picture1->setAccessibleName(QStringLiteral("Quorix icon"));
    picture1->setPixmap(CardArt::MainIcon().pixmap(QSize(32, 32), devicePixelRatioF()));

    msgWindow_ = new QPlainTextEdit(this);
    msgWindow_->setObjectName(QStringLiteral("MsgWindow"));
    msgWindow_->setGeometry(TwipsRect(120, 840, 5415, 2895));
    msgWindow_->setReadOnly(true);
    // Read-only must not mean unselectable: the player may still copy the rules.
    msgWindow_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    msgWindow_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    msgWindow_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msgWindow_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msgWindow_->setFont(MonospaceBold(8.25));
    QPalette box = msgWindow_->palette();
    box.setColor(QPalette::Base, kLightGrey);
    msgWindow_->setPalette(box);
    msgWindow_->setToolTip(QStringLiteral("Double click here for more details"));
    // The box has no caption on screen; a screen reader needs one.
    msgWindow_->setAccessibleName(QStringLiteral("Rules of the game"));
    // Mouse events of a text box arrive at its viewport, not at the box itself.
    msgWindow_->viewport()->installEventFilter(this);

    auto* homePage = new LinkLabel(HomePageAddress(), this);
    label3_ = homePage;
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setGeometry(TwipsRect(240, 3840, 5052, 252));
    QPalette link = grey;
    link.setColor(QPalette::WindowText, palette().color(QPalette::Highlight));
    label3_->setPalette(link);
    label3_->setCursor(Qt::PointingHandCursor);
    label3_->setToolTip(QStringLiteral("Click here to visit author's home page"));
    label3_->installEventFilter(this);
    connect(homePage, &LinkLabel::activated, this,
            [this] { OpenWebPage(this, HomePageAddress(), open_); });

    auto* command1 = new QPushButton(QStringLiteral("&OK"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    command1->setGeometry(TwipsRect(2400, 4080, 975, 375));
    command1->setDefault(true);
    // The default button looks the same focused or not without a focus frame.
    ShowKeyboardFocus(command1);
    connect(command1, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(msgWindow_, command1);

    Load();
}

void AboutWindow::SetOpener(UrlOpener open) {
    open_ = std::move(open);
}

void AboutWindow::Load() {
    msgWindow_->clear();
    msgWindow_->setPlainText(AboutRulesText());
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == msgWindow_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        OpenReadme(this, open_);
        // The box still gets the double-click, so the word under the pointer is selected.
        return false;
    }
    if (watched == label3_ && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click is a press and a release over the link; letting go elsewhere cancels it.
        if (mouse->button() == Qt::LeftButton &&
            label3_->rect().contains(mouse->position().toPoint())) {
            OpenWebPage(this, HomePageAddress(), open_);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace quorix
