// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that the embedded artwork renders, at the right sizes, in the right inks.
#include "qt/cardart.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QtTest>

#include <cmath>

using quorix::CardArt;

namespace {

QImage ImageOf(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

struct Ink {
    int red = 0;   // clearly red: a strong red channel, weak green and blue
    int black = 0; // clearly dark: every channel low
};

Ink CountInk(const QImage& image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 250) {
                continue;
            }
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) {
                ++ink.red;
            } else if (c.red() < 80 && c.green() < 80 && c.blue() < 80) {
                ++ink.black;
            }
        }
    }
    return ink;
}

// Relative luminance of the mean colour in a square around (x, y), as contrast formulas use it.
double Luminance(const QImage& image, int cx, int cy) {
    double sum = 0;
    int n = 0;
    for (int y = cy - 4; y <= cy + 4; ++y) {
        for (int x = cx - 4; x <= cx + 4; ++x) {
            const QColor c = image.pixelColor(x, y);
            auto linear = [](double v) {
                v /= 255.0;
                return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            sum +=
                0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
            ++n;
        }
    }
    return sum / n;
}

// The drawing of `full` logical size as the SVG renderer paints it at `dpr`: its top left
// `part`. The renderer is the one of the Qt this runs with, as is the program's image plugin:
// the pictures are compared with what that release draws, not with a stored copy.
QImage DrawnFromSvg(const QString& path, QSize full, QSize part, qreal dpr) {
    QSvgRenderer renderer(path);
    QImage image(qRound(full.width() * dpr), qRound(full.height() * dpr),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
    painter.end();
    return image.copy(0, 0, qRound(part.width() * dpr), qRound(part.height() * dpr))
        .convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of any channel of any pixel; images of different sizes differ by 255.
int LargestDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 255;
    }
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor ca = a.pixelColor(x, y);
            const QColor cb = b.pixelColor(x, y);
            // A clear pixel has no colour to compare.
            const bool clear = ca.alpha() == 0 && cb.alpha() == 0;
            largest = std::max({largest, std::abs(ca.alpha() - cb.alpha()),
                                clear ? 0 : std::abs(ca.red() - cb.red()),
                                clear ? 0 : std::abs(ca.green() - cb.green()),
                                clear ? 0 : std::abs(ca.blue() - cb.blue())});
        }
    }
    return largest;
}

} // namespace

class TestCardArt : public QObject {
    Q_OBJECT

private slots:
    // A drawing outside the subset the renderer understands shows up as its warning about the
    // file: that is a picture the player would see drawn wrongly.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("\\.svg"))); }

    // Runs first, while nothing has been rendered in this process: nothing is loaded before it
    // is asked for.
    void rendersOnlyWhatIsAskedFor() {
        QCOMPARE(CardArt::RenderedCount(), 0);
        const QPixmap first = CardArt::Picture(41, 1.0);
        QCOMPARE(CardArt::RenderedCount(), 1);
        const QPixmap again = CardArt::Picture(41, 1.0);
        QCOMPARE(CardArt::RenderedCount(), 1);
        QCOMPARE(again.cacheKey(), first.cacheKey());
        CardArt::Picture(41, 2.0);
        QCOMPARE(CardArt::RenderedCount(), 2);
        CardArt::Background(1.0);
        QCOMPARE(CardArt::RenderedCount(), 3);
    }

