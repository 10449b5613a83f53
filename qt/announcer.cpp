// SPDX-License-Identifier: GPL-3.0-or-later
// The announcer: texts to the screen reader through Qt's announcement event or, before Qt 6.8,
// through a description change of the object that the screen reader follows.
#include "qt/announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMenu>
#include <QTimer>
#include <QtGlobal>
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#endif

#include <algorithm>
#include <utility>

namespace quorix {
namespace {

// Joins the texts of one pass into sentences, so that the screen reader pauses between them.
QString JoinSentences(const QStringList& texts) {
    QString joined;
    for (const QString& text : texts) {
        if (!joined.isEmpty()) {
            const QChar last = joined.back();
            if (last != u'.' && last != u'!' && last != u'?' && last != u':') {
                joined += u'.';
            }
            joined += u' ';
        }
        joined += text;
    }
    return joined;
}

// The object a screen reader follows now: the focused item of an open menu, else the focused
// widget (or the focused item inside it, a table cell say), else the active window.
QAccessibleInterface* FollowedObject() {
    QWidget* widget = QApplication::activePopupWidget();
    if (widget == nullptr) {
        widget = QApplication::focusWidget();
    }
    if (widget == nullptr) {
        widget = QApplication::activeWindow();
    }
    if (widget == nullptr) {
        return nullptr;
    }
    QAccessibleInterface* followed = QAccessible::queryAccessibleInterface(widget);
    // A menu's items are its accessible children, one for each action; the screen reader
    // follows the highlighted one.
    if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && followed != nullptr) {
        const int item = menu->actions().indexOf(menu->activeAction());
        QAccessibleInterface* child = item >= 0 ? followed->child(item) : nullptr;
        return child != nullptr ? child : followed;
    }
    // Windows and views report their focused part; a few steps reach any real one.
    for (int depth = 0; followed != nullptr && depth < 8; ++depth) {
        QAccessibleInterface* child = followed->focusChild();
        if (child == nullptr || child == followed || !child->isValid()) {
            break;
        }
        followed = child;
    }
    return followed;
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Appended to a text that the object is already said to have as its description: the screen
// reader hears the same words, yet the description has changed, so it is spoken again.
constexpr char16_t kRepeatMark = u'\u00A0';

// Qt up to 6.4 tells of a changed description with the object's path where the screen reader
// looks for the new text (Orca 43 then speaks nothing), so the change is told here as the
// accessibility protocol has it: on Qt's own connection to the accessibility bus, from the
// object's path there. False when that connection cannot be found.
bool TellDescription(QAccessibleInterface* object, const QString& description) {
    QDBusConnection bus(QStringLiteral("a11y"));
    if (!bus.isConnected()) {
        return false;
    }
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(object));
    QDBusMessage change = QDBusMessage::createSignal(
        path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    QDBusArgument application;
    application.beginStructure();
    application << bus.baseService()
                << QDBusObjectPath(QStringLiteral("/org/a11y/atspi/accessible/root"));
    application.endStructure();
    change << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(description)) << QVariant::fromValue(application);
    return bus.send(change);
}
#endif

} // namespace

Announcer& Announcer::Instance() {
    static QPointer<Announcer> instance;
    if (instance.isNull()) {
        instance = new Announcer(QCoreApplication::instance());
    }
    return *instance;
}

Announcer::Announcer(QObject* parent) : QObject(parent) {
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(application, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // Before Qt tells of the new focus, so that the screen reader reads the widget's
            // own description as it comes to it.
            GiveBackTo(now);
            // After the focus event has gone out: the screen reader follows the new object by
            // then and ignores what is told about the old one.
            QTimer::singleShot(0, this, [this] { GiveBackDescriptions(); });
            // Texts that found nobody to speak through go out once somebody has the focus.
            if (!pending_.isEmpty()) {
                ScheduleFlush();
            }
        });
    }
}

AnnounceWay Announcer::Way() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return AnnounceWay::AnnouncementEvent;
#else
    return AnnounceWay::FocusDescription;
#endif
}

void Announcer::Announce(const QString& text) {
    if (text.isEmpty() || !QAccessible::isActive()) {
        return;
    }
    if (!pending_.contains(text)) {
        pending_.append(text);
    }
    ScheduleFlush();
}

