// SPDX-License-Identifier: GPL-3.0-or-later
// A table card on the screen: a picture in a single-line border that reports clicks.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace quorix {

/// The clickable image of one table card. Like any disabled widget it takes no click while it
/// is disabled; the picture may be empty (a used card). Screen readers read it as a button
/// named after what it shows (qt/accessible.h). It takes the keyboard focus: Space or Enter
/// plays it as a click does, the left and right arrows move to the card beside it.
class CardImage final : public QWidget {
    Q_OBJECT
public:
    /// An empty image with a one-pixel border.
    explicit CardImage(QWidget* parent = nullptr);
    /// Shows `picture` inside the border, read by screen readers as `accessibleName`; a null
    /// pixmap empties the image.
    void SetPicture(const QPixmap& picture, const QString& accessibleName);
    /// Presses the card as a mouse click does: `clicked` unless the card is disabled.
    void Click();
    /// The picture shown now (null when empty).
    const QPixmap& Picture() const { return picture_; }

signals:
    /// The player pressed and released the mouse on the enabled image.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPixmap picture_;
    bool pressed_ = false;
};

} // namespace quorix