    void everyPictureHasItsSize_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("dpr");
        for (qreal dpr : {1.0, 1.5, 2.0}) {
            for (int i = 0; i < CardArt::kPictureCount; ++i) {
                QTest::addRow("picture %d at %g", i, dpr) << i << dpr;
            }
        }
    }

    void everyPictureHasItsSize() {
        QFETCH(int, index);
        QFETCH(qreal, dpr);
        const QPixmap pixmap = CardArt::Picture(index, dpr);
        QVERIFY(!pixmap.isNull());
        // Whole device pixels: at a ratio like 1.5 the logical size is off by a fraction.
        QCOMPARE(pixmap.size(), QSize(qRound(71 * dpr), qRound(96 * dpr)));
        QVERIFY(std::abs(pixmap.deviceIndependentSize().width() - 71) < 0.5);
        QCOMPARE(pixmap.deviceIndependentSize().height(), 96.0);
        QCOMPARE(pixmap.devicePixelRatio(), dpr);
        const QImage image = ImageOf(pixmap);
        // Rounded corners leave the very corner clear, and the middle is painted.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2).alpha(), 255);
    }

    // Pre-rendered (ratios 1 and 2) or rendered now through the image plugin (any other ratio),
    // each picture is its drawing: at most a rounding step apart in any channel.
    void picturesAreTheirDrawings_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<qreal>("dpr");
        for (qreal dpr : {1.0, 1.5, 2.0}) {
            for (int i = 0; i < CardArt::kPictureCount; ++i) {
                QTest::addRow("picture %d at %g", i, dpr) << i << dpr;
            }
            QTest::addRow("background at %g", dpr) << -1 << dpr;
        }
    }
    void picturesAreTheirDrawings() {
        QFETCH(int, index);
        QFETCH(qreal, dpr);
        // Without the plugin the window shows the nearest pre-rendered picture scaled, a softer
        // one: an installation in that state lacks a package the game depends on.
        QVERIFY2(dpr == 1.0 || dpr == 2.0 || QImageReader::supportedImageFormats().contains("svg"),
                 "Qt's SVG image plugin is not installed (libqt6svg6 holds it up to Debian 12, "
                 "qt6-svg-plugins from Debian 13 on)");
        QImage shown;
        QImage drawn;
        if (index < 0) {
            // The part the window shows, as the window asks for it.
            const QSize part(511, 247);
            shown = ImageOf(CardArt::Background(dpr, part));
            drawn = DrawnFromSvg(":/art/background.svg", QSize(640, 420), part, dpr);
        } else {
            shown = ImageOf(CardArt::Picture(index, dpr));
            const QString name =
                index >= CardArt::kFirstBack
                    ? QStringLiteral("back-%1").arg(index)
                    : QStringLiteral("card-%1").arg(index, 2, 10, QLatin1Char('0'));
            drawn = DrawnFromSvg(":/art/" + name + ".svg", QSize(71, 96), QSize(71, 96), dpr);
        }
        const int difference = LargestDifference(shown, drawn);
        QVERIFY2(difference <= 2, qPrintable(QStringLiteral("differs by %1").arg(difference)));
    }

    void iconsAreTheirDrawings() {
        for (const QString& name :
             {QStringLiteral("icon-main"), QStringLiteral("icon-operators")}) {
            const QIcon icon =
                name == QLatin1String("icon-main") ? CardArt::MainIcon() : CardArt::OperatorsIcon();
            for (int size : {16, 24, 32, 48, 64, 128, 256}) {
                QVERIFY(icon.availableSizes().contains(QSize(size, size)));
                QSvgRenderer renderer(":/art/" + name + ".svg");
                QImage drawn(size, size, QImage::Format_ARGB32_Premultiplied);
                drawn.fill(Qt::transparent);
                QPainter painter(&drawn);
                painter.setRenderHint(QPainter::Antialiasing);
                renderer.render(&painter, QRectF(0, 0, size, size));
                painter.end();
                const int difference =
                    LargestDifference(ImageOf(icon.pixmap(QSize(size, size))),
                                      drawn.convertToFormat(QImage::Format_ARGB32));
                QVERIFY2(difference <= 2, qPrintable(QStringLiteral("%1 at %2 differs by %3")
                                                         .arg(name)
                                                         .arg(size)
                                                         .arg(difference)));
            }
        }
    }

    // The window's icon read on a worker thread: it arrives through the event loop, whole, and
    // is the icon MainIcon() gives.
    void theMainIconArrivesFromTheBackground() {
        QObject owner;
        QIcon got;
        int calls = 0;
        CardArt::LoadMainIconInBackground(&owner, [&](const QIcon& icon) {
            got = icon;
            ++calls;
        });
        QVERIFY(got.isNull()); // never on the calling thread's stack
        QTRY_COMPARE(calls, 1);
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QVERIFY(got.availableSizes().contains(QSize(size, size)));
        }
        QCOMPARE(ImageOf(got.pixmap(QSize(48, 48))),
                 ImageOf(CardArt::MainIcon().pixmap(QSize(48, 48))));
        QCoreApplication::processEvents();
        QCOMPARE(calls, 1);
    }

    // A window closed before its icon is read never hears of it.
    void anIconForAnOwnerAlreadyGoneIsDropped() {
        int calls = 0;
        {
            QObject owner;
            CardArt::LoadMainIconInBackground(&owner, [&calls](const QIcon&) { ++calls; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }

    void indicesOutsideTheStoreGiveNothing() {
        for (int index : {-1, 44, 1000}) {
            QVERIFY2(CardArt::Picture(index, 1.0).isNull(), qPrintable(QString::number(index)));
        }
    }

    // Every face, and every back, is its own picture: no two of the 44 are alike.
    void allPicturesDiffer() {
        QList<QImage> images;
        for (int i = 0; i < CardArt::kPictureCount; ++i) {
            images.append(ImageOf(CardArt::Picture(i, 1.0)));
        }
        for (int a = 0; a < images.size(); ++a) {
            for (int b = a + 1; b < images.size(); ++b) {
                QVERIFY2(images[a] != images[b],
                         qPrintable(QStringLiteral("%1 and %2 look the same").arg(a).arg(b)));
            }
        }
    }

    // Backs differ in more than a few pixels: a player must see four different designs.
    void backsAreClearlyDifferent() {
        for (int a = 40; a < 44; ++a) {
            for (int b = a + 1; b < 44; ++b) {
                const QImage ia = ImageOf(CardArt::Picture(a, 1.0));
                const QImage ib = ImageOf(CardArt::Picture(b, 1.0));
                int differing = 0;
                for (int y = 0; y < ia.height(); ++y) {
                    for (int x = 0; x < ia.width(); ++x) {
                        const QColor ca = ia.pixelColor(x, y);
                        const QColor cb = ib.pixelColor(x, y);
                        const int distance = std::abs(ca.red() - cb.red()) +
                                             std::abs(ca.green() - cb.green()) +
                                             std::abs(ca.blue() - cb.blue());
                        differing += distance > 90 ? 1 : 0;
                    }
                }
                QVERIFY2(differing > ia.width() * ia.height() / 4,
                         qPrintable(QStringLiteral("backs %1 and %2 differ in %3 pixels only")
                                        .arg(a)
                                        .arg(b)
                                        .arg(differing)));
            }
        }
    }

    void facesUseTheirSuitsInk_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("red");
        const char* suits[] = {"clubs", "diamonds", "hearts", "spades"};
        for (int i = 0; i < 40; ++i) {
            const int suit = i % 4;
            QTest::addRow("%d of %s", i / 4 + 1, suits[suit]) << i << (suit == 1 || suit == 2);
        }
    }

    void facesUseTheirSuitsInk() {
        QFETCH(int, index);
        QFETCH(bool, red);
        const Ink ink = CountInk(ImageOf(CardArt::Picture(index, 2.0)));
        const int inked = red ? ink.red : ink.black;
        const int other = red ? ink.black : ink.red;
        QVERIFY2(inked > 400, qPrintable(QStringLiteral("only %1 pixels of ink").arg(inked)));
        QCOMPARE(other, 0);
    }

    void backgroundIsATableThatLabelsReadOn() {
        const QPixmap pixmap = CardArt::Background(2.0);
        QVERIFY(!pixmap.isNull());
        QCOMPARE(pixmap.deviceIndependentSize(), QSizeF(640, 420));
        QCOMPARE(pixmap.size(), QSize(1280, 840));
        const QImage image = ImageOf(pixmap);
        // Points in logical pixels where the window puts bold black text: formula, hand number,
        // Bonus and Score with their values, and both ends of the status line.
        const QPoint labels[] = {{60, 20},  {200, 20}, {290, 20}, {372, 18},  {372, 49},
                                 {440, 20}, {440, 52}, {30, 230}, {480, 230}, {256, 230}};
        for (const QPoint& p : labels) {
            const QColor c = image.pixelColor(p * 2);
            QVERIFY2(c.green() > c.red() && c.green() > c.blue(),
                     qPrintable(QStringLiteral("not felt green at %1,%2").arg(p.x()).arg(p.y())));
            // Black text on it keeps a contrast ratio of at least 4.5 : 1.
            const double contrast = (Luminance(image, p.x() * 2, p.y() * 2) + 0.05) / 0.05;
            QVERIFY2(
                contrast >= 4.5,
                qPrintable(
                    QStringLiteral("contrast %1 at %2,%3").arg(contrast).arg(p.x()).arg(p.y())));
        }
    }

    void iconsRender() {
        const QIcon main = CardArt::MainIcon();
        const QIcon operators = CardArt::OperatorsIcon();
        QVERIFY(!main.isNull());
        QVERIFY(operators.availableSizes().contains(QSize(32, 32)));
        const QImage ops = operators.pixmap(QSize(32, 32)).toImage();
        QCOMPARE(ops.size(), QSize(32, 32));
        // White ground between the signs, coloured ink on the plus sign's middle.
        QCOMPARE(ops.pixelColor(16, 16), QColor(Qt::white));
        QCOMPARE(ops.pixelColor(9, 9).red() > 150 && ops.pixelColor(9, 9).green() < 90, true);
        const QImage icon = main.pixmap(QSize(32, 32)).toImage();
        QVERIFY(icon.pixelColor(16, 16).alpha() > 0);
    }

    // An installation without Qt's SVG plugin still shows every picture at any ratio: the
    // nearest pre-rendered one, scaled. Runs last: it takes the plugins away from this process.
    void withoutTheSvgPluginPicturesAreScaled() {
        const QStringList paths = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        // A ratio no other test asks for, so both pictures are made now, without the plugin.
        const int loaded = CardArt::RenderedCount();
        const QPixmap card = CardArt::Picture(5, 1.25);
        const QPixmap background = CardArt::Background(1.25, QSize(511, 247));
        QCoreApplication::setLibraryPaths(paths);
        QCOMPARE(CardArt::RenderedCount(), loaded + 2);
        QCOMPARE(card.size(), QSize(89, 120));
        QCOMPARE(background.size(), QSize(639, 309));
        const QImage image = ImageOf(card);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(44, 60).alpha(), 255);
        QVERIFY(CountInk(ImageOf(CardArt::Picture(5, 1.0))).red > 0);
        QVERIFY(CountInk(image).red > 100);
    }
};

QTEST_MAIN(TestCardArt)
#include "test_cardart.moc"
