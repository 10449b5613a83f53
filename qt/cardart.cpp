// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and caching the artwork: pictures pre-rendered at build time, SVG for other ratios.
#include "qt/cardart.h"

#include <QCoreApplication>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QResource>
#include <QString>

#include <cmath>
#include <future>
#include <map>
#include <thread>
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

QString PictureName(int index) {
    if (index >= CardArt::kFirstBack) {
        return QStringLiteral("back-%1").arg(index);
    }
    return QStringLiteral("card-%1").arg(index, 2, 10, QLatin1Char('0'));
}

const QString kBackgroundName = QStringLiteral("background");

// The build renders every picture at the ratios of nearly all screens, 1 and 2 (see
// tools/render_art.cpp); only other ratios need the SVG renderer, which is then loaded as Qt's
// image plugin and costs nothing at all to a program that never needs it.
bool IsPreRendered(qreal dpr) {
    return dpr == 1.0 || dpr == 2.0;
}

// The top left `device` pixels of the background kept as bare RGB32 rows of `full` logical size
// at `ratio`, read in place: the program's own image holds them already, and a copy would keep a
// second half megabyte for as long as the table is shown.
QImage BareBackground(QSize full, QSize device, int ratio) {
    const QResource resource(QStringLiteral(":/art/background@%1x.rgb32").arg(ratio));
    const qsizetype rowBytes = static_cast<qsizetype>(full.width()) * ratio * 4;
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != rowBytes * full.height() * ratio) {
        return {};
    }
    return QImage(resource.data(), device.width(), device.height(), rowBytes, QImage::Format_RGB32);
}

// The top left `logical` part of the picture of `full` logical size (all of a card), sharp at
// `dpr`. Only QImage and QImageReader are used, so this may run on a worker thread.
QImage RenderImage(const QString& name, QSize full, QSize logical, qreal dpr) {
    const QSize device(static_cast<int>(std::lround(logical.width() * dpr)),
                       static_cast<int>(std::lround(logical.height() * dpr)));
    QImage image;
    if (IsPreRendered(dpr) && name == kBackgroundName) {
        image = BareBackground(full, device, static_cast<int>(dpr));
    } else if (IsPreRendered(dpr)) {
        // Format given, no guessing from the contents: the reader goes straight to the PNG
        // decoder built into Qt, rather than loading every image plugin to ask it first.
        QImageReader reader(QStringLiteral(":/art/%1@%2x.png").arg(name).arg(static_cast<int>(dpr)),
                            "png");
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
        if (!image.isNull() && image.size() != device) {
            image = image.copy(QRect(QPoint(0, 0), device));
        }
    } else {
        QImageReader reader(QStringLiteral(":/art/%1.svg").arg(name), "svg");
        reader.setScaledSize(QSize(static_cast<int>(std::lround(full.width() * dpr)),
                                   static_cast<int>(std::lround(full.height() * dpr))));
        reader.setScaledClipRect(QRect(QPoint(0, 0), device));
        image = reader.read();
        if (image.isNull()) {
            // No SVG plugin in this installation: the nearest pre-rendered picture, scaled, is
            // a little softer but there.
            const int nearest = dpr < 1.5 ? 1 : 2;
            image = RenderImage(name, full, logical, nearest)
                        .scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    image.setDevicePixelRatio(dpr);
    return image;
}

QPixmap Render(const QString& name, QSize full, QSize logical, qreal dpr) {
    QPixmap pixmap = QPixmap::fromImage(RenderImage(name, full, logical, dpr));
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

QSize ClampToBackground(QSize shown) {
    return shown.boundedTo(QSize(CardArt::kBackgroundWidth, CardArt::kBackgroundHeight));
}

QPixmap Cached(int key, const QString& name, QSize full, QSize logical, qreal dpr) {
    if (!(dpr > 0)) {
        dpr = 1.0;
    }
    auto& cache = Cache();
    const CacheKey cacheKey{key, dpr};
    auto found = cache.find(cacheKey);
    if (found == cache.end()) {
        found = cache.emplace(cacheKey, Render(name, full, logical, dpr)).first;
    }
    return found->second;
}

// The icons come at the usual icon sizes, pre-rendered, rather than from an icon engine plugin,
// which an installation may lack.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

QString IconPath(const QString& name, int size) {
    return QStringLiteral(":/art/%1-%2.png").arg(name).arg(size);
}

// Each size is read only when it is first asked for.
QIcon IconFrom(const QString& name) {
    QIcon icon;
    for (int size : kIconSizes) {
        icon.addFile(IconPath(name, size), QSize(size, size));
    }
    return icon;
}

// Reads an icon's pictures on its own thread and gives the icon to its owner's thread. As the
// owner's child it goes with the owner, and its destructor waits for the thread first; a
// delivery still queued then is dropped with the object.
class IconLoader final : public QObject {
public:
    IconLoader(QObject* owner, const QString& name, std::function<void(const QIcon&)> apply)
        : QObject(owner), apply_(std::move(apply)) {
        worker_ = std::thread([this, name] {
            QList<QImage> images;
            for (int size : kIconSizes) {
                QImageReader reader(IconPath(name, size), "png");
                reader.setAutoDetectImageFormat(false);
                images.append(reader.read());
            }
            QMetaObject::invokeMethod(
                this, [this, images] { Deliver(images); }, Qt::QueuedConnection);
        });
    }
    ~IconLoader() override {
        if (worker_.joinable()) {
            worker_.join();
        }
    }

private:
    void Deliver(const QList<QImage>& images) {
        QIcon icon;
        for (const QImage& image : images) {
            if (!image.isNull()) {
                icon.addPixmap(QPixmap::fromImage(image));
            }
        }
        if (apply_) {
            std::exchange(apply_, nullptr)(icon);
        }
        deleteLater();
    }

    std::function<void(const QIcon&)> apply_;
    std::thread worker_;
};

} // namespace

QPixmap CardArt::Picture(int index, qreal devicePixelRatio) {
    if (index < 0 || index >= kPictureCount) {
        return {};
    }
    const QSize card(kCardWidth, kCardHeight);
    return Cached(index, PictureName(index), card, card, devicePixelRatio);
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
    return Cached(key, kBackgroundName, QSize(kBackgroundWidth, kBackgroundHeight), shown,
                  devicePixelRatio);
}

void CardArt::PrepareBackground(qreal devicePixelRatio, QSize shown) {
    auto& pending = Pending();
    // A pre-rendered background is a copy of a fraction of a millisecond: a thread costs more.
    if (pending.image.valid() || !(devicePixelRatio > 0) || IsPreRendered(devicePixelRatio)) {
        return;
    }
    pending.dpr = devicePixelRatio;
    pending.shown = ClampToBackground(shown);
    pending.image =
        std::async(std::launch::async, RenderImage, kBackgroundName,
                   QSize(kBackgroundWidth, kBackgroundHeight), pending.shown, devicePixelRatio);
}

QIcon CardArt::MainIcon() {
    return IconFrom(QStringLiteral("icon-main"));
}

void CardArt::LoadMainIconInBackground(QObject* owner, std::function<void(const QIcon&)> apply) {
    new IconLoader(owner, QStringLiteral("icon-main"), std::move(apply));
}

QIcon CardArt::OperatorsIcon() {
    return IconFrom(QStringLiteral("icon-operators"));
}

int CardArt::RenderedCount() {
    return static_cast<int>(Cache().size());
}

} // namespace quorix
