// SPDX-License-Identifier: GPL-3.0-or-later
// The clickable card image.
#include "qt/cardimage.h"

#include "qt/accessible.h"
#include "qt/twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace quorix {

CardImage::CardImage(QWidget* parent) : QWidget(parent) {
    InstallAccessibleFactory();
    // The table's background shows around and through an empty card.
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    // A player without a mouse plays the cards from the keyboard, in every hand: pressing a
    // focused card is a click, not a typed key, so it works where typing is ignored.
    setFocusPolicy(Qt::StrongFocus);
}

void CardImage::SetPicture(const QPixmap& picture, const QString& accessibleName) {
    picture_ = picture;
    setAccessibleName(accessibleName);
    update();
}

void CardImage::Click() {
    if (isEnabled()) {
        emit clicked();
    }
}

void CardImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!picture_.isNull()) {
        // The pixmap carries its own device pixel ratio, so it lands sharp in the 71 x 96
        // logical pixels inside the border.
        painter.drawPixmap(QPoint(1, 1), picture_);
    }
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, width() - 1.0, height() - 1.0));
    if (hasFocus()) {
        // A second frame just inside the border, dashed so it shows on a face and on the table,
        // as much thicker as the table is larger.
        const int line = FocusFrameWidth(WindowScale());
        QPen focus(palette().color(QPalette::Highlight), 2 * line, Qt::DashLine);
        painter.setPen(focus);
        const qreal inset = 2 + line;
        painter.drawRect(QRectF(inset, inset, width() - 2 * inset, height() - 2 * inset));
    }
}

void CardImage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            Click();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // To the next card that can be played, in the direction of the arrow; the arrows stay
        // among the cards.
        const bool forward = event->key() == Qt::Key_Right;
        for (QWidget* other = forward ? nextInFocusChain() : previousInFocusChain(); other != this;
             other = forward ? other->nextInFocusChain() : other->previousInFocusChain()) {
            auto* card = qobject_cast<CardImage*>(other);
            if (card == nullptr) {
                break;
            }
            if (card->isEnabled()) {
                card->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                break;
            }
        }
        event->accept();
        return;
    }
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CardImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CardImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    // A click counts when the button comes up over the card it went down on, as with a button.
    if (event->button() == Qt::LeftButton && wasPressed &&
        rect().contains(event->position().toPoint())) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace quorix
