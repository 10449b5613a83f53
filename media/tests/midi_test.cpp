// SPDX-License-Identifier: GPL-3.0-or-later
// The music without its recording: a MIDI file played through SDL_mixer's own MIDI player with
// the General MIDI SoundFont, through SDL's disk driver. Every case needs the SoundFont and is
// skipped, saying so, where it is not installed.
#include "disk_audio.h"
#include "flac_files.h"
#include "media/music.h"
#include "media/recording.h"
#include "pause_cases.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

using namespace quorix;
using namespace quorix::test;

namespace {

namespace fs = std::filesystem;

const fs::path kTune = QUORIX_MUSIC_FILE;
const fs::path kRecording = RecordingOf(kTune);

} // namespace

class MidiTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // A folder holding the tune as quorix.abc and, when asked, the shipped recording beside it.
    fs::path Folder(const QString& name, const fs::path& tune, bool withRecording) const {
        const fs::path folder = Path(name).toStdString();
        fs::create_directories(folder);
        fs::copy_file(tune, folder / "quorix.abc", fs::copy_options::overwrite_existing);
        if (withRecording) {
            fs::copy_file(kRecording, folder / "quorix.flac", fs::copy_options::overwrite_existing);
        }
        return folder / "quorix.abc";
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        if (!fs::is_regular_file(DefaultSoundFont())) {
            QSKIP(qPrintable(QString("the General MIDI SoundFont %1 is not installed, and a MIDI "
                                     "file sounds only with it (install timgm6mb-soundfont)")
                                 .arg(DefaultSoundFont().c_str())));
        }
        // Half a second of a note, then half a second of nothing, then the end: looped, a note
        // every second.
        WriteMidi(Path("pulse.mid"), {{0.0, 0.5, 60}}, 1.0);
        // Notes at 0, 1, 2 and 3 s: where the music stands can be told from when the next
        // one comes.
        WriteMidi(Path("steps.mid"),
                  {{0.0, 0.3, 60}, {1.0, 0.3, 64}, {2.0, 0.3, 67}, {3.0, 0.3, 72}}, 4.0);
    }

    // The recording stands for the shipped tune only: another tune in its place, or the
    // recording missing or damaged, and the MIDI file itself is played.
    void withoutItsRecordingTheTuneIsPlayedAsMidi_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("another tune beside the recording") << "replace";
        QTest::newRow("no recording") << "remove";
        QTest::newRow("a damaged recording") << "damage";
    }
    void withoutItsRecordingTheTuneIsPlayedAsMidi() {
        QFETCH(QString, change);
        const fs::path tune =
            Folder("fallback-" + change,
                   change == "replace" ? fs::path(Path("pulse.mid").toStdString()) : kTune,
                   change != "remove");
        if (change == "damage") {
            fs::resize_file(RecordingOf(tune), fs::file_size(RecordingOf(tune)) / 2);
        }
        DiskAudio audio(Path(change + ".raw"));
        SdlMusicDevice music(tune);
        music.Open();
        music.Play();
        QVERIFY(music.WaitUntilReady());
        QCOMPARE(music.LoadedSource(), SdlMusicDevice::Source::Midi);
        const double ready = audio.Now();
        QVERIFY(audio.WaitForSeconds(1.0));
        QVERIFY(audio.Finish().Peak(ready, ready + 1.0) > kSound);
    }

    // The recording is what SDL_mixer's MIDI player plays from the tune, sample for sample: the
    // build's synthesizer is set up as SDL_mixer's and renders in the device's steps. The player
    // is the one of the SDL_mixer this runs with, the one the build recorded for: releases set
    // the synthesizer up differently (2.8 plays at a lower gain than 2.6), and each release's
    // recording is the music that release plays.
    void theRecordingSoundsAsTheMidiPlayerPlaysTheTune() {
        const auto file = DecodeFlac(kRecording);
        QVERIFY(!file.empty());
        DiskAudio audio(Path("as-midi.raw"), 0);
        SdlMusicDevice music(Folder("as-midi", kTune, false));
        music.Open();
        QVERIFY(music.WaitUntilReady());
        QCOMPARE(music.LoadedSource(), SdlMusicDevice::Source::Midi);
        music.Play();
        QVERIFY(audio.WaitForSeconds(8));
        const Capture rec = audio.Finish();
        auto firstSound = [](const std::vector<std::int16_t>& pcm) {
            return (std::find_if(pcm.begin(), pcm.end(), [](std::int16_t s) { return s != 0; }) -
                    pcm.begin()) /
                   2;
        };
        const auto start = firstSound(rec.pcm) - firstSound(file);
        const auto frames = rec.Frames(7);
        QVERIFY(start >= 0 && start + frames <= rec.FrameCount());
        long long differing = 0;
        for (long long i = 0; i < 2 * frames; ++i) {
            differing += rec.pcm[2 * start + i] != file[i];
        }
        qInfo("MIDI player against the recording: %lld of %lld samples differ", differing,
              2 * frames);
        QCOMPARE(differing, 0LL);
    }

    void theMidiFileLoopsWithoutAGap() {
        DiskAudio audio(Path("loop.raw"));
        SdlMusicDevice music(Path("pulse.mid").toStdString());
        int finished = 0;
        music.SetFinishedHandler([&finished] { ++finished; });
        music.Open();
        music.Play();
        QVERIFY(music.WaitUntilReady());
        QVERIFY(audio.WaitForSeconds(5.5));
        QCoreApplication::processEvents();
        const Capture rec = audio.Finish();

        const auto onsets = rec.Onsets(0, 5.5, kSilence, kSound);
        QVERIFY2(onsets.size() >= 5, qPrintable(QString("%1 notes").arg(onsets.size())));
        for (size_t i = 1; i < onsets.size(); ++i) {
            QVERIFY2(std::abs(onsets[i] - onsets[i - 1] - 1.0) < 0.05,
                     qPrintable(QString("repeat after %1 s").arg(onsets[i] - onsets[i - 1])));
        }
        const double gap = rec.LongestSilence(onsets.front(), 5.5, kSilence);
        qInfo("loop: %zu notes, longest silence %.2f s", onsets.size(), gap);
        QVERIFY2(gap < 0.5, qPrintable(QString("silence of %1 s").arg(gap)));
        // Looping is the synthesizer's own: no end notice, no restart from outside.
        QCOMPARE(finished, 0);
    }

    // Pause over the MIDI file. Notes come on every whole second and last 0.3 s: resumed where
    // it stopped, the next note comes when the music reaches the next second; started afresh it
    // would come at once.
    void pause_data() { AddPauseCases(); }
    void pause() {
        PausedMusic midi;
        midi.open = [this] {
            return std::make_unique<SdlMusicDevice>(Path("steps.mid").toStdString());
        };
        midi.fromTheBeginning = [](const Capture& rec, double played) {
            const auto onsets = rec.Onsets(played, played + 0.5, kSilence, kSound);
            QVERIFY(!onsets.empty());
            QVERIFY(onsets.front() - played < 0.15);
        };
        midi.fromWhereItStopped = [](const Capture& rec, double start, double paused,
                                     double resumed) {
            // Where the music stood when it paused, counted from its first note.
            const auto begun = rec.Onsets(start, paused, kSilence, kSound);
            QVERIFY(!begun.empty());
            const double position = paused - begun.front();
            const double intoSecond = position - std::floor(position);
            QVERIFY2(intoSecond > 0.35 && intoSecond < 0.95,
                     qPrintable(
                         QString("paused %1 s into the music, not between notes").arg(position)));
            const auto onsets = rec.Onsets(resumed, resumed + 1.5, kSilence, kSound);
            QVERIFY(!onsets.empty());
            const double wait = onsets.front() - resumed;
            qInfo("pause: at %.2f s of music, next note %.2f s after resuming", position, wait);
            QVERIFY2(std::abs(wait - (1.0 - intoSecond)) < 0.1,
                     qPrintable(QString("next note after %1 s").arg(wait)));
        };
        RunPauseCase(Path("pause.raw"), midi);
    }

    // A MIDI stream cannot be rewound: an Open after playing loads it again in the background,
    // and the Play that follows starts it from the beginning once that is done.
    void openRewindsWithoutAnEndNotice() {
        DiskAudio audio(Path("rewind.raw"));
        SdlMusicDevice music(Path("steps.mid").toStdString());
        int finished = 0;
        music.SetFinishedHandler([&finished] { ++finished; });
        music.Open();
        music.Play();
        QVERIFY(music.WaitUntilReady());
        QVERIFY(audio.WaitForSeconds(1.5));
        music.Open();
        const double opened = audio.Now();
        QVERIFY(audio.WaitForSeconds(0.5));
        const double silentUntil = audio.Now();
        music.Play();
        QVERIFY(music.WaitUntilReady()); // rewinding reloads the stream in the background
        const double replayed = audio.Now();
        QVERIFY(audio.WaitForSeconds(0.5));
        QCoreApplication::processEvents();
        const Capture rec = audio.Finish();
        QCOMPARE(rec.Peak(opened + 0.05, silentUntil), 0.0f);
        // From the beginning again: the first note comes as soon as the reload is done.
        const auto onsets = rec.Onsets(silentUntil, replayed + 0.5, kSilence, kSound);
        QVERIFY(!onsets.empty());
        QVERIFY(onsets.front() - replayed < 0.15);
        QCOMPARE(finished, 0);
    }
};

QTEST_MAIN(MidiTest)
#include "midi_test.moc"
