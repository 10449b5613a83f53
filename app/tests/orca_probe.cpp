// SPDX-License-Identifier: GPL-3.0-or-later
// A small window for finding out what the screen reader says about Qt widgets: a described
// button, a status line, captions with the values they label, focusable custom widgets, a
// menu, and the announcer. Function keys change things; orca_probe_test.py listens.
//   F2, F3, F4  the focused widget's own description set to a text, another, none (Qt's event)
//   F5, F6      the announcer: one text; three in one handler, one of them twice
//   F7, F8      the status line changed; changed and announced
//   F9          the focus moved to a card and the hand announced in the same handler
//   F10         a notification shown      Space on a card: "Played <card>"
//   --qstatusbar       the status line in a QStatusBar instead of a label read as one
//   --start-disabled   nothing can take the focus until F12
//   --announce-in-menu "Menu opened" announced once the menu shows
//   --keep-menus       quorix::KeepMenusOpenOnLateAlt on the menu bar
//   --focus-window     the window itself takes the focus
//   QUORIX_PROBE_TRACE=1 prints activation, focus, show/hide and key events with their times
#include "qt/announcer.h"
#include "qt/menukeys.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// A focusable widget that Qt cannot describe by itself, like a table card: it draws a name
// and is pressed by Space.
class ProbeCard final : public QWidget {
    Q_OBJECT
public:
    ProbeCard(const QString& name, QWidget* parent) : QWidget(parent), name_(name) {
        setFocusPolicy(Qt::StrongFocus);
        setMinimumSize(120, 40);
    }
    const QString& Name() const { return name_; }
    void Press() { emit pressed(name_); }

signals:
    void pressed(const QString& name);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.drawText(rect(), Qt::AlignCenter, name_);
        if (hasFocus()) {
            painter.drawRect(rect().adjusted(3, 3, -4, -4));
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
            Press();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    QString name_;
};

// A label that is the window's status line. Its own class, because Qt asks for its accessible
// interface as soon as it is made, before any name could tell it apart.
class StatusLine final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// A label that pops up for a moment as a notification.
class Notice final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// The card read as a push button with its name and a press action.
class ProbeCardAccessible final : public QAccessibleWidget {
public:
    explicit ProbeCardAccessible(ProbeCard* card) : QAccessibleWidget(card, QAccessible::Button) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<ProbeCard*>(widget())->Name();
        }
        return QAccessibleWidget::text(kind);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            static_cast<ProbeCard*>(widget())->Press();
        }
    }
};

// A label read as the window's status bar, with its text as the name.
class StatusLabelAccessible final : public QAccessibleWidget {
public:
    explicit StatusLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StatusBar) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

class NoticeAccessible final : public QAccessibleWidget {
public:
    explicit NoticeAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::Notification) {}
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return static_cast<QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* ProbeFactory(const QString&, QObject* object) {
    if (auto* card = qobject_cast<ProbeCard*>(object)) {
        return new ProbeCardAccessible(card);
    }
    if (auto* status = qobject_cast<StatusLine*>(object)) {
        return new StatusLabelAccessible(status);
    }
    if (auto* notice = qobject_cast<Notice*>(object)) {
        return new NoticeAccessible(notice);
    }
    return nullptr;
}

