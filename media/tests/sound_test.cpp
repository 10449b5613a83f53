// SPDX-License-Identifier: GPL-3.0-or-later
// Sound effects and music through SDL's disk driver: the PCM the device really produced is
// read back from the file and measured.
#include "media/audio.h"
#include "media/music.h"
#include "media/soundfont.h"
#include "media/wave.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <thread>
#include <vector>

using namespace quorix;

namespace {

// ---- the disk device and what it wrote

std::atomic<long long> mixedFrames{0};
int outputChannels = 2;

void SDLCALL CountFrames(void*, Uint8*, int len) {
    mixedFrames += len / (2 * outputChannels);
}

/// What the device produced, one level per frame (the louder channel, 0..1).
struct Recording {
    int rate = 0;
    std::vector<float> level;

    double Seconds(long long frames) const { return static_cast<double>(frames) / rate; }
    long long Frames(double seconds) const { return static_cast<long long>(seconds * rate); }

    /// Loudest frame in [from, to) seconds.
    float Peak(double from = 0, double to = 1e9) const {
        float peak = 0;
        const auto end = std::min<long long>(Frames(to), level.size());
        for (long long i = std::max<long long>(0, Frames(from)); i < end; ++i) {
            peak = std::max(peak, level[i]);
        }
        return peak;
    }

