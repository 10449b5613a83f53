// SPDX-License-Identifier: GPL-3.0-or-later
// Sound effects and music whose libraries are loaded only when the program first needs them.
#pragma once

#include "base/media_ports.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QLibrary;
class QObject;

namespace quorix {

class AudioBackend;

/// The audio module's file name in the program's module folder (beside it in the build tree).
std::filesystem::path DefaultAudioModule();

/// Offers the game a wave player and a music device at once, while the libraries behind them
/// (SDL_mixer with its decoders and the MIDI synthesizer it links: 6 MB and a slower first
/// frame if the program linked them itself) are loaded from the audio module only when
/// `Load()` is called, by the first sound effect, or, once `LoadWhenMusicPlays()` has been
/// called, in the background as soon as the music is to play.
/// Music commands and the finished handler given before then are kept and handed to the real
/// device in the order they came; an Open that waits until the first Play sounds the same as
/// one carried out at once. A module that cannot be loaded (no file, no factory, a factory that
/// fails) means silence for the rest of the run: no report and no second attempt. Use on the
/// GUI thread only, in a running Qt application when the background load is used.
class LazyAudio {
public:
    /// Audio from the module at `module`, playing the music file `musicFile`. Loads nothing.
    explicit LazyAudio(std::filesystem::path musicFile,
                       std::filesystem::path module = DefaultAudioModule());
    /// Waits for a background load, destroys the backend; the module itself stays loaded,
    /// because SDL's audio thread may still be running code from it.
    ~LazyAudio();
    LazyAudio(const LazyAudio&) = delete;
    LazyAudio& operator=(const LazyAudio&) = delete;

    /// Loads the module and hands it the music commands given so far; does nothing after the
    /// first call. Finishes a background load that is under way.
    void Load();
    /// From now on, music that is to play (a Play not followed by a Pause) loads the module on
    /// a worker thread; the GUI thread only makes the backend and hands it the commands when
    /// the libraries are in. If the music is to play already, the load starts at once. Music
    /// that stays off and no sound effect: nothing is loaded at all.
    void LoadWhenMusicPlays();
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
    void StartBackgroundLoad();
    void FinishLoad();

    std::filesystem::path musicFile_;
    std::filesystem::path module_;
    bool tried_ = false;
    bool musicWanted_ = false;         // the last music command was Play
    bool loadOnPlay_ = false;          // LoadWhenMusicPlays() has been called
    bool libraryLoaded_ = false;       // written by the loader before it ends
    std::thread loader_;               // a background load; joined before its result is read
    std::unique_ptr<QObject> context_; // receives the loader's "done"; gone, the notice is dropped
    std::unique_ptr<QLibrary> library_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<std::function<void(MusicDevice&)>> pending_;
    LazyWaves waves_{*this};
    LazyMusic music_{*this};
};

} // namespace quorix
