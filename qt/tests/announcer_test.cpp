// SPDX-License-Identifier: GPL-3.0-or-later
// What the announcer has the screen reader told, in order, with the object that says it. Where
// Qt has announcements, they are Qt's announcement events, taken from Qt as it would hand them
// to the accessibility bus; else the description changes of the followed object, heard on the
// bus by a listener of our own. Run inside a11y_session.sh, where Qt is on the bus: Qt sends
// accessibility events only then.
#include "qt/announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>

using quorix::Announce;
using quorix::Announcer;

namespace {

using quorix::AnnounceWay;

// One text as the bus carried it: the object's path and the text.
struct Told {
    QString path;
    QString description;
    bool operator==(const Told&) const = default;
};

QString PathOf(QAccessibleInterface* object) {
    return QStringLiteral("/org/a11y/atspi/accessible/") +
           QString::number(QAccessible::uniqueId(object));
}

QString PathOf(QWidget* widget) {
    return PathOf(QAccessible::queryAccessibleInterface(widget));
}

// A window with two buttons, the second with a tooltip (its accessible description).
struct Window {
    Window() {
        auto* layout = new QVBoxLayout(&window);
        plain = new QPushButton(QStringLiteral("Plain"), &window);
        tipped = new QPushButton(QStringLiteral("Tipped"), &window);
        tipped->setToolTip(QStringLiteral("Tip"));
        layout->addWidget(plain);
        layout->addWidget(tipped);
        window.show();
        window.activateWindow();
    }
    QWidget window;
    QPushButton* plain;
    QPushButton* tipped;
};

// What the bus carries when `text` is spoken through the object at `path`: the announcement;
// or the description changed to the text and at once back to the empty one that the object
// really has, which a screen reader does not speak.
QList<Told> Spoken(const QString& path, const QString& text) {
    if (Announcer::Way() == AnnounceWay::AnnouncementEvent) {
        return {{path, text}};
    }
    return {{path, text}, {path, QString()}};
}

} // namespace

class AnnouncerTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() {
        told_.clear();
        described_.clear();
    }
    void TextIsToldAgainWhenRepeated();
    void OwnDescriptionIsKept();
    void TextsOfOnePassGoTogether();
    void TextsWaitForSomethingToFollow();
    void TextGoesWithTheBoxThatOpensNext();

public slots:
    // Every description change on the bus from this program.
    void Heard(const QDBusMessage& message);

private:
    // Every accessibility event of this program, in place of the bus (see initTestCase).
    static void Handle(QAccessibleEvent* event);

    // Announces `sentinel` once what waits has gone out, waits until it has come, and returns
    // what was told before it.
    QList<Told> ToldUntil(const QString& sentinel);

    // What the announcer said, the way this build says it.
    QList<Told> told_;
    // Every description change Qt was told of, where its events are taken.
    QList<Told> described_;
    QString ourService_;
    static AnnouncerTest* handling_;
};

AnnouncerTest* AnnouncerTest::handling_ = nullptr;

void AnnouncerTest::initTestCase() {
    // Qt reaches the accessibility bus once the event loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    if (Announcer::Way() == AnnounceWay::AnnouncementEvent) {
        // Qt puts an announcement on the bus only for a screen reader that has asked the bus
        // for announcements, which this test is not: it takes Qt's events instead, all of
        // them, before they would go out.
        handling_ = this;
        QAccessible::installUpdateHandler(&AnnouncerTest::Handle);
        return;
    }
    QDBusConnection qtBus(QStringLiteral("a11y"));
    QVERIFY2(qtBus.isConnected(), "Qt's connection to the accessibility bus is not there");
    ourService_ = qtBus.baseService();
    const QDBusReply<QString> address =
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
    QVERIFY2(address.isValid(), "no address of the accessibility bus");
    QDBusConnection listener =
        QDBusConnection::connectToBus(address.value(), QStringLiteral("announcer-test-listener"));
    QVERIFY(listener.isConnected());
    QVERIFY(listener.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                             QStringLiteral("PropertyChange"), this, SLOT(Heard(QDBusMessage))));
}