    /// First and last frame above `threshold`, in seconds; {-1, -1} when all is silence.
    std::pair<double, double> Span(float threshold) const {
        long long first = -1;
        long long last = -1;
        for (long long i = 0; i < static_cast<long long>(level.size()); ++i) {
            if (level[i] > threshold) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        return {first < 0 ? -1.0 : Seconds(first), last < 0 ? -1.0 : Seconds(last)};
    }

    /// Loudness in 10 ms windows: a single frame near zero is a zero crossing, not silence.
    std::vector<float> Windows() const {
        const long long size = rate / 100;
        std::vector<float> out;
        for (long long i = 0; i + size <= static_cast<long long>(level.size()); i += size) {
            out.push_back(*std::max_element(level.begin() + i, level.begin() + i + size));
        }
        return out;
    }

    /// The longest stretch in [from, to) seconds quieter than `threshold`, in seconds.
    double LongestSilence(double from, double to, float threshold) const {
        const auto windows = Windows();
        int run = 0;
        int longest = 0;
        const auto end = std::min<long long>(static_cast<long long>(to * 100), windows.size());
        for (long long i = static_cast<long long>(from * 100); i < end; ++i) {
            run = windows[i] < threshold ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest / 100.0;
    }

    /// Times (s) in [from, to) where the sound rises above `high` after falling below `low`.
    std::vector<double> Onsets(double from, double to, float low, float high) const {
        const auto windows = Windows();
        std::vector<double> onsets;
        bool quiet = true;
        const auto end = std::min<long long>(static_cast<long long>(to * 100), windows.size());
        for (long long i = static_cast<long long>(from * 100); i < end; ++i) {
            if (quiet && windows[i] > high) {
                onsets.push_back(i / 100.0);
                quiet = false;
            } else if (windows[i] < low) {
                quiet = true;
            }
        }
        return onsets;
    }
};

/// Opens the shared device on SDL's disk driver with its own output file, counting the frames
/// it mixes; Finish() closes it (which flushes the file) and reads the PCM back.
class DiskAudio {
public:
    /// `delayMs` is SDL's pause per 1024-frame buffer: 23 ms of sound each, so 5 ms runs the
    /// device about 4.6 times faster than real time.
    explicit DiskAudio(const QString& file, int delayMs = 5) : file_(file) {
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", file.toLocal8Bit());
        qputenv("SDL_DISKAUDIODELAY", QByteArray::number(delayMs));
        open_ = OpenAudio();
        Uint16 format = 0;
        Mix_QuerySpec(&rate_, &format, &outputChannels);
        format_ = format;
        mixedFrames = 0;
        Mix_SetPostMix(CountFrames, nullptr);
    }
    ~DiskAudio() { Finish(); }

    bool IsOpen() const { return open_; }
    int Rate() const { return rate_; }
    long long Frames() const { return mixedFrames; }

    /// Sleeps until the device has mixed `frames` in all (10 s of audio per second at most).
    bool WaitForFrames(long long frames) const {
        QElapsedTimer guard;
        guard.start();
        while (mixedFrames < frames) {
            if (guard.elapsed() > 120000) {
                return false;
            }
            QThread::msleep(1);
        }
        return true;
    }
    bool WaitForSeconds(double seconds) const {
        return WaitForFrames(Frames() + static_cast<long long>(seconds * rate_));
    }

    Recording Finish() {
        Recording out;
        out.rate = rate_;
        if (!finished_) {
            finished_ = true;
            Mix_SetPostMix(nullptr, nullptr);
            CloseAudio();
        }
        QFile pcm(file_);
        if (!open_ || format_ != AUDIO_S16SYS || !pcm.open(QIODevice::ReadOnly)) {
            return out;
        }
        const QByteArray bytes = pcm.readAll();
        const auto* samples = reinterpret_cast<const int16_t*>(bytes.constData());
        const long long count = bytes.size() / 2 / outputChannels;
        out.level.resize(count);
        for (long long i = 0; i < count; ++i) {
            int loudest = 0;
            for (int c = 0; c < outputChannels; ++c) {
                loudest = std::max(loudest, std::abs(int{samples[i * outputChannels + c]}));
            }
            out.level[i] = loudest / 32768.0f;
        }
        return out;
    }

private:
    QString file_;
    bool open_ = false;
    bool finished_ = false;
    int rate_ = 44100;
    unsigned format_ = 0;
};

// ---- small MIDI files made for the tests

struct TestNote {
    double start;  // seconds
    double length; // seconds
    int key;
};

/// Writes a type-0 MIDI file at 120 beats a minute (960 ticks a second): an organ without
/// reverb or chorus, so a silence in the file is a silence in the sound.
void WriteMidi(const QString& path, const std::vector<TestNote>& notes, double end) {
    auto vlq = [](QByteArray& out, uint32_t value) {
        QByteArray bytes(1, static_cast<char>(value & 0x7F));
        while ((value >>= 7) != 0) {
            bytes.prepend(static_cast<char>(0x80 | (value & 0x7F)));
        }
        out += bytes;
    };
    struct Event {
        uint32_t tick;
        QByteArray bytes;
    };
    std::vector<Event> events;
    for (const auto& n : notes) {
        const auto key = static_cast<char>(n.key);
        events.push_back({static_cast<uint32_t>(n.start * 960), QByteArray("\x90") + key + '\x64'});
        events.push_back(
            {static_cast<uint32_t>((n.start + n.length) * 960), QByteArray("\x80") + key + '\0'});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    QByteArray track = QByteArray::fromHex("00ff5103 07a120"   // tempo 500000 us a beat
                                           "00c013"            // church organ
                                           "00b05b00 00b05d00" // no reverb, no chorus
                                           "00b0077f");
    uint32_t now = 0;
    for (const auto& e : events) {
        vlq(track, e.tick - now);
        track += e.bytes;
        now = e.tick;
    }
    vlq(track, static_cast<uint32_t>(end * 960) - now);
    track += QByteArray::fromHex("ff2f00");
    QByteArray file = QByteArray::fromHex("4d546864 00000006 0000 0001 01e0"); // 480 a beat
    file += "MTrk";
    const auto size = static_cast<uint32_t>(track.size());
    file += static_cast<char>(size >> 24);
    file += static_cast<char>(size >> 16);
    file += static_cast<char>(size >> 8);
    file += static_cast<char>(size);
    file += track;
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(file);
    }
}

/// A type-0 MIDI file of one track whose events (delta times included) are `events` in hex.
void WriteRawMidi(const QString& path, const char* events) {
    const QByteArray track = QByteArray::fromHex(events) + QByteArray::fromHex("00ff2f00");
    QByteArray file = QByteArray::fromHex("4d546864 00000006 0000 0001 01e0");
    file += "MTrk";
    const auto size = static_cast<uint32_t>(track.size());
    for (int shift : {24, 16, 8, 0}) {
        file += static_cast<char>(size >> shift);
    }
    file += track;
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(file);
    }
}

/// Renders `seconds` of `midiFile` offline with a synthesizer configured like the music's, its
/// SoundFont loaded inside or outside a ScopedMusicForSoundFont; also counts its presets.
std::vector<int16_t> RenderOffline(const char* midiFile, bool scoped, double seconds,
                                   int* presets) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    {
        std::optional<ScopedMusicForSoundFont> scope;
        if (scoped) {
            scope.emplace(midiFile);
        }
        fluid_synth_sfload(synth, DefaultSoundFont().c_str(), 1);
    }
    *presets = 0;
    if (fluid_sfont_t* sfont = fluid_synth_get_sfont(synth, 0)) {
        fluid_sfont_iteration_start(sfont);
        while (fluid_sfont_iteration_next(sfont) != nullptr) {
            ++*presets;
        }
    }
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, midiFile);
    fluid_player_set_loop(player, -1);
    fluid_player_play(player);
    std::vector<int16_t> pcm;
    std::vector<int16_t> block(2 * 1024);
    for (int frames = 0; frames < 44100 * seconds; frames += 1024) {
        fluid_synth_write_s16(synth, 1024, block.data(), 0, 2, block.data(), 1, 2);
        pcm.insert(pcm.end(), block.begin(), block.end());
    }
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return pcm;
}

