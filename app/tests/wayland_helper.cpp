// SPDX-License-Identifier: GPL-3.0-or-later
// What the Wayland test needs to know of the game without asking the running window: the hands
// of a deal, to type their formulas, and whether a screenshot shows the cards as sharp as the
// pictures the program carries for a pixel ratio.
//
//   quorix-wayland-helper hands DEAL
//       the ten hands of the deal, one a line, the four card indices (0..39) in table order.
//   quorix-wayland-helper top-ten FILE
//       the entries of a top-ten file, one a line: the score, a tab, the name without its padding.
//   quorix-wayland-helper sharp SHOT LEFT TOP RATIO CARD CARD CARD CARD
//       compares the four cards of a table whose top left lies at (LEFT, TOP) in device pixels
//       of the image SHOT with the pictures for RATIO; exit 0 when every card matches.
//   quorix-wayland-helper degrade SHOT RATIO smooth|nearest OUT
//       SHOT as a window drawn at pixel ratio 1 and enlarged RATIO times by a compositor looks:
//       shrunk to its logical size, then enlarged with or without smoothing.
// Run with QT_QPA_PLATFORM=offscreen: the pictures need a QGuiApplication, not a display.
#include "game/deck.h"
#include "topten/topten_file.h"
#include "qt/cardart.h"
#include "base/random.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

using quorix::CardArt;

namespace {

// The table's cards as the main window lays them out, in logical pixels: the picture of card k
// starts at (17 + 80 k, 113), inside the card's one-pixel border.
constexpr int kFirstPictureLeft = 17;
constexpr int kPictureStep = 80;
constexpr int kPictureTop = 113;
// The focused card's dashed frame covers the picture's outer three pixels; the comparison keeps
// clear of it, which still leaves every pip, corner index and court figure.
constexpr int kMargin = 5;
// How far (device pixels) the cards may sit from where the layout puts them: the window's place
// is rounded to whole logical pixels, which the search absorbs.
constexpr int kSlack = 3;
// Largest mean difference per colour channel (0..255) of a matching card. The picture itself,
// copied by the compositor unscaled, differs by rounding at most (0 with sway's pixman
// renderer); a table drawn at ratio 1 and enlarged differs by 2.5 or more on every card,
// smoothed or not: the drawings' thin lines are then two device pixels wide or washed out, and
// mostly white faces dilute the mean no further than that.
constexpr double kLargestDifference = 1.0;

int Usage() {
    std::fprintf(stderr, "usage: quorix-wayland-helper hands DEAL\n"
                         "       quorix-wayland-helper top-ten FILE\n"
                         "       quorix-wayland-helper sharp SHOT LEFT TOP RATIO CARD CARD CARD CARD\n"
                         "       quorix-wayland-helper degrade SHOT RATIO smooth|nearest OUT\n");
    return 2;
}

bool ReadInt(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

int Hands(const char* dealText) {
    long deal = 0;
    if (!ReadInt(dealText, 1, quorix::kLastDeal, deal)) {
        return Usage();
    }
    quorix::Deck deck;
    quorix::SharedRandom random;
    quorix::ShuffleDeck(deck, random, static_cast<std::int32_t>(deal));
    for (int hand = 1; hand <= quorix::kHands; ++hand) {
        for (int position = 1; position <= quorix::kPositions; ++position) {
            std::printf("%d%c", deck.At(hand, position),
                        position == quorix::kPositions ? '\n' : ' ');
        }
    }
    return 0;
}

int TopTen(const char* file) {
    for (const quorix::TopTenRecord& entry : quorix::ReadTopTen(quorix::TopTenPlace(file))) {
        std::string name = entry.name;
        name.erase(name.find_last_not_of(' ') + 1);
        std::printf("%d\t%s\n", entry.score, name.c_str());
    }
    return 0;
}

/// The mean difference per channel between `picture` (inside its margin) and `shot` with the
/// picture's top left at (left, top); infinity where the region leaves the shot.
double Difference(const QImage& shot, const QImage& picture, int left, int top, int margin) {
    if (left + margin < 0 || top + margin < 0 || left + picture.width() - margin > shot.width() ||
        top + picture.height() - margin > shot.height()) {
        return std::numeric_limits<double>::infinity();
    }
    double sum = 0.0;
    long count = 0;
    for (int y = margin; y < picture.height() - margin; ++y) {
        const auto* want = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* got = reinterpret_cast<const QRgb*>(shot.constScanLine(top + y)) + left;
        for (int x = margin; x < picture.width() - margin; ++x) {
            sum += std::abs(qRed(want[x]) - qRed(got[x])) +
                   std::abs(qGreen(want[x]) - qGreen(got[x])) +
                   std::abs(qBlue(want[x]) - qBlue(got[x]));
            count += 3;
        }
    }
    return sum / static_cast<double>(count);
}

int Sharp(char* argv[]) {
    long left = 0;
    long top = 0;
    long ratio = 0;
    long cards[4] = {};
    if (!ReadInt(argv[1], 0, 100000, left) || !ReadInt(argv[2], 0, 100000, top) ||
        !ReadInt(argv[3], 1, 4, ratio)) {
        return Usage();
    }
    for (int k = 0; k < 4; ++k) {
        if (!ReadInt(argv[4 + k], 0, CardArt::kFirstBack - 1, cards[k])) {
            return Usage();
        }
    }
    const QImage shot = QImage(QString::fromLocal8Bit(argv[0])).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "quorix-wayland-helper: cannot read %s\n", argv[0]);
        return 2;
    }
    const int r = static_cast<int>(ratio);
    bool allMatch = true;
    for (int k = 0; k < 4; ++k) {
        // The picture as the program draws it at this ratio.
        const QImage picture = CardArt::Picture(static_cast<int>(cards[k]), static_cast<qreal>(r))
                                   .toImage()
                                   .convertToFormat(QImage::Format_RGB32);
        if (picture.width() != CardArt::kCardWidth * r ||
            picture.height() != CardArt::kCardHeight * r) {
            std::fprintf(stderr, "quorix-wayland-helper: the picture of card %ld is %dx%d\n",
                         cards[k], picture.width(), picture.height());
            return 2;
        }
        const int x0 = static_cast<int>(left) + (kFirstPictureLeft + kPictureStep * k) * r;
        const int y0 = static_cast<int>(top) + kPictureTop * r;
        double best = std::numeric_limits<double>::infinity();
        int bestX = x0;
        int bestY = y0;
        for (int dy = -kSlack; dy <= kSlack; ++dy) {
            for (int dx = -kSlack; dx <= kSlack; ++dx) {
                const double d = Difference(shot, picture, x0 + dx, y0 + dy, kMargin * r);
                if (d < best) {
                    best = d;
                    bestX = x0 + dx;
                    bestY = y0 + dy;
                }
            }
        }
        const bool match = best <= kLargestDifference;
        allMatch &= match;
        std::printf("card %d (picture %ld) at %d,%d: mean difference %.2f per channel, %s\n", k + 1,
                    cards[k], bestX, bestY, best, match ? "sharp" : "NOT the picture at this ratio");
    }
    return allMatch ? 0 : 1;
}

