// SPDX-License-Identifier: GPL-3.0-or-later
// What Pause does to the music, the same whichever way the device plays it: the cases that the
// recording's test and the MIDI file's test both run, each over its own device and each with its
// own way of hearing where the music started again.
#pragma once

#include "disk_audio.h"
#include "media/music.h"

#include <QCoreApplication>
#include <QString>
#include <QTest>

#include <functional>
#include <memory>

namespace quorix::test {

/// One device under the cases, and how its test hears where the music went on.
struct PausedMusic {
    /// The device, made once the audio is being recorded.
    std::function<std::unique_ptr<SdlMusicDevice>()> open;
    /// Fails the test unless `rec` from `played` on is the music from its beginning.
    std::function<void(const Capture& rec, double played)> fromTheBeginning;
    /// Fails the test unless `rec` after `resumed` goes on where the music, heard from `start`,
    /// stood at `paused`.
    std::function<void(const Capture& rec, double start, double paused, double resumed)>
        fromWhereItStopped;
};

enum PauseCase : int {
    // Music off at start-up: the game opens the music and pauses it at once, while it loads.
    kPausedWhileLoading,
    // Switched on and off again before the load is done.
    kPlayedAndPausedWhileLoading,
    // Paused while it plays, then played again.
    kPausedWhilePlaying,
};

/// The rows of the data function of a test that calls RunPauseCase.
inline void AddPauseCases() {
    QTest::addColumn<int>("pauseCase");
    QTest::newRow("paused while loading") << int{kPausedWhileLoading};
    QTest::newRow("played and paused while loading") << int{kPlayedAndPausedWhileLoading};
    QTest::newRow("paused while playing") << int{kPausedWhilePlaying};
}

/// Runs the current row over `music`, recording into `rawFile`. Nothing sounds while the music
/// is paused; the first Play after a pause in loading starts it at its beginning, a Play after a
/// pause in playing goes on where it stopped; neither reports the music's end.
inline void RunPauseCase(const QString& rawFile, const PausedMusic& music) {
    QFETCH(int, pauseCase);
    DiskAudio audio(rawFile, 10);
    const std::unique_ptr<SdlMusicDevice> device = music.open();
    int finished = 0;
    device->SetFinishedHandler([&finished] { ++finished; });
    device->Open();
    if (pauseCase == kPausedWhilePlaying) {
        QVERIFY(device->WaitUntilReady());
        const double start = audio.Now();
        device->Play();
        // 1.5 s of music: for the MIDI file, between its second and its third note.
        QVERIFY(audio.WaitForSeconds(1.5));
        device->Pause();
        const double paused = audio.Now();
        QVERIFY(audio.WaitForSeconds(1.0));
        device->Play();
        const double resumed = audio.Now();
        QVERIFY(audio.WaitForSeconds(1.5));
        QCoreApplication::processEvents();
        const Capture rec = audio.Finish();
        QVERIFY(rec.Peak(start, paused) > kSound);
        QCOMPARE(rec.Peak(paused + 0.05, resumed), 0.0f);
        music.fromWhereItStopped(rec, start, paused, resumed);
    } else {
        if (pauseCase == kPlayedAndPausedWhileLoading) {
            device->Play();
        }
        device->Pause();
        QVERIFY(device->WaitUntilReady());
        QVERIFY(audio.WaitForSeconds(1.0));
        const double checked = audio.Now();
        device->Play();
        const double played = audio.Now();
        QVERIFY(audio.WaitForSeconds(0.5));
        QCoreApplication::processEvents();
        const Capture rec = audio.Finish();
        QCOMPARE(rec.Peak(0, checked), 0.0f);
        // Never heard before, so the music starts at its beginning.
        music.fromTheBeginning(rec, played);
    }
    QCOMPARE(finished, 0);
}

} // namespace quorix::test
