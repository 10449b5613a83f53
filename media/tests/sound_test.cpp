// SPDX-License-Identifier: GPL-3.0-or-later
// Sound effects and the music's recording through SDL's disk driver: the PCM the device really
// produced is read back from the file and compared with the recording, frame for frame. None of
// this needs the SoundFont: the device is given one that does not exist.
#include "disk_audio.h"
#include "flac_files.h"
#include "media/audio.h"
#include "media/music.h"
#include "media/recording.h"
#include "media/wave.h"
#include "pause_cases.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <sys/stat.h>

using namespace quorix;
using namespace quorix::test;

namespace {

namespace fs = std::filesystem;

// The shipped tune and the recording the build made of it, beside the program.
const fs::path kTune = QUORIX_MUSIC_FILE;
const fs::path kRecording = RecordingOf(kTune);
// The end of the shipped tune's last track: 57.6 s.
constexpr long long kTuneFrames = 2540160;

/// The frame at which `pcm` first holds something other than digital silence.
long long FirstSound(const std::vector<std::int16_t>& pcm, long long from = 0) {
    for (auto i = static_cast<std::size_t>(from) * 2; i < pcm.size(); ++i) {
        if (pcm[i] != 0) {
            return static_cast<long long>(i / 2);
        }
    }
    return -1;
}

/// The frames of `pcm` from `from` on, without the frames in which both channels are 0.
std::vector<std::int16_t> WithoutSilence(const std::vector<std::int16_t>& pcm, long long from) {
    std::vector<std::int16_t> out;
    for (auto i = static_cast<std::size_t>(std::max(0LL, from)) * 2; i + 1 < pcm.size(); i += 2) {
        if (pcm[i] != 0 || pcm[i + 1] != 0) {
            out.push_back(pcm[i]);
            out.push_back(pcm[i + 1]);
        }
    }
    return out;
}

/// Whether `heard` is, frame for frame, the start of `expected`.
bool IsStartOf(const std::vector<std::int16_t>& heard, const std::vector<std::int16_t>& expected) {
    return heard.size() <= expected.size() &&
           std::equal(heard.begin(), heard.end(), expected.begin());
}

/// The largest change from one frame to the next in either channel, over frames [from, to).
int LargestStep(const std::vector<std::int16_t>& pcm, long long from, long long to) {
    int largest = 0;
    to = std::min<long long>(to, static_cast<long long>(pcm.size() / 2));
    for (long long i = std::max(1LL, from); i < to; ++i) {
        for (int c = 0; c < 2; ++c) {
            largest = std::max(largest, std::abs(pcm[2 * i + c] - pcm[2 * (i - 1) + c]));
        }
    }
    return largest;
}

void CopyFile(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

} // namespace

class SoundTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // The recording must sound without it.
    std::string NoSoundFont() const { return Path("no-such-soundfont.sf2").toStdString(); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(fs::is_regular_file(kRecording),
                 "the build did not record the tune beside the program");
        WriteMidi(Path("steps.mid"),
                  {{0.0, 0.3, 60}, {1.0, 0.3, 64}, {2.0, 0.3, 67}, {3.0, 0.3, 72}}, 4.0);
    }

    // ---- sound effects