int Degrade(char* argv[]) {
    long ratio = 0;
    const std::string how = argv[2];
    if (!ReadInt(argv[1], 2, 4, ratio) || (how != "smooth" && how != "nearest")) {
        return Usage();
    }
    const QImage shot(QString::fromLocal8Bit(argv[0]));
    if (shot.isNull()) {
        std::fprintf(stderr, "quorix-wayland-helper: cannot read %s\n", argv[0]);
        return 2;
    }
    const int r = static_cast<int>(ratio);
    const QImage logical = shot.scaled(shot.width() / r, shot.height() / r, Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
    const QImage enlarged =
        logical.scaled(logical.width() * r, logical.height() * r, Qt::IgnoreAspectRatio,
                       how == "smooth" ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (!enlarged.save(QString::fromLocal8Bit(argv[3]))) {
        std::fprintf(stderr, "quorix-wayland-helper: cannot write %s\n", argv[3]);
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc == 3 && std::string(argv[1]) == "hands") {
        return Hands(argv[2]);
    }
    if (argc == 3 && std::string(argv[1]) == "top-ten") {
        return TopTen(argv[2]);
    }
    QGuiApplication app(argc, argv);
    if (argc == 10 && std::string(argv[1]) == "sharp") {
        return Sharp(argv + 2);
    }
    if (argc == 6 && std::string(argv[1]) == "degrade") {
        return Degrade(argv + 2);
    }
    return Usage();
}
