// SPDX-License-Identifier: GPL-3.0-or-later
// What the sound tests hear: the shared device opened on SDL's disk driver with its own output
// file, the PCM it wrote read back, measures of its loudness, and small MIDI files to play.
#pragma once

#include "media/audio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace quorix::test {

/// What the device produced: 16-bit frames, and one level per frame (the louder channel, 0..1).
struct Capture {
    int rate = 0;
    int channels = 2;
    std::vector<std::int16_t> pcm; // interleaved
    std::vector<float> level;

    long long FrameCount() const { return static_cast<long long>(level.size()); }
    double Seconds(long long frames) const { return static_cast<double>(frames) / rate; }
    long long Frames(double seconds) const { return static_cast<long long>(seconds * rate); }

    /// Loudest frame in [from, to) seconds.
    float Peak(double from = 0, double to = 1e9) const {
        float peak = 0;
        const auto end = std::min<long long>(Frames(to), FrameCount());
        for (long long i = std::max<long long>(0, Frames(from)); i < end; ++i) {
            peak = std::max(peak, level[i]);
        }
        return peak;
    }

    /// First and last frame above `threshold`, in seconds; {-1, -1} when all is silence.
    std::pair<double, double> Span(float threshold) const {
        long long first = -1;
        long long last = -1;
        for (long long i = 0; i < FrameCount(); ++i) {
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
        for (long long i = 0; i + size <= FrameCount(); i += size) {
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

inline std::atomic<long long> mixedFrames{0};
inline int outputChannels = 2;

inline void SDLCALL CountFrames(void*, Uint8*, int len) {
    mixedFrames += len / (2 * outputChannels);
}

/// Opens the shared device on SDL's disk driver with its own output file, counting the frames
/// it mixes; Finish() closes it (which flushes the file) and reads the PCM back.
class DiskAudio {
public:
    /// `delayMs` is SDL's pause per 1024-frame buffer: 23 ms of sound each, so 5 ms runs the
    /// device about 4.6 times faster than real time, and 0 as fast as the music decodes.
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
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    bool IsOpen() const { return open_; }
    int Rate() const { return rate_; }
    long long Frames() const { return mixedFrames; }
    double Now() const { return static_cast<double>(mixedFrames) / rate_; }

    /// Sleeps until the device has mixed `frames` in all (at most two minutes).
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

    Capture Finish() {
        Capture out;
        out.rate = rate_;
        out.channels = outputChannels;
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
        const auto* samples = reinterpret_cast<const std::int16_t*>(bytes.constData());
        const long long count = bytes.size() / 2 / outputChannels;
        out.pcm.assign(samples, samples + count * outputChannels);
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

/// One note of a test tune.
struct TestNote {
    double start;  // seconds
    double length; // seconds
    int key;
};

/// Writes a type-0 MIDI file at 120 beats a minute (960 ticks a second) that ends at `end`
/// seconds: an organ without reverb or chorus, so a silence in the file is a silence in the
/// sound.
inline void WriteMidi(const QString& path, const std::vector<TestNote>& notes, double end) {
    auto vlq = [](QByteArray& out, std::uint32_t value) {
        QByteArray bytes(1, static_cast<char>(value & 0x7F));
        while ((value >>= 7) != 0) {
            bytes.prepend(static_cast<char>(0x80 | (value & 0x7F)));
        }
        out += bytes;
    };
    struct Event {
        std::uint32_t tick;
        QByteArray bytes;
    };
    std::vector<Event> events;
    for (const auto& n : notes) {
        const auto key = static_cast<char>(n.key);
        events.push_back(
            {static_cast<std::uint32_t>(n.start * 960), QByteArray("\x90") + key + '\x64'});
        events.push_back({static_cast<std::uint32_t>((n.start + n.length) * 960),
                          QByteArray("\x80") + key + '\0'});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    QByteArray track = QByteArray::fromHex("00ff5103 07a120"   // tempo 500000 us a beat
                                           "00c013"            // church organ
                                           "00b05b00 00b05d00" // no reverb, no chorus
                                           "00b0077f");
    std::uint32_t now = 0;
    for (const auto& e : events) {
        vlq(track, e.tick - now);
        track += e.bytes;
        now = e.tick;
    }
    vlq(track, static_cast<std::uint32_t>(end * 960) - now);
    track += QByteArray::fromHex("ff2f00");
    QByteArray file = QByteArray::fromHex("4d546864 00000006 0000 0001 01e0"); // 480 a beat
    file += "MTrk";
    const auto size = static_cast<std::uint32_t>(track.size());
    for (int shift : {24, 16, 8, 0}) {
        file += static_cast<char>(size >> shift);
    }
    file += track;
    QFile out(path);
    if (out.open(QIODevice::WriteOnly)) {
        out.write(file);
    }
}

constexpr float kSilence = 0.01f; // about -40 dB
constexpr float kSound = 0.05f;

} // namespace quorix::test