constexpr float kSilence = 0.01f; // about -40 dB
constexpr float kSound = 0.05f;

} // namespace

class SoundTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(QFile::exists(DefaultSoundFont().c_str()));
        // Half a second of a note, then half a second of nothing, then the end: looped, a note
        // every second.
        WriteMidi(Path("pulse.mid"), {{0.0, 0.5, 60}}, 1.0);
        // Notes at 0, 1, 2 and 3 s: where the music stands can be told from when the next
        // one comes.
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
        const Recording rec = audio.Finish();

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
        const Recording rec = audio.Finish();
        QVERIFY(!rec.level.empty());
        QCOMPARE(rec.Peak(), 0.0f);
    }

    // ---- music

    void musicPlaysAndLoopsWithoutAGap() {
        DiskAudio audio(Path("loop.raw"));
        SdlMusicDevice music(Path("pulse.mid").toStdString());
        int finished = 0;
        music.SetFinishedHandler([&finished] { ++finished; });
        music.Open();
        music.Play();
        QVERIFY(music.WaitUntilReady());
        QVERIFY(audio.WaitForSeconds(5.5));
        QCoreApplication::processEvents();
        const Recording rec = audio.Finish();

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

    void pauseSilencesAndPlayResumesWhereItStopped() {
        DiskAudio audio(Path("pause.raw"), 10);
        SdlMusicDevice music(Path("steps.mid").toStdString());
        int finished = 0;
        music.SetFinishedHandler([&finished] { ++finished; });
        music.Open();
        QVERIFY(music.WaitUntilReady());
        const double start = audio.Rate() ? audio.Frames() / double(audio.Rate()) : 0;
        music.Play();
        // Pause at 1.5 s of music, between the second and the third note.
        QVERIFY(audio.WaitForSeconds(1.5));
        music.Pause();
        const double paused = audio.Frames() / double(audio.Rate());
        QVERIFY(audio.WaitForSeconds(1.5));
        music.Play();
        const double resumed = audio.Frames() / double(audio.Rate());
        QVERIFY(audio.WaitForSeconds(1.5));
        QCoreApplication::processEvents();
        const Recording rec = audio.Finish();

        QVERIFY(rec.Peak(start, paused) > kSound);
        QCOMPARE(rec.Peak(paused + 0.05, resumed), 0.0f);
        // Where the music stood when it paused, counted from its first note; notes come on
        // every whole second and last 0.3 s. Resumed there, the next note comes when the
        // music reaches the next second; started afresh it would come at once.
        const auto begun = rec.Onsets(start, paused, kSilence, kSound);
        QVERIFY(!begun.empty());
        const double position = paused - begun.front();
        const double intoSecond = position - std::floor(position);
        QVERIFY2(
            intoSecond > 0.35 && intoSecond < 0.95,
            qPrintable(QString("paused %1 s into the music, not between notes").arg(position)));
        const auto onsets = rec.Onsets(resumed, resumed + 1.5, kSilence, kSound);
        QVERIFY(!onsets.empty());
        const double wait = onsets.front() - resumed;
        qInfo("pause: at %.2f s of music, next note %.2f s after resuming", position, wait);
        QVERIFY2(std::abs(wait - (1.0 - intoSecond)) < 0.1,
                 qPrintable(QString("next note after %1 s").arg(wait)));
        QCOMPARE(finished, 0);
    }

    // The game opens the music and pauses it at once when music is off; the load is still
    // running then, and must not start the music when it completes.
    void pauseBeforeTheLoadCompletesIsHonoured() {
        DiskAudio audio(Path("early.raw"));
        SdlMusicDevice music(Path("steps.mid").toStdString());
        music.Open();
        music.Pause();
        QVERIFY(music.WaitUntilReady());
        QVERIFY(audio.WaitForSeconds(1.0));
        const double checked = audio.Frames() / double(audio.Rate());
        music.Play();
        const double played = audio.Frames() / double(audio.Rate());
        QVERIFY(audio.WaitForSeconds(0.5));
        const Recording rec = audio.Finish();
        QCOMPARE(rec.Peak(0, checked), 0.0f);
        // Never played before, so the first Play starts at the beginning: a note at once.
        const auto onsets = rec.Onsets(checked, played + 0.5, kSilence, kSound);
        QVERIFY(!onsets.empty());
        QVERIFY(onsets.front() - played < 0.15);
    }

    void playAndPauseBeforeTheLoadAreHonoured() {
        DiskAudio audio(Path("early2.raw"));
        SdlMusicDevice music(Path("steps.mid").toStdString());
        music.Open();
        music.Play();
        music.Pause();
        QVERIFY(music.WaitUntilReady());
        QVERIFY(audio.WaitForSeconds(1.0));
        QCOMPARE(audio.Finish().Peak(), 0.0f);
    }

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
        const double opened = audio.Frames() / double(audio.Rate());
        QVERIFY(audio.WaitForSeconds(0.5));
        const double silentUntil = audio.Frames() / double(audio.Rate());
        music.Play();
        QVERIFY(music.WaitUntilReady()); // rewinding reloads the stream in the background
        const double replayed = audio.Frames() / double(audio.Rate());
        QVERIFY(audio.WaitForSeconds(0.5));
        QCoreApplication::processEvents();
        const Recording rec = audio.Finish();
        QCOMPARE(rec.Peak(opened + 0.05, silentUntil), 0.0f);
        // From the beginning again: the first note comes as soon as the reload is done.
        const auto onsets = rec.Onsets(silentUntil, replayed + 0.5, kSilence, kSound);
        QVERIFY(!onsets.empty());
        QVERIFY(onsets.front() - replayed < 0.15);
        QCOMPARE(finished, 0);
    }

    // Music that stops by itself (here: halted behind the device's back) is reported once, on
    // the GUI thread; the game's answer, Open and Play, starts it again.
    void endNoticeArrivesOnTheGuiThread() {
        DiskAudio audio(Path("notice.raw"));
        SdlMusicDevice music(Path("steps.mid").toStdString());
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
            SdlMusicDevice music(Path("steps.mid").toStdString());
            music.SetFinishedHandler([&finished] { ++finished; });
            music.Open();
            music.Play();
            QVERIFY(music.WaitUntilReady());
            Mix_HaltMusic();
        }
        QCoreApplication::processEvents();
        QCOMPARE(finished, 0);
    }

    void missingPartsGiveSilence_data() {
        QTest::addColumn<QString>("musicFile");
        QTest::addColumn<QString>("soundFont");
        QTest::newRow("no music file") << "absent.abc" << QString(DefaultSoundFont().c_str());
        QTest::newRow("not a MIDI file") << "garbage.abc" << QString(DefaultSoundFont().c_str());
        QTest::newRow("no SoundFont") << "steps.mid"
                                      << "absent.sf2";
    }
    void missingPartsGiveSilence() {
        QFETCH(QString, musicFile);
        QFETCH(QString, soundFont);
        QFile garbage(Path("garbage.abc"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("this is not music");
        garbage.close();
        DiskAudio audio(Path("missing.raw"));
        SdlMusicDevice music(Path(musicFile).toStdString(), soundFont.startsWith('/')
                                                                ? soundFont.toStdString()
                                                                : Path(soundFont).toStdString());
        int finished = 0;
        music.SetFinishedHandler([&finished] { ++finished; });
        music.Open();
        music.Play();
        QVERIFY(!music.WaitUntilReady());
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
        SdlMusicDevice music(Path("steps.mid").toStdString());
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

    // The load is expensive, so it waits for the game to ask for the music (LazyAudio gives
    // that first Open() only once the window has shown its first frame); the Play given
    // before the load completes is carried out when it does.
    void loadBeginsAtTheFirstOpen() {
        DiskAudio audio(Path("first-open.raw"));
        SdlMusicDevice music(Path("steps.mid").toStdString());
        music.SetFinishedHandler([] {});
        QCoreApplication::processEvents();
        QVERIFY(!music.LoadStarted());
        music.Open();
        music.Play();
        QVERIFY(music.LoadStarted());
        QVERIFY(music.WaitUntilReady());
        const double ready = audio.Frames() / double(audio.Rate());
        QVERIFY(audio.WaitForSeconds(0.5));
        const Recording rec = audio.Finish();
        QVERIFY(rec.Peak(ready, ready + 0.5) > kSound);
    }

    // SDL_mixer's synthesizer comes through ConfigureSynthesizer, which changes what the music
    // needs and leaves the effects that colour its sound alone.
    void theMusicSynthesizerIsConfigured() {
        const int before = ConfiguredSynthesizers();
        DiskAudio audio(Path("configured.raw"));
        SdlMusicDevice music(Path("steps.mid").toStdString());
        music.Open();
        QVERIFY(music.WaitUntilReady());
        QCOMPARE(ConfiguredSynthesizers(), before + 1);

        fluid_settings_t* settings = new_fluid_settings();
        ConfigureSynthesizer(settings);
        int value = 0;
        QVERIFY(fluid_settings_getint(settings, "synth.dynamic-sample-loading", &value) ==
                FLUID_OK);
        QCOMPARE(value, 1);
        QVERIFY(fluid_settings_getint(settings, "synth.polyphony", &value) == FLUID_OK);
        QCOMPARE(value, kMusicPolyphony);
        QVERIFY(fluid_settings_getint(settings, "synth.reverb.active", &value) == FLUID_OK);
        QCOMPARE(value, 1);
        QVERIFY(fluid_settings_getint(settings, "synth.chorus.active", &value) == FLUID_OK);
        QCOMPARE(value, 1);
        delete_fluid_settings(settings);
    }

    // The voice limit is chosen for the shipped music: at its busiest, a loop and a half of it
    // rendered offline, it leaves at least 8 voices free, so no note is ever cut short.
    void theShippedMusicFitsThePolyphony() {
        fluid_settings_t* settings = new_fluid_settings();
        fluid_settings_setnum(settings, "synth.sample-rate", 44100);
        fluid_settings_setstr(settings, "player.timing-source", "sample");
        fluid_synth_t* synth = new_fluid_synth(settings);
        QVERIFY(synth != nullptr);
        QVERIFY(fluid_synth_sfload(synth, DefaultSoundFont().c_str(), 1) != FLUID_FAILED);
        fluid_player_t* player = new_fluid_player(synth);
        QVERIFY(fluid_player_add(player, QUORIX_MUSIC_FILE) == FLUID_OK);
        fluid_player_set_loop(player, -1);
        fluid_player_play(player);
        std::vector<int16_t> block(2 * 1024);
        int busiest = 0;
        for (int frames = 0; frames < 44100 * 87; frames += 1024) {
            fluid_synth_write_s16(synth, 1024, block.data(), 0, 2, block.data(), 1, 2);
            busiest = std::max(busiest, fluid_synth_get_active_voice_count(synth));
        }
        delete_fluid_player(player);
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        qInfo("music: at most %d voices at once", busiest);
        QVERIFY(busiest > 8); // it did play
        QVERIFY2(busiest <= kMusicPolyphony - 8, qPrintable(QString::number(busiest)));
    }

    // ---- only the instruments the music plays

    void theProgramsOfAMusicFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("programs"); // "none": the whole SoundFont is needed
        QTest::newRow("shipped music") << QString(QUORIX_MUSIC_FILE) << "0 32 46 48 73";
        QTest::newRow("organ, running status") << Path("organ.mid") << "0 19";
        QTest::newRow("drum channel") << Path("drums.mid") << "none";
        QTest::newRow("bank select") << Path("bank.mid") << "none";
        QTest::newRow("not a MIDI file") << Path("garbage.mid") << "none";
        QTest::newRow("no file") << Path("absent.mid") << "none";
    }
    void theProgramsOfAMusicFile() {
        QFETCH(QString, file);
        QFETCH(QString, programs);
        // Program 19, then two notes under one status byte.
        WriteRawMidi(Path("organ.mid"), "00c013 00903c64 603c00 003e64 603e00");
        WriteRawMidi(Path("drums.mid"), "00c013 00993c64 00893c00");
        WriteRawMidi(Path("bank.mid"), "00b00001 00c013 00903c64 00803c00");
        QFile garbage(Path("garbage.mid"));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("MThd but nothing after it");
        garbage.close();
        const auto found = ProgramsOfMusic(file.toStdString());
        QString text = "none";
        if (found) {
            QStringList numbers;
            for (int program : *found) {
                numbers << QString::number(program);
            }
            text = numbers.join(' ');
        }
        QCOMPARE(text, programs);
    }

    // The shipped music with only its instruments loaded: a handful of presets instead of all,
    // and the same sound, sample for sample, through the loop's seam.
    void theMusicSoundsTheSameWithOnlyItsInstruments() {
        int allPresets = 0;
        int keptPresets = 0;
        const auto whole = RenderOffline(QUORIX_MUSIC_FILE, false, 60, &allPresets);
        const auto cut = RenderOffline(QUORIX_MUSIC_FILE, true, 60, &keptPresets);
        qInfo("SoundFont: %d presets, %d kept for the music", allPresets, keptPresets);
        QVERIFY(allPresets > 100);
        QCOMPARE(keptPresets, 6); // its four, the piano and the drum kit
        QCOMPARE(cut.size(), whole.size());
        QVERIFY(*std::max_element(whole.begin(), whole.end()) > 1000); // it did play
        QVERIFY(cut == whole);
    }

    // Damaged preset data is not cut (the whole file is read, as without the loader).
    void damagedPresetDataIsNotCut() {
        QVERIFY(!KeepPrograms(std::string(), {0}));
        QVERIFY(!KeepPrograms(std::string("phdr\x26\0\0\0", 8), {0}));
        QVERIFY(!KeepPrograms(std::string(200, 'x'), {0}));
    }

    // The shipped music: how it sounds, how loud, and that its end runs into its beginning.
    void shippedMusicLoopsSeamlessly() {
        DiskAudio audio(Path("shipped.raw"), 1);
        QElapsedTimer clock;
        clock.start();
        SdlMusicDevice music(QUORIX_MUSIC_FILE);
        music.Open();
        const qint64 openNs = clock.nsecsElapsed();
        QVERIFY(music.WaitUntilReady());
        const qint64 readyNs = clock.nsecsElapsed();
        const double start = audio.Frames() / double(audio.Rate());
        music.Play();
        QVERIFY(audio.WaitForSeconds(66));
        const Recording rec = audio.Finish();
        qInfo("music: Open() took %.2f ms on the calling thread, ready after %.1f ms", openNs / 1e6,
              readyNs / 1e6);

        const auto [first, last] = rec.Span(kSilence);
        QVERIFY(first >= start && first < start + 0.2);
        const double loudest = rec.Peak();
        const double loopAt = 57.6 + first;
        const double gap = rec.LongestSilence(first, first + 66, kSilence);
        const double seam = rec.LongestSilence(loopAt - 3, loopAt + 3, kSilence);
        const auto windows = rec.Windows();
        double sum = 0;
        for (float w : windows) {
            sum += w;
        }
        qInfo("music: peak %.3f, mean 10-ms peak %.3f, longest silence %.2f s, around the "
              "repeat %.2f s",
              loudest, sum / windows.size(), gap, seam);
        QVERIFY(loudest > 0.1);
        QVERIFY2(loudest < 0.99, "the music clips");
        QVERIFY(gap < 0.5);
        QVERIFY(rec.Peak(loopAt, loopAt + 1) > kSound);
    }
};

QTEST_MAIN(SoundTest)
#include "sound_test.moc"
