// SPDX-License-Identifier: GPL-3.0-or-later
// Speaking a short text through the screen reader, whatever has the keyboard focus.
#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace quorix {

/// How texts reach the screen reader in this build.
enum class AnnounceWay {
    /// Qt's announcement event (Qt 6.8 and later): the screen reader speaks the message
    /// itself, wherever the focus is.
    AnnouncementEvent,
    /// Older Qt: the screen reader is told that the accessible description of the object it
    /// follows (the focused widget, the open menu's item, or the active window when nothing has
    /// the focus) has become the text, and then that it is back to what it was. Screen readers
    /// speak a new description of the object they follow.
    FocusDescription,
};

/// Speaks texts once each, in order, without a flood: the texts of one pass of the event loop
/// are collected and go out together on the next pass, a text repeated within the pass only
/// once. A text is spoken again when it is announced again later (the same status twice).
/// While no assistive technology listens, nothing is done at all.
class Announcer final : public QObject {
    Q_OBJECT
public:
    /// The one announcer of the application; made on first use, gone with the application.
    static Announcer& Instance();

    /// The way this build of Qt speaks announcements.
    static AnnounceWay Way();

    /// Has `text` spoken once on the next pass of the event loop; an empty text is ignored.
    void Announce(const QString& text);

    /// Has `text`, and whatever waits to be spoken, read with the dialog that opens next (a
    /// modal box about to be shown over the table). Said over the table instead, it would race
    /// the box: a screen reader drops what the box's focus overtakes. With announcements, it
    /// is announced from inside the box once the box has the focus, after the screen reader
    /// has presented the box; without, it becomes the box's accessible description, which a
    /// screen reader reads as it presents the new window (Orca 48 would read it in place of
    /// the box's own text). When no window opens before the event loop runs again, it is
    /// announced as `Announce` does.
    void AnnounceWithNextWindow(const QString& text);

    /// Sends what is waiting now instead of on the next pass (for a window that is about to
    /// close, and for tests). Texts wait while nothing at all has the focus, and texts for a
    /// box while the box is shown without the focus.
    void Flush();

    /// The text that goes out with the next flush: the waiting texts joined into sentences.
    QString Pending() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Announcer(QObject* parent);

    // An object whose description the screen reader believes to be an announcement, with the
    // description that it really has: given back once the screen reader follows another one,
    // or, for a widget that had the keyboard focus, as it takes the focus again.
    struct Lent {
        QAccessible::Id object = 0;
        QPointer<QWidget> widget; // set when the widget's own description was changed
        // A widget that had the focus: it gets its own back as it takes the focus again.
        bool untilFocused = false;
        QPointer<QWidget> focused;
        QString ownDescription;
        QString told;
    };

    void ScheduleFlush();
    void Speak(QAccessibleInterface* followed, const QString& text);
    void GiveBackDescriptions();
    void GiveBackTo(QWidget* focused);

    QStringList pending_;
    bool flushScheduled_ = false;
    /// What the next window to open is to carry (see AnnounceWithNextWindow).
    QString forNextWindow_;
    /// The box that the waiting texts go with, until it has the focus.
    QPointer<QWidget> box_;
    std::vector<Lent> lent_;
};

/// Speaks `text` once through the screen reader: `Announcer::Instance().Announce(text)`.
void Announce(const QString& text);

} // namespace quorix
