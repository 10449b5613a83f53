// SPDX-License-Identifier: GPL-3.0-or-later
// Running work after a window's first frame, and the first-paint hook of the start-up benchmark.
#include "ui/firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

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

} // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> action) {
    auto* watcher = new FirstPaintWatcher(window, std::move(action));
    window->installEventFilter(watcher);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        child->installEventFilter(watcher);
    }
}

void ExitAfterFirstPaintIfAsked(QWidget* window) {
    if (std::getenv(kFirstPaintExitVariable) == nullptr) {
        return;
    }
    AfterFirstPaint(window, [] {
        std::fputs("first-paint\n", stdout);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace quorix
