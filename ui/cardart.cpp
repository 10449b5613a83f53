// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering and caching of the embedded SVG artwork.
#include "ui/cardart.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cmath>
#include <future>
#include <map>
#include <utility>

namespace quorix {

namespace {

// A background render under way on a worker thread, and what it was asked for.
struct PendingBackground {
    qreal dpr = 0.0;
    QSize shown;
    std::future<QImage> image;
};

PendingBackground& Pending() {
    static PendingBackground pending;
    return pending;
}

// Keyed by picture (the backgrounds come after the pictures) and pixel ratio. The pixmaps must go
// before the application object does, hence the post routine that empties the cache.
using CacheKey = std::pair<int, qreal>;

std::map<CacheKey, QPixmap>& Cache() {
    static std::map<CacheKey, QPixmap> cache;
    static bool registered = false;
    if (!registered) {
        registered = true;
        qAddPostRoutine([] {
            Pending().image = {};
            Cache().clear();
        });
    }
    return cache;
}

QString PicturePath(int index) {
    if (index >= CardArt::kFirstBack) {
        return QStringLiteral(":/art/back-%1.svg").arg(index);
    }
    return QStringLiteral(":/art/card-%1.svg").arg(index, 2, 10, QLatin1Char('0'));
}

// Renders the top left `logical` part of the picture's own coordinates (all of a card). Only
// QImage and QSvgRenderer are used, so this may run on a worker thread.
QImage RenderImage(const QString& path, QSize logical, qreal dpr) {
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
    image.setDevicePixelRatio(dpr);
    return image;
}

QPixmap Render(const QString& path, QSize logical, qreal dpr) {
    QPixmap pixmap = QPixmap::fromImage(RenderImage(path, logical, dpr));
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

const QString kBackgroundPath = QStringLiteral(":/art/background.svg");

QSize ClampToBackground(QSize shown) {
    return shown.boundedTo(QSize(CardArt::kBackgroundWidth, CardArt::kBackgroundHeight));
}

QPixmap Cached(int key, const QString& path, QSize logical, qreal dpr) {
    if (!(dpr > 0)) {
        dpr = 1.0;
    }
    auto& cache = Cache();
    const CacheKey cacheKey{key, dpr};
    auto found = cache.find(cacheKey);
    if (found == cache.end()) {
        found = cache.emplace(cacheKey, Render(path, logical, dpr)).first;
    }
    return found->second;
}

// An SVG icon is rendered at the usual icon sizes rather than left to an icon engine plugin,
// which an installation may lack.
QIcon IconFrom(const QString& path) {
    QSvgRenderer renderer(path);
    QIcon icon;
    if (!renderer.isValid()) {
        return icon;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace

QPixmap CardArt::Picture(int index, qreal devicePixelRatio) {
    if (index < 0 || index >= kPictureCount) {
        return {};
    }
    return Cached(index, PicturePath(index), QSize(kCardWidth, kCardHeight), devicePixelRatio);
}

QPixmap CardArt::Background(qreal devicePixelRatio, QSize shown) {
    shown = ClampToBackground(shown);
    if (!(devicePixelRatio > 0)) {
        devicePixelRatio = 1.0;
    }
    // The cache key tells the background's sizes apart by an index past the pictures.
    const int key = kPictureCount + shown.width() * (kBackgroundHeight + 1) + shown.height();
    auto& pending = Pending();
    if (pending.image.valid() && pending.dpr == devicePixelRatio && pending.shown == shown) {
        Cache().insert_or_assign(CacheKey{key, devicePixelRatio},
                                 QPixmap::fromImage(pending.image.get()));
    }
    return Cached(key, kBackgroundPath, shown, devicePixelRatio);
}

void CardArt::PrepareBackground(qreal devicePixelRatio, QSize shown) {
    auto& pending = Pending();
    if (pending.image.valid() || !(devicePixelRatio > 0)) {
        return;
    }
    pending.dpr = devicePixelRatio;
    pending.shown = ClampToBackground(shown);
    pending.image = std::async(std::launch::async, RenderImage, kBackgroundPath, pending.shown,
                               devicePixelRatio);
}

QIcon CardArt::MainIcon() {
    return IconFrom(QStringLiteral(":/art/icon-main.svg"));
}

QIcon CardArt::OperatorsIcon() {
    return IconFrom(QStringLiteral(":/art/icon-operators.svg"));
}

int CardArt::RenderedCount() {
    return static_cast<int>(Cache().size());
}

void CardArt::ClearCache() {
    Pending().image = {};
    Cache().clear();
}

} // namespace quorix
