// SPDX-License-Identifier: GPL-3.0-or-later
// Background music: the MIDI file from the game's data folder, looped through SDL_mixer and FluidSynth.
#pragma once

#include "media/ports.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;
struct _Mix_Music;
struct _fluid_hashtable_t;

namespace quorix {

/// The General MIDI SoundFont the music is played with.
std::filesystem::path DefaultSoundFont();

/// Most voices the synthesizer sounds at once. The shipped music needs about 50 at its peak;
/// FluidSynth's default of 256 costs memory and CPU in every block it renders.
inline constexpr int kMusicPolyphony = 64;

/// Sets up FluidSynth settings the way the music is played: only the samples of the
/// instruments in use are loaded, and kMusicPolyphony voices. Reverb, chorus, interpolation and
/// the sample rate stay as they are: the music needs its reverb and chorus, and SDL_mixer gives
/// the mixer's rate.
void ConfigureSynthesizer(_fluid_hashtable_t* settings);

/// How many synthesizers have been made through ConfigureSynthesizer in this process: SDL_mixer
/// makes one for every music it loads.
int ConfiguredSynthesizers();

/// The music device over SDL_mixer. Opening the audio device and loading the file with its
/// SoundFont takes about 60-100 ms and 5 MiB, so it happens on a worker thread, started by the
/// first Open(); a program that wants its first frame shown before then gives that Open() only
/// after the frame (LazyAudio does). Commands given before the load completes are remembered
/// and applied when it does (a Pause before then is honoured). The file is loaded once and kept
/// while it has not been played; SDL_mixer cannot rewind a MIDI stream, so an Open() after
/// playing loads it afresh, again in the background. The music loops inside the synthesizer
/// without a gap, so the finished notice comes only if playback stops by itself (a failing
/// stream). Missing file, missing SoundFont or no device: silence, no report. SDL has one music
/// stream, so there is one device at a time.
class SdlMusicDevice : public MusicDevice {
public:
    /// A device for `musicFile`, played with `soundFont`. Construct on the GUI thread: the
    /// finished notice is delivered there. Nothing is opened yet.
    explicit SdlMusicDevice(std::filesystem::path musicFile,
                            std::filesystem::path soundFont = DefaultSoundFont());
    /// Unhooks the finished notice, waits for a load in progress and frees the music.
    ~SdlMusicDevice() override;
    SdlMusicDevice(const SdlMusicDevice&) = delete;
    SdlMusicDevice& operator=(const SdlMusicDevice&) = delete;

    /// Stops the music at its beginning: starts the background load the first time, and again
    /// if the music has been played since.
    void Open() override;
    /// Starts the music from the beginning, or resumes it where it was paused.
    void Play() override;
    /// Pauses playing music; a stopped music stays stopped.
    void Pause() override;
    /// `handler` runs on the GUI thread when the music has stopped by itself.
    void SetFinishedHandler(std::function<void()> handler) override;

    /// Waits for the background load to finish and returns whether the music can sound.
    /// For tests and measurements; the game never needs to wait.
    bool WaitUntilReady();
    /// Whether the background load has begun. For tests.
    bool LoadStarted();

private:
    enum class State { Closed, Stopped, Playing, Paused };

    void StartLoadLocked();
    void Load();
    void ApplyLocked(bool rewind);
    static void OnMusicFinished();

    std::filesystem::path musicFile_;
    std::filesystem::path soundFont_;
    std::unique_ptr<QObject> notifier_;
    std::function<void()> handler_;

    std::mutex mutex_;
    State wanted_ = State::Closed;   // what the game asked for
    State sounding_ = State::Closed; // what SDL is doing
    _Mix_Music* music_ = nullptr;
    bool loaded_ = false;
    bool loadRequested_ = false; // the first Open() came, so WaitUntilReady may load
    bool played_ = false;        // music_ has moved from its beginning and cannot go back
    std::thread loader_;
};

} // namespace quorix
