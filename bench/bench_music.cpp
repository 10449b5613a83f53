// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped music as the game plays it, recorded through SDL's disk driver: how its loop's
// seam sounds, from the recording and from the MIDI file without it (SDL_mixer's MIDI player,
// as the game played it before the recording), and how much of it lies above what a lower
// mixer rate can carry, as the share of its energy above half of each lower rate over a loop.
#include "media/audio.h"
#include "media/music.h"
#include "media/recording.h"

#include <SDL_log.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The shipped music runs 57.6 s and then starts again.
constexpr double kLoopSeconds = 57.6;
// Below this share, what a lower rate cuts away is far under the music itself.
constexpr double kInaudibleDb = -50;
constexpr int kWindow = 8192; // frames per spectrum: 5.4 Hz apart at 44.1 kHz

std::atomic<long long> mixedFrames{0};

// The disk driver announces itself as a critical message on every open; the figures say enough.
void SDLCALL Quiet(void*, int, SDL_LogPriority, const char*) {}

void SDLCALL CountFrames(void*, Uint8*, int len) {
    mixedFrames += len / 4; // 16-bit stereo
}

// In place, radix 2; the size is a power of two.
void Fourier(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(a[i], a[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2 * M_PI / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w(1);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + length / 2] * w;
                a[i + k] = u + v;
                a[i + k + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

/// Power per frequency bin of each half-overlapping Hann window of `frames` stereo frames
/// starting at `from`, both channels added.
std::vector<std::vector<double>> Spectra(const std::vector<int16_t>& pcm, long long from,
                                         long long frames) {
    std::vector<double> hann(kWindow);
    for (int i = 0; i < kWindow; ++i) {
        hann[i] = 0.5 - 0.5 * std::cos(2 * M_PI * i / kWindow);
    }
    std::vector<std::vector<double>> spectra;
    std::vector<std::complex<double>> x(kWindow);
    for (long long start = from; start + kWindow <= from + frames; start += kWindow / 2) {
        std::vector<double> power(kWindow / 2 + 1, 0.0);
        for (int channel = 0; channel < 2; ++channel) {
            for (int i = 0; i < kWindow; ++i) {
                x[i] = pcm[2 * (start + i) + channel] / 32768.0 * hann[i];
            }
            Fourier(x);
            for (int k = 0; k <= kWindow / 2; ++k) {
                power[k] += std::norm(x[k]) * (k == 0 || k == kWindow / 2 ? 1 : 2);
            }
        }
        spectra.push_back(std::move(power));
    }
    return spectra;
}

double Db(double share) {
    return share > 0 ? 10 * std::log10(share) : -INFINITY;
}

/// Plays `tune` through the game's own device on SDL's disk driver for `seconds` of sound and
/// returns the 16-bit stereo frames it wrote, with the mixer's rate; `source` says what the
/// device played the tune from.
std::vector<int16_t> Record(const fs::path& tune, const fs::path& file, double seconds, int* rate,
                            quorix::SdlMusicDevice::Source source) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1); // as fast as the music comes
    SDL_LogSetOutputFunction(Quiet, nullptr);
    if (!quorix::OpenAudio()) {
        throw std::runtime_error("SDL's disk driver does not open");
    }
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(rate, &format, &channels);
    if (format != AUDIO_S16SYS || channels != 2) {
        throw std::runtime_error("the mixer is not 16-bit stereo");
    }
    Mix_SetPostMix(CountFrames, nullptr);
    {
        quorix::SdlMusicDevice music(tune);
        music.Open();
        music.Play();
        if (!music.WaitUntilReady()) {
            throw std::runtime_error("the music does not load");
        }
        if (music.LoadedSource() != source) {
            throw std::runtime_error("the music plays from another source than meant");
        }
        const auto frames = mixedFrames + static_cast<long long>(seconds * *rate);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (mixedFrames < frames) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("the disk driver stopped mixing");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    Mix_SetPostMix(nullptr, nullptr);
    quorix::CloseAudio(); // flushes the file
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> pcm(bytes.size() / 2);
    std::copy_n(bytes.data(), pcm.size() * 2, reinterpret_cast<char*>(pcm.data()));
    return pcm;
}

/// The largest change from one frame to the next in either channel, over frames [from, to).
int LargestStep(const std::vector<int16_t>& pcm, long long from, long long to) {
    int largest = 0;
    for (long long i = std::max(1LL, from); i < to; ++i) {
        for (int c = 0; c < 2; ++c) {
            largest = std::max(largest, std::abs(pcm[2 * i + c] - pcm[2 * (i - 1) + c]));
        }
    }
    return largest;
}

/// The first frame of `pcm` that is not digital silence.
long long FirstSound(const std::vector<int16_t>& pcm) {
    const auto it = std::find_if(pcm.begin(), pcm.end(), [](int16_t s) { return s != 0; });
    return (it - pcm.begin()) / 2;
}

/// One line of the seam's figures for a capture of two passes of the tune; with `tail`, also
/// how loud the tail of the first pass sounds over the second's opening, 10 to 50 ms in. That
/// is what the second pass holds beyond the first only where every pass after the first is the
/// first with the tail added, as in the recording; SDL_mixer's MIDI player resets its
/// synthesizer at the loop, and its passes differ anyway (its chorus runs on).
void PrintSeam(const char* source, const std::vector<int16_t>& pcm, int rate, bool tail) {
    const long long start = FirstSound(pcm);
    const long long tune = std::llround(kLoopSeconds * rate);
    if (start + 2 * tune > static_cast<long long>(pcm.size() / 2)) {
        throw std::runtime_error("the capture is shorter than two passes");
    }
    const long long near = rate / 20; // 50 ms
    const int inside = LargestStep(pcm, start + near, start + tune - near);
    const int atSeam = LargestStep(pcm, start + tune - near, start + tune + near);
    std::printf("%-30s %-22d %-24d ", source, atSeam, inside);
    if (!tail) {
        std::printf("-\n");
        return;
    }
    int loudest = 0;
    for (long long i = 2 * start; i < 2 * (start + tune); ++i) {
        loudest = std::max(loudest, std::abs(int{pcm[i]}));
    }
    int over = 0;
    for (long long i = 2 * (rate / 100); i < 2 * near; ++i) {
        over = std::max(over, std::abs(pcm[2 * (start + tune) + i] - pcm[2 * start + i]));
    }
    std::printf("%.1f\n",
                over > 0 ? 20 * std::log10(static_cast<double>(over) / loudest) : -INFINITY);
}

int Run(const fs::path& folder) {
    int rate = 0;
    const fs::path tune = QUORIX_MUSIC_FILE;
    const auto pcm = Record(tune, folder / "recording.raw", 2 * kLoopSeconds + 2, &rate,
                            quorix::SdlMusicDevice::Source::Recording);
    // The tune alone, without its recording beside it: SDL_mixer's MIDI player.
    fs::create_directories(folder / "midi");
    fs::copy_file(tune, folder / "midi" / tune.filename());
    int midiRate = 0;
    const auto midi = Record(folder / "midi" / tune.filename(), folder / "midi.raw",
                             2 * kLoopSeconds + 2, &midiRate, quorix::SdlMusicDevice::Source::Midi);
    std::printf("The loop's seam, two passes through the device at %d Hz: the largest step from "
                "one sample to the next within 50 ms of where the second pass begins, against "
                "the largest anywhere else in the tune; and how loud the first pass's tail sounds "
                "over the second's opening, 10-50 ms in, in dB of the tune's loudest.\n",
                rate);
    std::printf("%-30s %-22s %-24s %s\n", "played from", "step at the seam", "largest step inside",
                "tail over the opening (dB)");
    PrintSeam("the recording", pcm, rate, true);
    PrintSeam("the MIDI file, no recording", midi, midiRate, false);
    std::printf("\n");

    const long long total = static_cast<long long>(pcm.size() / 2);
    const long long first = FirstSound(pcm);
    // The second time round, so that the reverb the end leaves is heard where it is in play.
    const long long from = first + static_cast<long long>(kLoopSeconds * rate);
    const long long frames = static_cast<long long>(kLoopSeconds * rate);
    if (from + frames > total) {
        throw std::runtime_error("the recording is shorter than two loops");
    }
    const auto spectra = Spectra(pcm, from, frames);
    std::vector<double> sum(kWindow / 2 + 1, 0.0);
    for (const auto& power : spectra) {
        for (std::size_t k = 0; k < power.size(); ++k) {
            sum[k] += power[k];
        }
    }
    double energy = 0;
    for (double p : sum) {
        energy += p;
    }
    std::printf("The music as played at %d Hz, one loop of %.1f s (the second): its energy "
                "above what a lower mixer rate carries, in dB of its whole energy, and in "
                "the window of %.0f ms with the most.\n",
                rate, kLoopSeconds, 1000.0 * kWindow / rate);
    std::printf("%-14s %-14s %-16s %-16s %s\n", "mixer rate", "above (Hz)", "share (dB)",
                "worst window", "cuts nothing audible (share < -50 dB)");
    for (const int lower : {22050, 32000}) {
        const double nyquist = lower / 2.0;
        const auto firstBin = static_cast<std::size_t>(std::ceil(nyquist * kWindow / rate));
        double above = 0;
        for (std::size_t k = firstBin; k < sum.size(); ++k) {
            above += sum[k];
        }
        double loudest = 0;
        for (const auto& power : spectra) {
            double all = 0;
            double high = 0;
            for (std::size_t k = 0; k < power.size(); ++k) {
                all += power[k];
                high += k >= firstBin ? power[k] : 0;
            }
            loudest = all > 0 ? std::max(loudest, high / all) : loudest;
        }
        const double share = Db(above / energy);
        std::printf("%-14d %-14.0f %-16.1f %-16.1f %s\n", lower, nyquist, share, Db(loudest),
                    share < kInaudibleDb ? "yes" : "no");
    }
    return 0;
}

} // namespace

/// Records the music on SDL's disk driver into temporary files and prints its figures.
int main() {
    char folder[] = "/tmp/quorix-bench-music-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::fprintf(stderr, "bench-music: cannot make a work folder\n");
        return 1;
    }
    int result = 1;
    try {
        result = Run(folder);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench-music: %s\n", failure.what());
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return result;
}
