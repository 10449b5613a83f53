// SPDX-License-Identifier: GPL-3.0-or-later
// Running work after a window's first frame, and the measuring hooks of the start-up benchmark.
#include "qt/firstpaint.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace quorix {
namespace {

// Sees the Paint events of one widget tree; after the first one the frame is flushed to the
// screen in the same pass, so a zero timer that fires next runs with the frame already shown.
class FirstPaintWatcher final : public QObject {
public:
    FirstPaintWatcher(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && action_) {
            QTimer::singleShot(0, parent(), std::exchange(action_, nullptr));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

void ReportFirstPaint() {
    std::fputs("first-paint\n", stdout);
    std::fflush(stdout);
}

// A 1 ms heartbeat: whatever keeps the GUI thread from the event loop shows as a late beat.
class StallProbe final : public QObject {
public:
    StallProbe(QObject* parent, int milliseconds) : QObject(parent) {
        beat_.setTimerType(Qt::PreciseTimer);
        beat_.setInterval(1);
        connect(&beat_, &QTimer::timeout, this, [this] { Beat(); });
        connect(&end_, &QTimer::timeout, this, [this] { Finish(); });
        end_.setSingleShot(true);
        clock_.start();
        last_ = clock_.nsecsElapsed();
        beat_.start();
        end_.start(milliseconds);
    }

private:
    void Beat() {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_ - 1'000'000);
        last_ = now;
    }
    void Finish() {
        Beat();
        std::printf("longest-stall-us %lld\n", static_cast<long long>(longest_ / 1000));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    QTimer beat_;
    QTimer end_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};

} // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> action) {
    auto* watcher = new FirstPaintWatcher(window, std::move(action));
    window->installEventFilter(watcher);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        child->installEventFilter(watcher);
    }
}

void ExitAfterFirstPaintIfAsked(QWidget* window) {
    if (const char* probe = std::getenv(kStallProbeVariable)) {
        const int milliseconds = std::max(1, std::atoi(probe));
        AfterFirstPaint(window, [window, milliseconds] {
            ReportFirstPaint();
            new StallProbe(window, milliseconds);
        });
        return;
    }
    if (std::getenv(kFirstPaintExitVariable) == nullptr) {
        return;
    }
    AfterFirstPaint(window, [] {
        ReportFirstPaint();
        QCoreApplication::exit(0);
    });
}

} // namespace quorix