// Prints activation, focus and menu events with the time since start, to find out why a menu
// closes (QUORIX_PROBE_TRACE=1).
class Tracer final : public QObject {
public:
    explicit Tracer(QObject* parent) : QObject(parent) { clock_.start(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const char* what = nullptr;
        switch (event->type()) {
        case QEvent::WindowActivate:
            what = "activate";
            break;
        case QEvent::WindowDeactivate:
            what = "deactivate";
            break;
        case QEvent::FocusIn:
            what = "focus-in";
            break;
        case QEvent::FocusOut:
            what = "focus-out";
            break;
        case QEvent::Show:
            what = "show";
            break;
        case QEvent::Hide:
            what = "hide";
            break;
        case QEvent::KeyPress:
            what = "key-press";
            break;
        case QEvent::KeyRelease:
            what = "key-up";
            break;
        default:
            break;
        }
        if (what != nullptr && watched->isWidgetType()) {
            int reason = -1;
            if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
                reason = static_cast<QFocusEvent*>(event)->reason();
            }
            if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
                // The key, and whether it came straight from the window system.
                reason =
                    static_cast<QKeyEvent*>(event)->key() * 10 + (event->spontaneous() ? 1 : 0);
            }
            std::fprintf(stderr, "trace %6lld ms %-10s %s %s reason %d\n",
                         static_cast<long long>(clock_.elapsed()), what,
                         watched->metaObject()->className(), qPrintable(watched->objectName()),
                         reason);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QElapsedTimer clock_;
};

void SetDescriptionOfFocus(const QString& text) {
    if (QWidget* focus = QApplication::focusWidget()) {
        focus->setAccessibleDescription(text);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QAccessible::installFactory(ProbeFactory);
    const QStringList arguments = app.arguments();
    if (qEnvironmentVariableIntValue("QUORIX_PROBE_TRACE") == 1) {
        app.installEventFilter(new Tracer(&app));
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Orca probe"));
    QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Probe"));
    menu->addAction(QStringLiteral("&First"));
    menu->addAction(QStringLiteral("&Second"));
    QAction* quit = menu->addAction(QStringLiteral("&Quit"));
    QObject::connect(quit, &QAction::triggered, &window, &QWidget::close);

    auto* area = new QWidget(&window);
    auto* grid = new QGridLayout(area);
    auto* plain = new QPushButton(QStringLiteral("Plain"), area);
    plain->setObjectName(QStringLiteral("Plain"));
    auto* tipped = new QPushButton(QStringLiteral("Tipped"), area);
    tipped->setObjectName(QStringLiteral("Tipped"));
    tipped->setToolTip(QStringLiteral("Tip of the button"));
    grid->addWidget(plain, 0, 0);
    grid->addWidget(tipped, 0, 1);

    // A caption and the value it names, neither of them focusable.
    auto* bonusCaption = new QLabel(QStringLiteral("Bonus"), area);
    auto* bonusValue = new QLabel(QStringLiteral("20000"), area);
    bonusValue->setObjectName(QStringLiteral("BonusValue"));
    bonusCaption->setBuddy(bonusValue);
    grid->addWidget(bonusCaption, 1, 0);
    grid->addWidget(bonusValue, 1, 1);

    // A caption for a focusable box that has no accessible name of its own.
    auto* nameCaption = new QLabel(QStringLiteral("Your &name"), area);
    auto* nameBox = new QLineEdit(area);
    nameBox->setObjectName(QStringLiteral("NameBox"));
    nameCaption->setBuddy(nameBox);
    grid->addWidget(nameCaption, 2, 0);
    grid->addWidget(nameBox, 2, 1);

    auto* seven = new ProbeCard(QStringLiteral("Seven of spades"), area);
    seven->setObjectName(QStringLiteral("CardSeven"));
    auto* ace = new ProbeCard(QStringLiteral("Ace of hearts"), area);
    ace->setObjectName(QStringLiteral("CardAce"));
    grid->addWidget(seven, 3, 0);
    grid->addWidget(ace, 3, 1);
    for (ProbeCard* card : {seven, ace}) {
        QObject::connect(card, &ProbeCard::pressed, &app, [](const QString& name) {
            quorix::Announce(QStringLiteral("Played %1").arg(name));
        });
    }

    // The status line: a label read as a status bar inside the window, or Qt's QStatusBar.
    auto* status = new StatusLine(QStringLiteral("To start, press F2"), area);
    status->setObjectName(QStringLiteral("StatusLine"));
    if (arguments.contains(QStringLiteral("--qstatusbar"))) {
        window.statusBar()->addWidget(status);
    } else {
        grid->addWidget(status, 4, 0, 1, 2);
    }
    window.setCentralWidget(area);

    const auto onKey = [&window](Qt::Key key, auto action) {
        auto* shortcut = new QShortcut(QKeySequence(key), &window);
        QObject::connect(shortcut, &QShortcut::activated, &window, action);
    };
    // The raw description technique on whatever has the focus.
    onKey(Qt::Key_F2, [] { SetDescriptionOfFocus(QStringLiteral("First description")); });
    onKey(Qt::Key_F3, [] { SetDescriptionOfFocus(QStringLiteral("Second description")); });
    onKey(Qt::Key_F4, [] { SetDescriptionOfFocus(QString()); });
    // The announcer: one text; three in one pass, one of them twice.
    onKey(Qt::Key_F5, [] { quorix::Announce(QStringLiteral("Seven plus three")); });
    onKey(Qt::Key_F6, [] {
        quorix::Announce(QStringLiteral("Right!"));
        quorix::Announce(QStringLiteral("Score 120"));
        quorix::Announce(QStringLiteral("Right!"));
    });
    // A new status text, shown only; and shown and announced.
    onKey(Qt::Key_F7, [status] { status->setText(QStringLiteral("Wrong, try again!")); });
    onKey(Qt::Key_F8, [status] {
        status->setText(QStringLiteral("Select a numeric number"));
        quorix::Announce(status->text());
    });
    // A deal: the focus moves to a card and the hand is announced in the same handler.
    onKey(Qt::Key_F9, [seven] {
        seven->setFocus(Qt::OtherFocusReason);
        quorix::Announce(QStringLiteral("Hand 2. Seven of spades, Ace of hearts"));
    });

    // A notification shown for a moment.
    auto* notice = new Notice(area);
    notice->setObjectName(QStringLiteral("Notice"));
    notice->setFixedSize(1, 1);
    notice->hide();
    onKey(Qt::Key_F10, [notice] {
        notice->hide();
        notice->setText(QStringLiteral("Noticed once"));
        notice->setAccessibleName(notice->text());
        notice->show();
    });
    if (arguments.contains(QStringLiteral("--keep-menus"))) {
        quorix::KeepMenusOpenOnLateAlt(window.menuBar());
    }
    // The window itself takes the keyboard while nothing else can.
    if (arguments.contains(QStringLiteral("--focus-window"))) {
        window.setFocusPolicy(Qt::StrongFocus);
        window.setFocus(Qt::OtherFocusReason);
    }

    // Nothing to focus until F12: announcements go to the window itself.
    if (arguments.contains(QStringLiteral("--start-disabled"))) {
        area->setEnabled(false);
        onKey(Qt::Key_F12, [area, plain] {
            area->setEnabled(true);
            plain->setFocus(Qt::OtherFocusReason);
        });
    }
    // An announcement while the menu is open and its first item has the focus.
    if (arguments.contains(QStringLiteral("--announce-in-menu"))) {
        QObject::connect(menu, &QMenu::aboutToShow, &app, [] {
            QTimer::singleShot(0, [] { quorix::Announce(QStringLiteral("Menu opened")); });
        });
    }

    std::printf("qt %s, announcement event %s\n", qVersion(),
                quorix::Announcer::Way() == quorix::AnnounceWay::AnnouncementEvent ? "yes" : "no");
    std::fflush(stdout);
    window.show();
    return QApplication::exec();
}

#include "orca_probe.moc"
