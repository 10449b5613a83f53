// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the SVG artwork to PNG: at build time, for the pixel ratios nearly every screen has,
// so that the program shows its pictures without an SVG renderer; and, by hand, the desktop
// icon in the sizes of the icon theme.
//
// Usage: quorix-render-art OUTPUT-FOLDER SVG-FOLDER
//        quorix-render-art --theme-icons OUTPUT-FOLDER ICON-SVG
// The first writes <name>@1x.png and <name>@2x.png of every card and back, background@1x.rgb32 and
// background@2x.rgb32 (the opaque background as bare 32-bit pixels, row after row, which the
// program draws straight from its resources, neither decoded nor copied: decoding it from PNG
// cost the first frame 5 ms, 15 ms at ratio 2), and <name>-<size>.png of both icons at the icon
// sizes. Rendering is the program's own: the same view box, size rounding and render hints, so a
// picture from here is the picture the program would have drawn. The second writes <n>x<n>.png
// for every size the theme's applications folder commonly has (tools/make_icons.sh puts them in
// assets/icons/).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The top left `logical` part of the picture's own coordinates, at `dpr` device pixels per
// logical pixel.
QImage RenderPicture(const QString& path, QSize logical, qreal dpr) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    const QSize device(static_cast<int>(std::lround(logical.width() * dpr)),
                       static_cast<int>(std::lround(logical.height() * dpr)));
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    renderer.setViewBox(QRectF(QPointF(0, 0), QSizeF(logical)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(device)));
    painter.end();
    return image;
}

QImage RenderIcon(const QString& path, int size) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        return {};
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    return image;
}

// An opaque picture is stored without alpha: it then loads straight into the format the
// screen's pixmaps use, with no conversion at start.
bool Save(QImage image, const QString& path) {
    if (image.isNull()) {
        return false;
    }
    bool opaque = true;
    for (int y = 0; y < image.height() && opaque; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255) {
                opaque = false;
                break;
            }
        }
    }
    image = image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    return image.save(path, "PNG");
}

// The picture as QImage::Format_RGB32 rows, nothing else; it must be opaque.
bool SaveBare(const QImage& image, const QString& path) {
    if (image.isNull()) {
        return false;
    }
    const QImage opaque = image.convertToFormat(QImage::Format_RGB32);
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    for (int y = 0; y < opaque.height(); ++y) {
        const qint64 row = static_cast<qint64>(opaque.width()) * 4;
        if (out.write(reinterpret_cast<const char*>(opaque.constScanLine(y)), row) != row) {
            return false;
        }
    }
    return true;
}

// The icon theme's sizes of the icon `svg` into `out`, as <n>x<n>.png.
int WriteThemeIcons(const QDir& out, const QString& svg) {
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image = RenderIcon(svg, size).convertToFormat(QImage::Format_ARGB32);
        const QString path = out.filePath(QStringLiteral("%1x%1.png").arg(size));
        // No time stamp or other chunk that changes between runs, so the output is repeatable;
        // 96 dots an inch, a desktop's own, which would otherwise depend on the screen.
        image.setText(QString(), QString());
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        if (image.isNull() || !image.save(path, "PNG", 9)) {
            std::fprintf(stderr, "quorix-render-art: cannot draw %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--theme-icons") == 0) {
        return WriteThemeIcons(QDir(QString::fromLocal8Bit(argv[2])),
                               QString::fromLocal8Bit(argv[3]));
    }
    if (argc != 3) {
        std::fputs("usage: quorix-render-art OUTPUT-FOLDER SVG-FOLDER\n"
                   "       quorix-render-art --theme-icons OUTPUT-FOLDER ICON-SVG\n",
                   stderr);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QDir svg(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "quorix-render-art: cannot make %s\n", argv[1]);
        return 1;
    }
    QStringList pictures;
    for (int index = 0; index < 40; ++index) {
        pictures << QStringLiteral("card-%1").arg(index, 2, 10, QLatin1Char('0'));
    }
    for (int index = 40; index < 44; ++index) {
        pictures << QStringLiteral("back-%1").arg(index);
    }
    bool ok = true;
    for (const QString& name : pictures) {
        for (int ratio : {1, 2}) {
            ok &= Save(RenderPicture(svg.filePath(name + ".svg"), QSize(71, 96), ratio),
                       out.filePath(QStringLiteral("%1@%2x.png").arg(name).arg(ratio)));
        }
    }
    for (int ratio : {1, 2}) {
        ok &= SaveBare(RenderPicture(svg.filePath("background.svg"), QSize(640, 420), ratio),
                       out.filePath(QStringLiteral("background@%1x.rgb32").arg(ratio)));
    }
    for (const QString& name : {QStringLiteral("icon-main"), QStringLiteral("icon-operators")}) {
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            ok &= Save(RenderIcon(svg.filePath(name + ".svg"), size),
                       out.filePath(QStringLiteral("%1-%2.png").arg(name).arg(size)));
        }
    }
    if (!ok) {
        std::fputs("quorix-render-art: a picture did not render or save\n", stderr);
        return 1;
    }
    return 0;
}