void AnnouncerTest::Handle(QAccessibleEvent* event) {
    QAccessibleInterface* object = event->accessibleInterface();
    if (handling_ == nullptr || object == nullptr) {
        return;
    }
    if (event->type() == QAccessible::DescriptionChanged) {
        handling_->described_.append({PathOf(object), object->text(QAccessible::Description)});
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        handling_->told_.append(
            {PathOf(object), static_cast<QAccessibleAnnouncementEvent*>(event)->message()});
    }
#endif
}

void AnnouncerTest::Heard(const QDBusMessage& message) {
    const QVariantList arguments = message.arguments();
    if (message.service() != ourService_ || arguments.size() < 4 ||
        arguments[0].toString() != QLatin1String("accessible-description")) {
        return;
    }
    told_.append({message.path(), arguments[3].value<QDBusVariant>().variant().toString()});
}

QList<Told> AnnouncerTest::ToldUntil(const QString& sentinel) {
    // In a pass of its own, or it would be joined to what is waiting.
    if (!QTest::qWaitFor([] { return Announcer::Instance().Pending().isEmpty(); }, 5000)) {
        return {{QStringLiteral("-"), QStringLiteral("what waited never went out")}};
    }
    Announce(sentinel);
    const auto sentinelCame = [this, &sentinel] {
        for (const Told& t : told_) {
            if (t.description == sentinel) {
                return true;
            }
        }
        return false;
    };
    if (!QTest::qWaitFor(sentinelCame, 5000)) {
        return {{QStringLiteral("-"), QStringLiteral("the sentinel never came")}};
    }
    QList<Told> before;
    for (const Told& t : told_) {
        if (t.description == sentinel) {
            break;
        }
        before.append(t);
    }
    return before;
}

void AnnouncerTest::TextIsToldAgainWhenRepeated() {
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.plain->setFocus();
    const QString plain = PathOf(w.plain);
    // The same text twice, in two passes: spoken twice, through the focused button.
    Announce(QStringLiteral("Seven plus three"));
    QTRY_COMPARE(told_.size(), Spoken(plain, QString()).size());
    Announce(QStringLiteral("Seven plus three"));
    QCOMPARE(ToldUntil(QStringLiteral("end")),
             Spoken(plain, QStringLiteral("Seven plus three")) +
                 Spoken(plain, QStringLiteral("Seven plus three")));
    // The button itself was never changed.
    QCOMPARE(w.plain->accessibleDescription(), QString());
}

void AnnouncerTest::OwnDescriptionIsKept() {
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.tipped->setFocus();
    const QString tipped = PathOf(w.tipped);
    if (Announcer::Way() == AnnounceWay::AnnouncementEvent) {
        // Announced as it is, twice; the button's own description is never touched, so the
        // screen reader reads it as before.
        Announce(QStringLiteral("Right!"));
        QTRY_COMPARE(told_.size(), 1);
        Announce(QStringLiteral("Right!"));
        QTRY_COMPARE(told_.size(), 2);
        w.plain->setFocus();
        const QList<Told> expected{{tipped, QStringLiteral("Right!")},
                                   {tipped, QStringLiteral("Right!")}};
        QCOMPARE(ToldUntil(QStringLiteral("end")), expected);
        QVERIFY2(std::none_of(described_.begin(), described_.end(),
                              [&tipped](const Told& t) { return t.path == tipped; }),
                 "the description of the focused button was changed");
        QCOMPARE(w.tipped->accessibleDescription(), QString());
        return;
    }
    // Giving back "Tip" at once would be spoken: it waits while the button has the focus. A
    // repeat differs by a no-break space, so that it is a change again.
    Announce(QStringLiteral("Right!"));
    QTRY_COMPARE(told_.size(), 1);
    Announce(QStringLiteral("Right!"));
    QTRY_COMPARE(told_.size(), 2);
    // Nor is it given back as the focus leaves: a screen reader still following the button
    // would speak it. It comes back as the button takes the focus again.
    w.plain->setFocus();
    const QList<Told> expected{{tipped, QStringLiteral("Right!")},
                               {tipped, QStringLiteral("Right!\u00A0")}};
    QCOMPARE(ToldUntil(QStringLiteral("end")), expected);
    told_.clear();
    w.tipped->setFocus();
    const auto onTipped = [this, &tipped] {
        return std::find_if(told_.begin(), told_.end(),
                            [&tipped](const Told& t) { return t.path == tipped; });
    };
    QTRY_VERIFY(onTipped() != told_.end());
    QCOMPARE(onTipped()->description, QStringLiteral("Tip"));
    QCOMPARE(w.tipped->accessibleDescription(), QString());
}

