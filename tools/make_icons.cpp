// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main icon into the PNG sizes of the desktop's icon theme: make_icons SVG OUT-DIR.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

/// Writes OUT-DIR/<n>x<n>.png for every size the theme's applications folder commonly has.
int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icons SVG OUT-DIR\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString out =
            QStringLiteral("%1/%2x%2.png").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        // No time stamp or other chunk that changes between runs, so the output is repeatable.
        image.setText(QString(), QString());
        if (!image.save(out, "PNG", 9)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
