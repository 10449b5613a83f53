// SPDX-License-Identifier: GPL-3.0-or-later
// Twips to pixels and the program's fonts.
#include "qt/twips.h"

#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

namespace quorix {

namespace {

qreal windowScale = 1.0;

// The installed faces among `wanted`, in order. A family that is not installed is not merely
// skipped by the font system: every text drawn with it first asks the system for a substitute,
// which cost the first frame more than all its pictures together.
QStringList Installed(std::initializer_list<const char*> wanted) {
    // The plain list of installed families: hasFamily() would also resolve every name as an
    // alias through the font system, the very lookup this avoids.
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const char* family : wanted) {
        const QString name = QString::fromLatin1(family);
        if (installed.contains(name, Qt::CaseInsensitive)) {
            families.append(name);
        }
    }
    return families;
}

} // namespace

int TwipsToPixels(int twips) {
    // Round half away from zero; the layout has no negative coordinates.
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

QRect TwipsRect(int left, int top, int width, int height) {
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    return {x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y};
}

QFont SansSerifBold(qreal pointSize) {
    QFont font;
    static const QStringList families =
        Installed({"MS Sans Serif", "Microsoft Sans Serif", "DejaVu Sans", "Liberation Sans"});
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

QFont MonospaceBold(qreal pointSize) {
    QFont font;
    static const QStringList families =
        Installed({"Courier New", "Liberation Mono", "DejaVu Sans Mono"});
    font.setFamilies(families);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

qreal WindowScale() {
    return windowScale;
}

void SetWindowScale(qreal scale) {
    windowScale = scale;
}

QFont WindowFont(qreal pointSize) {
    return SansSerifBold(pointSize * windowScale);
}

int ScaledPixels(int twips) {
    return qRound(TwipsToPixels(twips) * windowScale);
}

void ScaleFixedLayout(QWidget* window) {
    const qreal scale = windowScale;
    if (scale == 1.0) {
        return;
    }
    const auto scaled = [scale](int pixels) { return qRound(pixels * scale); };
    const auto scaledFont = [scale](QFont font) {
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * scale);
        } else {
            font.setPixelSize(qRound(font.pixelSize() * scale));
        }
        return font;
    };
    // Each widget's font as it is now, the window's own or one of its own, before the window's
    // changes what the rest inherit.
    std::vector<std::pair<QWidget*, QFont>> fonts;
    for (QWidget* widget : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!widget->isWindow()) {
            fonts.emplace_back(widget, widget->font());
        }
    }
    window->setFont(scaledFont(window->font()));
    if (window->minimumSize() == window->maximumSize()) {
        window->setFixedSize(scaled(window->width()), scaled(window->height()));
    }
    window->move(scaled(window->x()), scaled(window->y()));
    for (const auto& [widget, font] : fonts) {
        widget->setFont(scaledFont(font));
        // Each edge on its own, so that widgets that meet still meet.
        const QRect g = widget->geometry();
        const int left = scaled(g.left());
        const int top = scaled(g.top());
        widget->setGeometry(left, top, scaled(g.left() + g.width()) - left,
                            scaled(g.top() + g.height()) - top);
    }
}

} // namespace quorix
