// SPDX-License-Identifier: GPL-3.0-or-later
// Sound effects and music whose libraries are loaded only when the program first needs them.
#pragma once

#include "media/ports.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QLibrary;

namespace quorix {

class AudioBackend;

/// The audio module's file name in the program's module folder (beside it in the build tree).
std::filesystem::path DefaultAudioModule();

/// Offers the game a wave player and a music device at once, while the libraries behind them
/// (SDL_mixer and its synthesizer, some 13 ms of dynamic linking) are loaded from the audio
/// module only when `Load()` is called, or by the first sound effect, whichever comes first.
/// Music commands and the finished handler given before then are kept and handed to the real
/// device in the order they came. A module that cannot be loaded (no file, no factory, a
/// factory that fails) means silence for the rest of the run: no report and no second
/// attempt. Use on the GUI thread only.
class LazyAudio {
public:
    /// Audio from the module at `module`, playing the music file `musicFile`. Loads nothing.
    explicit LazyAudio(std::filesystem::path musicFile,
                       std::filesystem::path module = DefaultAudioModule());
    /// Destroys the backend; the module itself stays loaded, because SDL's audio thread may
    /// still be running code from it.
    ~LazyAudio();
    LazyAudio(const LazyAudio&) = delete;
    LazyAudio& operator=(const LazyAudio&) = delete;

    /// Loads the module and hands it the music commands given so far; does nothing after the
    /// first call.
    void Load();
    /// Whether the module has been loaded and made its backend.
    bool IsLoaded() const { return backend_ != nullptr; }

    /// The wave player to give to the game; its first sound loads the module.
    WavePlayer& Waves() { return waves_; }
    /// The music device to give to the game; it waits for the load.
    MusicDevice& Music() { return music_; }

private:
    class LazyWaves : public WavePlayer {
    public:
        explicit LazyWaves(LazyAudio& owner) : owner_(owner) {}
        void PlayResourceWave(int resourceId) override;

    private:
        LazyAudio& owner_;
    };

    class LazyMusic : public MusicDevice {
    public:
        explicit LazyMusic(LazyAudio& owner) : owner_(owner) {}
        void Open() override;
        void Play() override;
        void Pause() override;
        void SetFinishedHandler(std::function<void()> handler) override;

    private:
        LazyAudio& owner_;
    };

    void Send(std::function<void(MusicDevice&)> command);

    std::filesystem::path musicFile_;
    std::filesystem::path module_;
    bool tried_ = false;
    std::unique_ptr<QLibrary> library_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::function<void(MusicDevice&)>> pending_;
    LazyWaves waves_{*this};
    LazyMusic music_{*this};
};

} // namespace quorix
