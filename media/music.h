// SPDX-License-Identifier: GPL-3.0-or-later
// Background music: the tune's recording from the game's data folder, looped through SDL_mixer,
// or the MIDI file itself when there is no sound recording of it.
#pragma once

#include "base/media_ports.h"

#include <SDL_mixer.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

namespace quorix {

/// The General MIDI SoundFont that a MIDI file without its recording is played with.
std::filesystem::path DefaultSoundFont();

/// The music device over SDL_mixer. It plays the recording that the build made of the MIDI
/// file (RecordingOf(musicFile)) when that is intact and was made from the file as it is now.
/// Otherwise (a player or packager has put another tune in its place, or the recording is
/// missing or damaged) it plays the MIDI file through SDL_mixer's own MIDI player with
/// `soundFont`. Opening the device, checking the recording and loading the music take about
/// 0.1-0.2 s, so they happen on a worker thread, started by the first Open(); a program that
/// wants its first frame shown before then gives that Open() only after the frame (LazyAudio
/// does). Commands given before the load completes are remembered and applied when it does (a
/// Pause before then is honoured). Either music loops inside SDL_mixer without a gap, the
/// recording through its loop tags, so the finished notice comes only if playback stops by
/// itself (a failing stream). The recording rewinds in place; a MIDI stream cannot be rewound,
/// so an Open() after playing it loads it afresh, again in the background. No music file,
/// neither a recording nor a SoundFont, or no device: silence, no report. SDL has one music
/// stream, so there is one device at a time.
class SdlMusicDevice : public MusicDevice {
public:
    /// What the loaded music plays from.
    enum class Source { Nothing, Recording, Midi };

    /// A device for `musicFile`, its MIDI fallback played with `soundFont`. Construct on the
    /// GUI thread: the finished notice is delivered there. Nothing is opened yet.
    explicit SdlMusicDevice(std::filesystem::path musicFile,
                            std::filesystem::path soundFont = DefaultSoundFont());
    /// Unhooks the finished notice, waits for a load in progress and frees the music.
    ~SdlMusicDevice() override;
    SdlMusicDevice(const SdlMusicDevice&) = delete;
    SdlMusicDevice& operator=(const SdlMusicDevice&) = delete;

    /// Stops the music at its beginning: starts the background load the first time, and again
    /// if the MIDI file has been played since.
    void Open() override;
    /// Starts the music from the beginning, or resumes it where it was paused.
    void Play() override;
    /// Pauses playing music; a stopped music stays stopped.
    void Pause() override;
    /// `handler` runs on the GUI thread when the music has stopped by itself. The recording
    /// loops by itself and never stops, so while it plays the handler is never called.
    void SetFinishedHandler(std::function<void()> handler) override;

    /// Waits for the background load to finish and returns whether the music can sound.
    /// For tests and measurements; the game never needs to wait.
    bool WaitUntilReady();
    /// Whether the background load has begun. For tests.
    bool LoadStarted();
    /// What the last completed load plays from. For tests and measurements.
    Source LoadedSource();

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
    Mix_Music* music_ = nullptr;
    Source source_ = Source::Nothing;
    bool loaded_ = false;
    bool loadRequested_ = false; // the first Open() came, so WaitUntilReady may load
    bool played_ = false;        // music_ has moved from its beginning
    std::thread loader_;
};

} // namespace quorix