void AnnouncerTest::TextsOfOnePassGoTogether() {
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.plain->setFocus();
    Announce(QStringLiteral("Right!"));
    Announce(QStringLiteral("Score 120"));
    Announce(QStringLiteral("Right!"));
    Announce(QString());
    QCOMPARE(Announcer::Instance().Pending(), QStringLiteral("Right! Score 120"));
    const QString plain = PathOf(w.plain);
    QCOMPARE(ToldUntil(QStringLiteral("end")), Spoken(plain, QStringLiteral("Right! Score 120")));
    QCOMPARE(Announcer::Instance().Pending(), QString());
}

void AnnouncerTest::TextsWaitForSomethingToFollow() {
    // No window at all: the text waits, and goes out to the first widget that takes the
    // focus.
    QTRY_VERIFY(QApplication::activeWindow() == nullptr);
    Announce(QStringLiteral("Hand 1"));
    Announcer::Instance().Flush();
    QCOMPARE(Announcer::Instance().Pending(), QStringLiteral("Hand 1"));
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.plain->setFocus();
    QTRY_VERIFY(!told_.isEmpty());
    QCOMPARE(told_.front(), Told({PathOf(w.plain), QStringLiteral("Hand 1")}));
    QCOMPARE(Announcer::Instance().Pending(), QString());
}

void AnnouncerTest::TextGoesWithTheBoxThatOpensNext() {
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.plain->setFocus();
    const QString plain = PathOf(w.plain);
    const auto overTheTable = [&plain](const QList<Told>& told) {
        QList<Told> over;
        std::copy_if(told.begin(), told.end(), std::back_inserter(over),
                     [&plain](const Told& t) { return t.path == plain; });
        return over;
    };
    // What waited and the text go together, with the box that opens; a menu popping up
    // meanwhile is not that box.
    Announce(QStringLiteral("Right!"));
    Announcer::Instance().AnnounceWithNextWindow(QStringLiteral("Game over, total 120."));
    QMenu menu(&w.window);
    menu.addAction(QStringLiteral("Item"));
    menu.popup(w.window.geometry().center());
    menu.hide();
    QDialog box(&w.window);
    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    box.setAccessibleDescription(QStringLiteral("Own"));
    box.show();
    QVERIFY(menu.accessibleDescription().isEmpty());
    if (Announcer::Way() == AnnounceWay::AnnouncementEvent) {
        // Announced from inside the box once the box has the focus: the box keeps its own
        // description, which a screen reader may read in place of the box's text.
        QCOMPARE(box.accessibleDescription(), QStringLiteral("Own"));
        Announcer::Instance().Flush();
        QCOMPARE(Announcer::Instance().Pending(), QStringLiteral("Right! Game over, total 120."));
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        ok->setFocus();
        QTRY_VERIFY(!told_.isEmpty());
        QCOMPARE(told_,
                 QList<Told>({{PathOf(ok), QStringLiteral("Right! Game over, total 120.")}}));
    } else {
        // As the description of the box, read as the box is presented.
        QCOMPARE(box.accessibleDescription(), QStringLiteral("Own. Right! Game over, total 120."));
    }
    QCOMPARE(Announcer::Instance().Pending(), QString());
    // The next box carries nothing; nothing is said over the table either (the boxes' own
    // description changes may be on the bus, and are no announcements).
    QDialog next(&w.window);
    next.show();
    QVERIFY(next.accessibleDescription().isEmpty());
    QCOMPARE(overTheTable(ToldUntil(QStringLiteral("end"))), QList<Told>{});
    box.hide();
    next.hide();

    // No box opens: the text is spoken over the table instead.
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.plain->setFocus();
    told_.clear();
    Announcer::Instance().AnnounceWithNextWindow(QStringLiteral("Hand over."));
    const QList<Told> expected = Spoken(plain, QStringLiteral("Hand over."));
    QTRY_COMPARE(overTheTable(told_).size(), expected.size());
    QCOMPARE(overTheTable(told_), expected);
}

QTEST_MAIN(AnnouncerTest)
#include "announcer_test.moc"