    void effectSoundsForItsLength_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("seconds");
        QTest::newRow("bad 1002") << 1002 << 0.8;
        QTest::newRow("bad 1003") << 1003 << 1.0;
        QTest::newRow("bad 1004") << 1004 << 0.8;
        QTest::newRow("click 1005") << 1005 << 0.2;
        QTest::newRow("good 1006") << 1006 << 0.9;
        QTest::newRow("good 1007") << 1007 << 1.6;
        QTest::newRow("good 1008") << 1008 << 1.0;
    }
    void effectSoundsForItsLength() {
        QFETCH(int, id);
        QFETCH(double, seconds);
        DiskAudio audio(Path(QString("effect-%1.raw").arg(id)));
        QVERIFY(audio.IsOpen());
        SdlWavePlayer player;
        const long long before = audio.Frames();
        player.PlayResourceWave(id);
        const long long during = audio.Frames() - before;
        const Capture rec = audio.Finish();

        const auto [first, last] = rec.Span(kSilence);
        QVERIFY2(first >= 0, "the effect was silent");
        const double heard = last - first;
        qInfo("%d: heard %.3f s, peak %.3f", id, heard, rec.Peak());
        QVERIFY2(heard > 0.75 * seconds && heard < seconds + 0.05,
                 qPrintable(QString("heard %1 s").arg(heard)));
        QVERIFY(rec.Peak() > 0.3f);
        QVERIFY2(rec.Peak() < 0.99f, "the effect clips");
        // Synchronous: the call came back only after the device had played the sound.
        QVERIFY2(rec.Seconds(during) >= heard,
                 qPrintable(QString("returned after %1 s of sound").arg(rec.Seconds(during))));
    }

    // Resource 1 does not exist; ":/CUSTOM/999" is this test's own image that is no WAVE.
    void unplayableImageIsSilence_data() {
        QTest::addColumn<int>("id");
        QTest::newRow("no such resource") << 1;
        QTest::newRow("not a wave image") << 999;
    }
    void unplayableImageIsSilence() {
        QFETCH(int, id);
        QVERIFY(QFile::exists(":/CUSTOM/999"));
        DiskAudio audio(Path(QString("unplayable-%1.raw").arg(id)));
        SdlWavePlayer player;
        player.PlayResourceWave(id);
        QCOMPARE(Mix_Playing(-1), 0);
        QVERIFY(audio.WaitForSeconds(0.2));
        const Capture rec = audio.Finish();
        QVERIFY(!rec.level.empty());
        QCOMPARE(rec.Peak(), 0.0f);
    }

    // ---- the recording

    // The build recorded the shipped tune: the recording names it, runs its whole length per
    // pass, and holds the tail of its last notes after that.
    void theRecordingIsOfTheShippedTune() {
        const auto facts = ReadRecordingFacts(kRecording);
        QVERIFY(facts.has_value());
        QCOMPARE(facts->tuneHash, FileSha256(kTune).value_or("none"));
        QCOMPARE(facts->loopLength, kTuneFrames);
        qInfo("recording: %lld frames, the tail %.2f s, %lld bytes", facts->frames,
              facts->loopStart / double(kMixerRate),
              static_cast<long long>(fs::file_size(kRecording)));
        QVERIFY2(facts->loopStart > kMixerRate / 2 && facts->loopStart < 5 * kMixerRate,
                 qPrintable(QString("a tail of %1 frames").arg(facts->loopStart)));
        QCOMPARE(facts->frames, kTuneFrames + facts->loopStart);
        QVERIFY(IsRecordingOf(kRecording, kTune));
    }

    // Whether a recording stands for the tune beside it, for every way the two can part.
    void whenTheRecordingStandsForTheTune_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("standsForIt");
        QTest::newRow("as built") << "none" << true;
        QTest::newRow("another tune in its place") << "replace tune" << false;
        QTest::newRow("no tune") << "remove tune" << false;
        QTest::newRow("a pipe in place of the tune") << "pipe tune" << false;
        QTest::newRow("no recording") << "remove recording" << false;
        QTest::newRow("a folder in place of the recording") << "folder recording" << false;
        QTest::newRow("recording cut short") << "truncate" << false;
        QTest::newRow("one byte of the audio changed") << "flip byte" << false;
        QTest::newRow("made from another tune") << "other hash" << false;
        QTest::newRow("no loop start") << "no loop start" << false;
        QTest::newRow("loop past the end") << "long loop" << false;
    }
    void whenTheRecordingStandsForTheTune() {
        QFETCH(QString, change);
        QFETCH(bool, standsForIt);
        const fs::path folder = Path("stands-" + QString(QTest::currentDataTag())).toStdString();
        fs::create_directories(folder);
        const fs::path tune = folder / "quorix.abc";
        const fs::path recording = RecordingOf(tune);
        QCOMPARE(recording, folder / "quorix.flac");
        CopyFile(kTune, tune);
        CopyFile(kRecording, recording);
        if (change == "replace tune") {
            WriteMidi(QString::fromStdString(tune.string()), {{0.0, 0.5, 60}}, 1.0);
        } else if (change == "remove tune") {
            fs::remove(tune);
        } else if (change == "pipe tune") {
            fs::remove(tune);
            QCOMPARE(mkfifo(tune.c_str(), 0600), 0);
        } else if (change == "remove recording") {
            fs::remove(recording);
        } else if (change == "folder recording") {
            fs::remove(recording);
            fs::create_directory(recording);
        } else if (change == "truncate") {
            fs::resize_file(recording, fs::file_size(recording) * 3 / 5);
        } else if (change == "flip byte") {
            QFile file(QString::fromStdString(recording.string()));
            QVERIFY(file.open(QIODevice::ReadWrite));
            const qint64 middle = file.size() / 2;
            QVERIFY(file.seek(middle));
            const char byte = file.read(1).at(0);
            QVERIFY(file.seek(middle));
            file.write(QByteArray(1, static_cast<char>(byte ^ 0x10)));
        } else if (change == "other hash") {
            QVERIFY(SetComment(recording, kTuneHashTag, std::string(64, 'a')));
        } else if (change == "no loop start") {
            QVERIFY(SetComment(recording, "LOOPSTART", std::nullopt));
        } else if (change == "long loop") {
            QVERIFY(SetComment(recording, "LOOPLENGTH", std::to_string(kTuneFrames + 1)));
        }
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(IsRecordingOf(recording, tune), standsForIt);
        QVERIFY2(clock.elapsed() < 5000, "the check waited for something");
    }

    // Two passes and a bit through the device: the first is the file's first pass, frame for
    // frame; the second starts under the first one's tail and runs on without a gap, and
    // neither seam steps further than the tune itself does anywhere. The old synthesizer's
    // loop cut the tail dead here, with steps up to 3936 against the tune's 1666.
    void theRecordingLoopsWithoutAGapOrAClick() {
        const auto facts = ReadRecordingFacts(kRecording);
        QVERIFY(facts.has_value());
        const long long tune = facts->loopLength;
        const long long tail = facts->loopStart;
        const auto file = DecodeFlac(kRecording);
        QCOMPARE(static_cast<long long>(file.size() / 2), facts->frames);

        DiskAudio audio(Path("seam.raw"), 0);
        SdlMusicDevice music(kTune, NoSoundFont());
        int finished = 0;
        music.SetFinishedHandler([&finished] { ++finished; });
        music.Open();
        QVERIFY(music.WaitUntilReady());
        QCOMPARE(music.LoadedSource(), SdlMusicDevice::Source::Recording);
        const long long before = audio.Frames();
        music.Play();
        QVERIFY(audio.WaitForFrames(before + 2 * tune + kMixerRate));
        QCoreApplication::processEvents();
        const Capture rec = audio.Finish();

        // Digital silence until the music starts; the file starts with a few silent frames too.
        const long long start = FirstSound(rec.pcm) - FirstSound(file);
        QVERIFY(start >= before);
        const auto at = [&](long long frame) { return rec.pcm.begin() + 2 * (start + frame); };
        QVERIFY(static_cast<long long>(rec.pcm.size() / 2) >= start + 2 * tune);
        // The first pass is the file's first pass, so it starts as a fresh synthesizer does.
        QVERIFY2(std::equal(file.begin(), file.begin() + 2 * tune, at(0)),
                 "the first pass differs from the recording");
        // The second: the opening with the tail added, then the rest of the tune.
        QVERIFY2(std::equal(file.begin() + 2 * tune, file.end(), at(tune)),
                 "the second pass does not start with the tail over the opening");
        QVERIFY2(std::equal(file.begin() + 2 * tail, file.begin() + 2 * tune, at(tune + tail)),
                 "the second pass does not go on with the tune");

        // The tail is there: the second pass's first 50 ms differ from the first's by as much
        // as the last chord's release and reverb, at least a tenth of the tune's loudest.
        int tuneLoudest = 0;
        for (auto it = at(0); it != at(tune); ++it) {
            tuneLoudest = std::max(tuneLoudest, std::abs(int{*it}));
        }
        int tailLoudest = 0;
        for (long long i = 0; i < 2 * rec.Frames(0.05); ++i) {
            tailLoudest = std::max(tailLoudest, std::abs(at(tune)[i] - at(0)[i]));
        }
        QVERIFY2(
            tailLoudest * 10 > tuneLoudest,
            qPrintable(QString("tail %1 against the tune's %2").arg(tailLoudest).arg(tuneLoudest)));

        // No click: within 50 ms of each place where one pass meets the next, or the file
        // goes back to its loop start, no step beyond the tune's own largest.
        const long long near = rec.Frames(0.05);
        const int tuneStep = LargestStep(rec.pcm, start + 1, start + tune);
        int seamStep = 0;
        for (long long seam : {tune, tune + tail, 2 * tune, 2 * tune + tail}) {
            seamStep =
                std::max(seamStep, LargestStep(rec.pcm, start + seam - near, start + seam + near));
        }
        qInfo("seam: largest step %d, the tune's own largest %d, the tail's loudest %d", seamStep,
              tuneStep, tailLoudest);
        QVERIFY2(seamStep <= tuneStep, qPrintable(QString("a step of %1").arg(seamStep)));
        // No gap: past the opening's first 0.1 s not one frame is digital silence, up to half a
        // second into the third pass (the device's last buffer, as it closes, is silence).
        long long silent = 0;
        for (long long i = start + rec.Frames(0.1); i < start + 2 * tune + rec.Frames(0.5); ++i) {
            silent += rec.pcm[2 * i] == 0 && rec.pcm[2 * i + 1] == 0;
        }
        QCOMPARE(silent, 0LL);
        // The loop is SDL_mixer's own: no end notice, no restart from outside.
        QCOMPARE(finished, 0);
    }

    // Pause over the recording: what is heard, with the silence taken out, is the recording
    // from its beginning, nothing lost and nothing heard twice.
    void pause_data() { AddPauseCases(); }
    void pause() {
        const auto file = DecodeFlac(kRecording);
        PausedMusic recording;
        recording.open = [this] { return std::make_unique<SdlMusicDevice>(kTune, NoSoundFont()); };
        recording.fromTheBeginning = [&file](const Capture& rec, double) {
            const long long start = FirstSound(rec.pcm) - FirstSound(file);
            QVERIFY(std::equal(rec.pcm.begin() + 2 * start, rec.pcm.end(), file.begin()));
        };
        recording.fromWhereItStopped = [&file](const Capture& rec, double, double paused,
                                               double resumed) {
            QVERIFY(rec.Peak(resumed, resumed + 0.5) > kSound);
            const long long start = FirstSound(rec.pcm) - FirstSound(file);
            const auto heard = WithoutSilence(rec.pcm, start);
            QVERIFY(IsStartOf(heard, WithoutSilence(file, 0)));
            qInfo("pause: %.2f s heard around a pause of %.2f s", heard.size() / 2.0 / rec.rate,
                  resumed - paused);
            QVERIFY(heard.size() / 2 > static_cast<std::size_t>(rec.Frames(2.0)));
        };
        RunPauseCase(Path("pause.raw"), recording);
    }

    // Open stops the music at its beginning: the next Play starts it there, as it started the
    // first time. The recording rewinds in place, with no second load.
    void openRewindsWithoutAnEndNotice() {
        const auto file = DecodeFlac(kRecording);
        DiskAudio audio(Path("rewind.raw"));
        SdlMusicDevice music(kTune, NoSoundFont());
        int finished = 0;
        music.SetFinishedHandler([&finished] { ++finished; });
        music.Open();
        music.Play();
        QVERIFY(music.WaitUntilReady());
        QVERIFY(audio.WaitForSeconds(1.5));
        music.Open();
        const double opened = audio.Now();
        QVERIFY(audio.WaitForSeconds(0.5));
        const long long silentUntil = audio.Frames();
        music.Play();
        QVERIFY(audio.WaitForSeconds(0.5));
        QCoreApplication::processEvents();
        const Capture rec = audio.Finish();
        QCOMPARE(rec.Peak(opened + 0.05, rec.Seconds(silentUntil)), 0.0f);
        const long long again = FirstSound(rec.pcm, silentUntil) - FirstSound(file);
        QVERIFY(again >= silentUntil - FirstSound(file));
        QVERIFY2(std::equal(rec.pcm.begin() + 2 * again, rec.pcm.end(), file.begin()),
                 "after Open the music did not start again at its beginning");
        QCOMPARE(music.LoadedSource(), SdlMusicDevice::Source::Recording);
        QCOMPARE(finished, 0);
    }

    // Music that stops by itself (here: halted behind the device's back) is reported once, on
    // the GUI thread; the game's answer, Open and Play, starts it again.
    void endNoticeArrivesOnTheGuiThread() {
        DiskAudio audio(Path("notice.raw"));
        SdlMusicDevice music(kTune, NoSoundFont());
        int finished = 0;
        bool onGuiThread = false;
        music.SetFinishedHandler([&] {
            ++finished;
            onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            music.Open();
            music.Play();
        });
        music.Open();
        music.Play();
        QVERIFY(music.WaitUntilReady());
        QVERIFY(audio.WaitForSeconds(0.5));
        std::thread([] { Mix_HaltMusic(); }).join();
        QTRY_COMPARE(finished, 1);
        QVERIFY(onGuiThread);
        QVERIFY(music.WaitUntilReady());
        QCOMPARE(Mix_PlayingMusic(), 1);
    }

    void noticeForADeviceAlreadyGoneIsDropped() {
        DiskAudio audio(Path("gone.raw"));
        int finished = 0;
        {
            SdlMusicDevice music(kTune, NoSoundFont());
            music.SetFinishedHandler([&finished] { ++finished; });
            music.Open();
            music.Play();
            QVERIFY(music.WaitUntilReady());
            Mix_HaltMusic();
        }
        QCoreApplication::processEvents();
        QCOMPARE(finished, 0);
    }

    // Without a recording that stands for the tune, only the SoundFont could make it sound.
    void missingPartsGiveSilence_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("withTune");
        QTest::addColumn<bool>("withRecording");
        QTest::addColumn<QString>("tune");
        QTest::newRow("a recording but no music file") << "no-tune" << false << true << "";
        QTest::newRow("not a MIDI file, no SoundFont") << "garbage" << true << false << "garbage";
        QTest::newRow("another tune, no SoundFont") << "replaced" << true << true << "steps";
    }
    void missingPartsGiveSilence() {
        QFETCH(QString, folder);
        QFETCH(bool, withTune);
        QFETCH(bool, withRecording);
        QFETCH(QString, tune);
        const fs::path dir = Path("silence-" + folder).toStdString();
        fs::create_directories(dir);
        const fs::path tuneFile = dir / "quorix.abc";
        if (withRecording) {
            CopyFile(kRecording, RecordingOf(tuneFile));
        }
        if (withTune && tune == "garbage") {
            QFile garbage(QString::fromStdString(tuneFile.string()));
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write("this is not music");
        } else if (withTune) {
            CopyFile(Path("steps.mid").toStdString(), tuneFile);
        }
        DiskAudio audio(Path(folder + ".raw"));
        SdlMusicDevice music(tuneFile, NoSoundFont());
        int finished = 0;
        music.SetFinishedHandler([&finished] { ++finished; });
        music.Open();
        music.Play();
        QVERIFY(!music.WaitUntilReady());
        QCOMPARE(music.LoadedSource(), SdlMusicDevice::Source::Nothing);
        music.Pause();
        music.Play();
        QVERIFY(audio.WaitForSeconds(0.5));
        QCoreApplication::processEvents();
        QCOMPARE(audio.Finish().Peak(), 0.0f);
        QCOMPARE(finished, 0);
    }

    // No driver at all: every command returns at once and nothing breaks.
    void noDeviceIsSilence() {
        qputenv("SDL_AUDIODRIVER", "no-such-driver");
        QVERIFY(!OpenAudio());
        SdlWavePlayer player;
        player.PlayResourceWave(1007);
        SdlMusicDevice music(kTune, NoSoundFont());
        int finished = 0;
        music.SetFinishedHandler([&finished] { ++finished; });
        music.Open();
        music.Play();
        QVERIFY(!music.WaitUntilReady());
        music.Pause();
        QCoreApplication::processEvents();
        QCOMPARE(finished, 0);
        CloseAudio();
    }

    // The load waits for the game to ask for the music (LazyAudio gives that first Open() only
    // once the window has shown its first frame); the Play given before the load completes is
    // carried out when it does.
    void loadBeginsAtTheFirstOpen() {
        DiskAudio audio(Path("first-open.raw"));
        SdlMusicDevice music(kTune, NoSoundFont());
        music.SetFinishedHandler([] {});
        QCoreApplication::processEvents();
        QVERIFY(!music.LoadStarted());
        QElapsedTimer clock;
        clock.start();
        music.Open();
        music.Play();
        const qint64 openNs = clock.nsecsElapsed();
        QVERIFY(music.LoadStarted());
        QVERIFY(music.WaitUntilReady());
        qInfo("music: Open() and Play() took %.2f ms on the calling thread, ready after %.1f ms",
              openNs / 1e6, clock.nsecsElapsed() / 1e6);
        const double ready = audio.Now();
        QVERIFY(audio.WaitForSeconds(0.5));
        const Capture rec = audio.Finish();
        QVERIFY(rec.Peak(ready, ready + 0.5) > kSound);
    }
};

QTEST_MAIN(SoundTest)
#include "sound_test.moc"
