// SPDX-License-Identifier: GPL-3.0-or-later
// Speaking the top ten's confirmation: through the accessible description of the control the
// screen reader follows, lent for the moment and given back once the focus moves on.
#include "topten/speech.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <utility>

namespace quorix {

namespace {

// The one control whose description speaks a text at the moment, and what it was before.
struct Lent {
    QPointer<QWidget> widget;
    QString own;
    QMetaObject::Connection focusWatch;
};

Lent& Lending() {
    static Lent lent;
    return lent;
}

void GiveBack() {
    Lent& lent = Lending();
    QObject::disconnect(lent.focusWatch);
    if (lent.widget != nullptr) {
        lent.widget->setAccessibleDescription(lent.own);
    }
    lent = {};
}

// The control a screen reader follows: the focused one, else the active window.
QWidget* Followed() {
    QWidget* widget = QApplication::focusWidget();
    return widget != nullptr ? widget : QApplication::activeWindow();
}

void SpeakThrough(QWidget* widget, const QString& text) {
    GiveBack();
    Lent& lent = Lending();
    lent.widget = widget;
    lent.own = widget->accessibleDescription();
    // A screen reader speaks a new description of the control it follows; the control's own
    // comes back when the player moves on, so that it is not spoken in between.
    widget->setAccessibleDescription(text);
    lent.focusWatch = QObject::connect(qApp, &QApplication::focusChanged, qApp, [] { GiveBack(); });
}

} // namespace

void SpeakToScreenReader(const QString& text) {
    if (text.isEmpty() || qApp == nullptr) {
        return;
    }
    // On the next pass of the event loop: the box that asked for the name has closed by then
    // and the focus is back in a window. With no focus anywhere yet, the text waits for it.
    QTimer::singleShot(0, qApp, [text] {
        if (QWidget* followed = Followed()) {
            SpeakThrough(followed, text);
            return;
        }
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = QObject::connect(qApp, &QApplication::focusChanged, qApp,
                                    [text, waiting](QWidget*, QWidget* now) {
                                        if (now != nullptr) {
                                            QObject::disconnect(*waiting);
                                            SpeakThrough(now, text);
                                        }
                                    });
    });
}

SavedPlaceNotice SpokenSavedPlace(Speaker speak) {
    return [speak = std::move(speak)](std::size_t place) {
        speak(QString::fromStdString(SavedPlaceText(place)));
    };
}

} // namespace quorix
