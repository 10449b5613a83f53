// SPDX-License-Identifier: GPL-3.0-or-later
// The clickable card image.
#include "ui/cardimage.h"

#include "ui/accessible.h"

#include <QMouseEvent>
#include <QPainter>

namespace quorix {

CardImage::CardImage(QWidget* parent) : QWidget(parent) {
    InstallAccessibleFactory();
    // The table's background shows around and through an empty card.
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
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
