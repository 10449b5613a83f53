// Twips to pixels and the program's fonts.
#include "ui/twips.h"

#include <QStringList>

namespace quorix {

int TwipsToPixels(int twips) {
    // Round half away from zero; the layout has no negative coordinates.
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

// Rounds the edges, not the size, so rectangles sharing an edge in twips meet without gap or
// overlap. Equal widths can thus differ by a pixel: 1.4 pixels' worth gives 1 at left 0, but 2 at
// left 0.3.
QRect TwipsRect(int left, int top, int width, int height) {
    const int x = TwipsToPixels(left);
    const int y = TwipsToPixels(top);
    return {x, y, TwipsToPixels(left + width) - x, TwipsToPixels(top + height) - y};
}

QFont SansSerifBold(qreal pointSize) {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    // Guides the choice of a substitute when no listed family is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

QFont MonospaceBold(qreal pointSize) {
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    // Asks for equal character widths from a substitute font too.
    font.setFixedPitch(true);
    font.setPointSizeF(pointSize);
    font.setBold(true);
    return font;
}

} // namespace quorix
