// SPDX-License-Identifier: GPL-3.0-or-later
// The card pictures, the table background and the two icons, from the embedded artwork.
#pragma once

#include <QIcon>
#include <QPixmap>

#include <functional>

class QObject;

namespace quorix {

/// Loads the artwork on demand at the screen's pixel ratio and keeps what it loaded, so the
/// window pays only for the pictures it shows. At pixel ratios 1 and 2 the pictures come
/// pre-rendered from the build; at any other ratio they are rendered from their SVG drawings
/// through Qt's SVG image plugin, or, where the plugin is missing, scaled from the nearest
/// pre-rendered ratio.
class CardArt {
public:
    /// Logical size of every card picture (faces and backs).
    static constexpr int kCardWidth = 71;
    static constexpr int kCardHeight = 96;
    /// Logical size of the table background; the window shows only its top left part.
    static constexpr int kBackgroundWidth = 640;
    static constexpr int kBackgroundHeight = 420;
    /// Picture indices: 0..39 the faces by card index, 40..43 the four backs.
    static constexpr int kFirstBack = 40;
    static constexpr int kPictureCount = 44;

    /// The picture `index` (0..43) as a 71 x 96 logical pixmap sharp at `devicePixelRatio`.
    /// An index outside 0..43 gives a null pixmap.
    static QPixmap Picture(int index, qreal devicePixelRatio);

    /// The table background, sharp at `devicePixelRatio`: its top left `shown` part (the whole
    /// 640 x 420 picture by default). A window that shows only part of it asks for that part,
    /// which halves the cost of the most expensive picture at start.
    static QPixmap Background(qreal devicePixelRatio,
                              QSize shown = QSize(kBackgroundWidth, kBackgroundHeight));

    /// Starts rendering `Background(devicePixelRatio, shown)` on a worker thread, so that it
    /// overlaps with building the window; the next matching `Background` call takes the result.
    /// Does nothing at ratios whose background is pre-rendered: loading it is quicker than a
    /// thread.
    static void PrepareBackground(qreal devicePixelRatio, QSize shown);

    /// The program's icon, carried by the main window and shown in the About window.
    static QIcon MainIcon();

    /// Reads the program's icon at all its sizes on a worker thread and hands it to `apply` on
    /// the GUI thread once it is read, if `owner` still exists then; destroying `owner` waits for
    /// the worker. The window sets its icon this way without the GUI thread decoding pictures.
    static void LoadMainIconInBackground(QObject* owner, std::function<void(const QIcon&)> apply);

    /// The icon with the four operator signs, carried by the About and Check Special windows.
    static QIcon OperatorsIcon();

    /// How many pictures (cards and background, per pixel ratio) have been loaded so far: each
    /// is loaded once, when it is first asked for, and kept until the program ends.
    static int RenderedCount();
};

} // namespace quorix
