// SPDX-License-Identifier: GPL-3.0-or-later
// Converting the table's twips layout to device-independent pixels, and the program's fonts.
#pragma once

#include <QFont>
#include <QRect>

class QWidget;

namespace quorix {

/// Twips per device-independent pixel: the layout was drawn at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

/// A length or coordinate in twips as device-independent pixels, rounded to the nearest.
int TwipsToPixels(int twips);

/// A rectangle given in twips (left, top, width, height) as pixels. The right and bottom edges
/// are converted on their own, so controls that meet in twips still meet on the screen.
QRect TwipsRect(int left, int top, int width, int height);

/// The window's default font "MS Sans Serif" at `pointSize`, bold. Where that face is missing
/// the style hint picks the system's sans-serif face instead of a serif one.
QFont SansSerifBold(qreal pointSize = 8.25);

/// "Courier New" at `pointSize`, bold; falls back to the system's fixed-width face.
QFont MonospaceBold(qreal pointSize = 8.25);

/// The size of everything beside the table (its windows, the boxes, the menus) as a share of
/// its own: Options/Table size, 1, 1.5 or 2, which a player who needs the table larger needs
/// for them too. The main window sets it as it scales the table; windows read it as they open.
qreal WindowScale();
void SetWindowScale(qreal scale);

/// SansSerifBold at `pointSize` times the window scale.
QFont WindowFont(qreal pointSize = 8.25);

/// `twips` as pixels at the window scale; TwipsToPixels(twips) at 1.
int ScaledPixels(int twips);

/// Scales a window laid out in fixed pixels by the window scale: its fixed size and place, and
/// the place and font of each of its own widgets. Nothing changes at 1.
void ScaleFixedLayout(QWidget* window);

} // namespace quorix
