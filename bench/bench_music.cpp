// SPDX-License-Identifier: GPL-3.0-or-later
// How much of the shipped music lies above what a lower mixer rate can carry: the music as the
// game plays it at the mixer's rate, recorded through SDL's disk driver, and the share of its
// energy above half of each lower rate, over one full loop.
#include "media/audio.h"
#include "media/music.h"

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

// The shipped music runs 57.6 s and then starts again inside the synthesizer.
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

/// Plays the music through the game's own device on SDL's disk driver for `seconds` of sound
/// and returns the 16-bit stereo frames it wrote, with the mixer's rate.
std::vector<int16_t> Record(const fs::path& file, double seconds, int* rate) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1); // as fast as the synthesizer goes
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
        quorix::SdlMusicDevice music(QUORIX_MUSIC_FILE);
        music.Open();
        music.Play();
        if (!music.WaitUntilReady()) {
            throw std::runtime_error("the music does not load");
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

int Run(const fs::path& file) {
    int rate = 0;
    const auto pcm = Record(file, 2 * kLoopSeconds + 2, &rate);
    const long long total = static_cast<long long>(pcm.size() / 2);
    long long first = 0;
    while (first < total && std::abs(pcm[2 * first]) < 64 && std::abs(pcm[2 * first + 1]) < 64) {
        ++first;
    }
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

/// Records the music on SDL's disk driver into a temporary file and prints its figures.
int main() {
    char folder[] = "/tmp/quorix-bench-music-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::fprintf(stderr, "bench-music: cannot make a work folder\n");
        return 1;
    }
    int result = 1;
    try {
        result = Run(fs::path(folder) / "music.raw");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench-music: %s\n", failure.what());
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return result;
}
