// The first-paint hook of the start-up benchmark.
#include "ui/firstpaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace quorix {
namespace {

// Sees the Paint events of one widget tree; after the first one the frame is flushed to the
// screen in the same pass, so a zero timer that fires next reports a frame already shown.
class FirstPaintWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            QTimer::singleShot(0, this, [] {
                std::fputs("first-paint\n", stdout);
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool reported_ = false;
};

} // namespace

void ExitAfterFirstPaintIfAsked(QWidget* window) {
    if (std::getenv(kFirstPaintExitVariable) == nullptr) {
        return;
    }
    auto* watcher = new FirstPaintWatcher(window);
    window->installEventFilter(watcher);
    for (QWidget* child : window->findChildren<QWidget*>()) {
        child->installEventFilter(watcher);
    }
}

} // namespace quorix
