// SPDX-License-Identifier: GPL-3.0-or-later
// Writes every picture of the game, a contact sheet of the 44 cards and a sketch of the table as
// PNG files for a person to look at, through the same loader the window uses.
//
// Usage: quorix-preview-art OUTPUT-FOLDER (run with QT_QPA_PLATFORM=offscreen without a display)
// Writes picture-NN.png (each card and back at pixel ratio 2), contact-sheet.png, background.png,
// table.png (the visible part of the table with four cards and the labels' frames and sample
// texts, to judge how they read on the felt), icon-main.png and icon-operators.png.
#include "qt/cardart.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

using quorix::CardArt;

namespace {

bool Save(const QImage& image, const QString& path) {
    if (image.save(path)) {
        return true;
    }
    std::fprintf(stderr, "quorix-preview-art: cannot write %s\n", qPrintable(path));
    return false;
}

bool WritePictures(const QString& dir) {
    bool written = true;
    const qreal dpr = 2.0;
    const int columns = 11;
    const int gap = 6;
    QImage sheet((71 + gap) * columns + gap, (96 + gap) * 4 + gap, QImage::Format_RGB32);
    sheet.fill(QColor(70, 140, 85));
    QPainter sheetPainter(&sheet);
    for (int i = 0; i < CardArt::kPictureCount; ++i) {
        written &=
            Save(CardArt::Picture(i, dpr).toImage(),
                 QStringLiteral("%1/picture-%2.png").arg(dir).arg(i, 2, 10, QLatin1Char('0')));
        // Faces in rows of values, a suit per column block; backs fill the last slots.
        const int slot = i < 40 ? (i % 4) * 10 + i / 4 : 40 + (i - 40);
        const int col = slot < 40 ? slot % 10 : 10;
        const int row = slot < 40 ? slot / 10 : slot - 40;
        sheetPainter.drawPixmap(gap + col * (71 + gap), gap + row * (96 + gap),
                                CardArt::Picture(i, 1.0));
    }
    sheetPainter.end();
    written &= Save(sheet, dir + "/contact-sheet.png");
    written &= Save(CardArt::Background(1.0).toImage(), dir + "/background.png");
    written &= Save(CardArt::MainIcon().pixmap(64, 64).toImage(), dir + "/icon-main.png");
    written &= Save(CardArt::OperatorsIcon().pixmap(32, 32).toImage(), dir + "/icon-operators.png");
    return written;
}

// The table as the window shows it: the top left of the background and four cards, with a
// sketch of the window's frames and bordered labels and sample bold black text.
bool WriteTable(const QString& dir) {
    QImage table(511, 247, QImage::Format_RGB32);
    QPainter painter(&table);
    painter.drawPixmap(0, 0, CardArt::Background(1.0));
    const int hand[] = {0, 21, 34, 39};
    for (int k = 0; k < 4; ++k) {
        painter.drawPixmap(17 + 80 * k, 113, CardArt::Picture(hand[k], 1.0));
    }
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 344, 216);
    painter.drawRect(344, 0, 166, 216);
    const struct {
        QRect box;
        const char* text;
        bool border;
    } labels[] = {{{16, 8, 225, 25}, "(6+9)+10-1", true},
                  {{264, 8, 41, 25}, "3", true},
                  {{352, 12, 41, 17}, "Bonus", false},
                  {{400, 8, 73, 25}, "18500", true},
                  {{352, 43, 41, 17}, "Score", false},
                  {{400, 40, 73, 25}, "1420", true},
                  {{1, 216, 509, 28}, "Enter fomula by click buttons", true}};
    QFont bold = painter.font();
    bold.setBold(true);
    for (const auto& label : labels) {
        bold.setPointSizeF(label.border ? 13.5 : 8.25);
        painter.setFont(bold);
        if (label.border) {
            painter.drawRect(label.box.adjusted(0, 0, -1, -1));
        }
        painter.drawText(label.box.adjusted(3, 0, 0, 0), Qt::AlignVCenter, label.text);
    }
    painter.end();
    return Save(table, dir + "/table.png");
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorix-preview-art OUTPUT-FOLDER\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "quorix-preview-art: cannot create %s\n", argv[1]);
        return 1;
    }
    return WritePictures(dir) && WriteTable(dir) ? 0 : 1;
}
