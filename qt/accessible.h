// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the parts of the windows that Qt cannot describe by itself:
// the table cards, the labels whose text changes during a game, and the menus' commands.
#pragma once

#include <QLabel>
#include <QString>

class QAbstractButton;

namespace quorix {

/// What a screen reader calls a table card showing `picture`: a face 0..39 (a `CardIndex`) is
/// its value and suit ("Six of spades", "Ace of hearts"), a back 40..43 "Face-down card", and
/// no picture (a used card) "Used card".
QString CardAccessibleName(int picture);

/// Registers the accessible interfaces of the table cards, `AnnouncedLabel`, `LinkLabel` and
/// the menus (whose commands read a check mark they can take, set or not, as a check box, and
/// a command that opens a menu as a menu) with Qt. Each of the first three calls it when it is
/// built; calling it again does nothing.
void InstallAccessibleFactory();

/// A label whose shown text is read as its value under a fixed name, and whose every change of
/// text is announced, so that a screen reader hears "Right!" or a new bonus without hunting.
class AnnouncedLabel : public QLabel {
    Q_OBJECT
public:
    /// An empty label read as `accessibleName` (for example "Formula").
    AnnouncedLabel(const QString& accessibleName, QWidget* parent = nullptr);
    /// Shows `text`; when it differs from the shown one, tells assistive technology what was
    /// removed and what was inserted.
    void SetShownText(const QString& text);
};

/// The window's status line: an announced label that screen readers know as the status bar,
/// with its text as the bar's one item, so that their status-bar command reads it and so that
/// the text is heard when the bar itself takes the focus. A class of its own because Qt asks for
/// a widget's accessible interface as soon as it is made, before any name or property could
/// tell.
class StatusLineLabel final : public AnnouncedLabel {
    Q_OBJECT
public:
    using AnnouncedLabel::AnnouncedLabel;
};

/// Makes the keyboard focus show on `button` even where the style draws a focused button like
/// the default one: a focus frame inside it, drawn only while the player moves by keyboard, as
/// thick as ScaleFocusFrame draws it.
void ShowKeyboardFocus(QAbstractButton* button);

/// Draws `widget`'s focus frame as the window scale draws everything else: FocusFrameWidth
/// lines of the style's frame, one inside the other, so that at 150 % and 200 % it can still be
/// seen; at 100 % the style's own.
void ScaleFocusFrame(QWidget* widget);

/// How many pixels thick a focus frame is at `scale` (WindowScale): never less than one.
int FocusFrameWidth(qreal scale);

/// A label that works as a link. The window that shows it handles the mouse; a screen reader
/// reads it as a link and its press action emits `activated`.
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    /// A label showing `text`, read as a link of that name.
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);
    /// Follows the link as a click does.
    void Activate() { emit activated(); }

signals:
    /// The link was followed through its accessible press action.
    void activated();
};

} // namespace quorix
