// SPDX-License-Identifier: GPL-3.0-or-later
// The filter that drops the late Alt press of an Alt+letter chord at the menu it opened.
#include "qt/menukeys.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcutEvent>

namespace quorix {
namespace {

class LateAltFilter final : public QObject {
public:
    explicit LateAltFilter(QMenuBar* bar) : QObject(bar), bar_(bar) {
        bar->installEventFilter(this);
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Shortcut:
            // An access key of the bar: the Alt key of its chord is down now.
            if (watched == bar_ &&
                static_cast<QShortcutEvent*>(event)->key()[0].keyboardModifiers() &
                    Qt::AltModifier) {
                chordAltDown_ = true;
            }
            break;
        case QEvent::KeyRelease:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
                chordAltDown_ = false;
            }
            break;
        case QEvent::KeyPress:
            if (chordAltDown_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
                auto* menu = qobject_cast<QMenu*>(watched);
                if (menu != nullptr && menu->isVisible()) {
                    chordAltDown_ = false;
                    return true;
                }
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    QMenuBar* bar_;
    bool chordAltDown_ = false;
};

} // namespace

void KeepMenusOpenOnLateAlt(QMenuBar* bar) {
    new LateAltFilter(bar);
}

} // namespace quorix