void Announcer::AnnounceWithNextWindow(const QString& text) {
    if (!QAccessible::isActive()) {
        return;
    }
    if (!text.isEmpty() && !pending_.contains(text)) {
        pending_.append(text);
    }
    if (pending_.isEmpty()) {
        return;
    }
    forNextWindow_ = JoinSentences(pending_);
    pending_.clear();
    qApp->installEventFilter(this);
    // A box is shown before the event loop runs again; if none was, the text is spoken here.
    QTimer::singleShot(0, this, [this] {
        if (!forNextWindow_.isEmpty()) {
            qApp->removeEventFilter(this);
            Announce(std::exchange(forNextWindow_, QString()));
        }
    });
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && !forNextWindow_.isEmpty()) {
        // A box; not a menu or a tooltip that happens to pop up meanwhile.
        auto* window = qobject_cast<QDialog*>(watched);
        if (window != nullptr && window->isWindow() && Way() == AnnounceWay::AnnouncementEvent) {
            // First among what waits, spoken once the box has the focus.
            pending_.prepend(std::exchange(forNextWindow_, QString()));
            box_ = window;
            qApp->removeEventFilter(this);
        } else if (window != nullptr && window->isWindow()) {
            // Set as the window appears, before the screen reader asks how to present it.
            const QString own = window->accessibleDescription();
            window->setAccessibleDescription(own.isEmpty() ? forNextWindow_
                                                           : JoinSentences({own, forNextWindow_}));
            forNextWindow_.clear();
            qApp->removeEventFilter(this);
        }
    }
    return QObject::eventFilter(watched, event);
}

QString Announcer::Pending() const {
    return JoinSentences(pending_);
}

void Announcer::ScheduleFlush() {
    if (flushScheduled_) {
        return;
    }
    flushScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        flushScheduled_ = false;
        Flush();
    });
}

void Announcer::Flush() {
    if (pending_.isEmpty()) {
        return;
    }
    if (!QAccessible::isActive()) {
        pending_.clear();
        return;
    }
    if (box_ != nullptr && box_->isVisible() && !box_->isActiveWindow()) {
        return;
    }
    box_.clear();
    QAccessibleInterface* followed = FollowedObject();
    if (followed == nullptr) {
        return;
    }
    const QString text = JoinSentences(pending_);
    pending_.clear();
    Speak(followed, text);
}

void Announcer::Speak(QAccessibleInterface* followed, const QString& text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(followed, text);
    QAccessible::updateAccessibility(&event);
#else
    const QAccessible::Id id = QAccessible::uniqueId(followed);
    auto lent =
        std::find_if(lent_.begin(), lent_.end(), [id](const Lent& l) { return l.object == id; });
    const QString own =
        lent != lent_.end() ? lent->ownDescription : followed->text(QAccessible::Description);
    QString told = text;
    if (lent != lent_.end() && lent->told == told) {
        told += kRepeatMark;
    }
    if (TellDescription(followed, told)) {
        if (own.isEmpty()) {
            // Back to no description at once: a screen reader does not speak an empty one.
            TellDescription(followed, own);
            if (lent != lent_.end()) {
                lent_.erase(lent);
            }
            return;
        }
        // A real description would be spoken when given back: that waits for the focus to
        // move on. Given back to a focused widget just after the focus has left it, it can
        // still be spoken: a screen reader that falls behind drops a focus change that a later
        // one overtakes (two quick Tabs), and so still follows the widget. So the widget gets
        // it back only as it takes the focus again.
        auto* widget = qobject_cast<QWidget*>(followed->object());
        QWidget* focused = widget != nullptr && widget->hasFocus() &&
                                   followed == QAccessible::queryAccessibleInterface(widget)
                               ? widget
                               : nullptr;
        if (lent == lent_.end()) {
            lent_.push_back({id, nullptr, focused != nullptr, focused, own, told});
        } else {
            lent->told = told;
        }
        return;
    }
    // No way past Qt: its own change event, with the widget's description really changed.
    auto* widget = qobject_cast<QWidget*>(followed->object());
    if (widget == nullptr || followed != QAccessible::queryAccessibleInterface(widget)) {
        return;
    }
    if (lent == lent_.end()) {
        lent_.push_back({id, widget, false, nullptr, widget->accessibleDescription(), told});
    } else {
        lent->told = told;
    }
    widget->setAccessibleDescription(told);
#endif
}

void Announcer::GiveBackDescriptions() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Announcements lend no description: there is nothing to give back.
#else
    QAccessibleInterface* followed = FollowedObject();
    const QAccessible::Id followedId = followed != nullptr ? QAccessible::uniqueId(followed) : 0;
    std::erase_if(lent_, [followedId](const Lent& lent) {
        if (lent.object == followedId) {
            return false;
        }
        // A widget gets it back as it takes the focus again (GiveBackTo); once gone, nobody
        // reads it any more.
        if (lent.untilFocused) {
            return lent.focused.isNull();
        }
        if (lent.widget != nullptr) {
            lent.widget->setAccessibleDescription(lent.ownDescription);
        } else if (QAccessibleInterface* object = QAccessible::accessibleInterface(lent.object)) {
            TellDescription(object, object->text(QAccessible::Description));
        }
        return true;
    });
#endif
}

void Announcer::GiveBackTo(QWidget* focused) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    Q_UNUSED(focused);
#else
    if (focused == nullptr) {
        return;
    }
    std::erase_if(lent_, [focused](const Lent& lent) {
        if (!lent.untilFocused || lent.focused != focused) {
            return false;
        }
        if (QAccessibleInterface* object = QAccessible::accessibleInterface(lent.object)) {
            TellDescription(object, object->text(QAccessible::Description));
        }
        return true;
    });
#endif
}

void Announce(const QString& text) {
    Announcer::Instance().Announce(text);
}

} // namespace quorix
