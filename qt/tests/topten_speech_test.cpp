// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of what the top ten speaks: the place of a saved name, through the announcer. Run
// inside a11y_session.sh, where Qt is on the accessibility bus and the announcer speaks.
#include "qt/topten_speech.h"
#include "topten/tests/support.h"
#include "qt/announcer.h"
#include "base/tests/fakes.h"

#include <QAccessible>
#include <QtTest>

using namespace quorix;
using quorix::testing::Entry;
using quorix::testing::TempFolder;
using quorix::testing::WriteEntries;

class TopTenSpeechTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The platform switches accessibility on once it has reached the accessibility bus.
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bus", 20000);
    }

    // The game's notice goes to the screen reader: the announcer holds the text for its next
    // pass.
    void theNoticeSpeaksThroughTheAnnouncer() {
        SpokenSavedPlace()(3);
        QCOMPARE(Announcer::Instance().Pending(), QStringLiteral("Saved in the top ten, place 3"));
    }

    // Each stored name is spoken with the place it took; a cancelled name box says nothing.
    void theSavedPlaceIsSpokenWithItsNumber() {
        TempFolder folder;
        WriteEntries(folder.file(), {Entry("a", 500), Entry("b", 100)});
        fakes::FakeDialogs dialogs;
        fakes::FakeClock clock;
        dialogs.answers = {"Mid", "", "Low"};
        QStringList spoken;
        FileTopTen topTen(dialogs, clock, folder.file(),
                          SpokenSavedPlace([&spoken](const QString& text) { spoken << text; }));
        topTen.RecordGameScore(300);
        topTen.RecordGameScore(50);
        topTen.RecordGameScore(60);
        QCOMPARE(spoken,
                 (QStringList{"Saved in the top ten, place 2", "Saved in the top ten, place 4"}));
    }
};

QTEST_MAIN(TopTenSpeechTest)
#include "topten_speech_test.moc"
