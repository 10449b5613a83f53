// SPDX-License-Identifier: GPL-3.0-or-later
// Twips to pixels and the program's fonts.
#include "qt/twips.h"

#include <QFontDatabase>
#include <QStringList>

namespace quorix {

namespace {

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

} // namespace quorix
