// SPDX-License-Identifier: GPL-3.0-or-later
// Background music: one Mix_Music loaded on a worker thread, driven by the game's commands.
#include "media/music.h"

#include "media/audio.h"
#include "media/recording.h"

#include <QMetaObject>
#include <QObject>

#include <SDL_mixer.h>

#include <atomic>
#include <system_error>
#include <utility>

// The SoundFont the build recorded the tune with; the build names it.
#ifndef QUORIX_SOUNDFONT
#error "QUORIX_SOUNDFONT must be defined by the build"
#endif

namespace quorix {
namespace {

// SDL's finished hook is a bare C function, so the device it reports to is kept here.
std::atomic<SdlMusicDevice*> hookedDevice{nullptr};
// Set around our own halts: SDL calls the hook for those too, but a rewind is not an end.
std::atomic<bool> haltingOnPurpose{false};

void HaltOnPurpose() {
    haltingOnPurpose = true;
    Mix_HaltMusic();
    haltingOnPurpose = false;
}

} // namespace

std::filesystem::path DefaultSoundFont() {
    return QUORIX_SOUNDFONT;
}

SdlMusicDevice::SdlMusicDevice(std::filesystem::path musicFile, std::filesystem::path soundFont)
    : musicFile_(std::move(musicFile)), soundFont_(std::move(soundFont)),
      notifier_(std::make_unique<QObject>()) {}

SdlMusicDevice::~SdlMusicDevice() {
    if (loader_.joinable()) {
        loader_.join();
    }
    std::lock_guard lock(mutex_);
    if (hookedDevice == this) {
        // After this returns SDL runs no hook any more: it swaps the hook under its audio lock.
        Mix_HookMusicFinished(nullptr);
        hookedDevice = nullptr;
    }
    if (music_ != nullptr) {
        HaltOnPurpose();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void SdlMusicDevice::Open() {
    std::lock_guard lock(mutex_);
    wanted_ = State::Stopped;
    if (!loaded_) {
        loadRequested_ = true;
        StartLoadLocked();
        return; // the load applies the stopped state when it completes
    }
    ApplyLocked(true);
    if (played_ && source_ == Source::Recording) {
        played_ = false; // halted, it plays from its beginning again
    } else if (played_) {
        // A finished loader only has to be reaped: it let go of the lock before ending.
        if (loader_.joinable()) {
            loader_.join();
        }
        loaded_ = false;
        played_ = false;
        loader_ = std::thread(&SdlMusicDevice::Load, this);
    }
}

void SdlMusicDevice::Play() {
    std::lock_guard lock(mutex_);
    if (wanted_ != State::Closed) {
        wanted_ = State::Playing;
    }
    ApplyLocked(false);
}

void SdlMusicDevice::Pause() {
    std::lock_guard lock(mutex_);
    if (wanted_ == State::Playing) {
        wanted_ = State::Paused;
    }
    ApplyLocked(false);
}

void SdlMusicDevice::SetFinishedHandler(std::function<void()> handler) {
    handler_ = std::move(handler);
}

bool SdlMusicDevice::WaitUntilReady() {
    {
        std::lock_guard lock(mutex_);
        StartLoadLocked();
    }
    if (loader_.joinable()) {
        loader_.join();
    }
    std::lock_guard lock(mutex_);
    return music_ != nullptr;
}

bool SdlMusicDevice::LoadStarted() {
    std::lock_guard lock(mutex_);
    return loader_.joinable() || loaded_;
}

SdlMusicDevice::Source SdlMusicDevice::LoadedSource() {
    std::lock_guard lock(mutex_);
    return loaded_ ? source_ : Source::Nothing;
}

// Starts the first load if it has been asked for and has not begun. With mutex_ held.
void SdlMusicDevice::StartLoadLocked() {
    if (loadRequested_ && !loaded_ && !loader_.joinable()) {
        loader_ = std::thread(&SdlMusicDevice::Load, this);
    }
}

// Runs on the worker thread: everything slow (device, checking the recording, loading the
// music) happens here.
void SdlMusicDevice::Load() {
    Mix_Music* previous = nullptr;
    {
        std::lock_guard lock(mutex_);
        std::swap(previous, music_);
    }
    if (previous != nullptr) {
        Mix_FreeMusic(previous); // halted by the Open that asked for this load
    }
    Mix_Music* music = nullptr;
    Source source = Source::Nothing;
    std::error_code error;
    if (std::filesystem::is_regular_file(musicFile_, error) && OpenAudio()) {
        // The recording is what the MIDI file sounds like with the build's synthesizer, so it
        // stands in for the file only while the file is the one it was made from.
        const auto recording = RecordingOf(musicFile_);
        if (IsRecordingOf(recording, musicFile_)) {
            music = Mix_LoadMUS(recording.c_str());
            source = Source::Recording;
        }
        // Without its SoundFont SDL_mixer might pick another MIDI player or none; either way
        // the game's music would not be ours, so it stays silent.
        if (music == nullptr && std::filesystem::is_regular_file(soundFont_, error)) {
            Mix_SetSoundFonts(soundFont_.c_str());
            music = Mix_LoadMUS(musicFile_.c_str());
            source = Source::Midi;
        }
    }
    std::lock_guard lock(mutex_);
    music_ = music;
    source_ = music != nullptr ? source : Source::Nothing;
    loaded_ = true;
    sounding_ = State::Stopped;
    if (music_ != nullptr && hookedDevice != this) {
        hookedDevice = this;
        Mix_HookMusicFinished(&SdlMusicDevice::OnMusicFinished);
    }
    ApplyLocked(false);
}

// Brings SDL's music in line with what the game asked for. `rewind` stops it at the beginning
// first (an Open). Called with mutex_ held.
void SdlMusicDevice::ApplyLocked(bool rewind) {
    if (!loaded_ || music_ == nullptr) {
        return;
    }
    if (sounding_ != State::Stopped && sounding_ != State::Closed && Mix_PlayingMusic() == 0) {
        sounding_ = State::Stopped; // it ended by itself
    }
    if (sounding_ == State::Closed) {
        sounding_ = State::Stopped;
    }
    if (rewind && sounding_ != State::Stopped) {
        HaltOnPurpose();
        sounding_ = State::Stopped;
    }
    switch (wanted_) {
    case State::Playing:
        if (sounding_ == State::Paused) {
            Mix_ResumeMusic();
            sounding_ = State::Playing;
        } else if (sounding_ == State::Stopped) {
            // -1: SDL_mixer loops without a gap, the recording from its loop tags (the tail of
            // one pass over the start of the next) and a MIDI file inside FluidSynth's player.
            // Restarting from the finished hook instead would leave a gap: FluidSynth reports
            // the end 2-3 s after the last note.
            if (Mix_PlayMusic(music_, -1) == 0) {
                sounding_ = State::Playing;
                played_ = true;
            }
        }
        break;
    case State::Paused:
        if (sounding_ == State::Playing) {
            Mix_PauseMusic();
            sounding_ = State::Paused;
        }
        break;
    case State::Stopped:
    case State::Closed:
        if (sounding_ != State::Stopped) {
            HaltOnPurpose();
            sounding_ = State::Stopped;
        }
        break;
    }
}

// Runs on SDL's audio thread (or inside a halt): only posts to the GUI thread.
void SdlMusicDevice::OnMusicFinished() {
    if (haltingOnPurpose) {
        return;
    }
    SdlMusicDevice* device = hookedDevice;
    if (device == nullptr) {
        return;
    }
    // The notifier is the context: if the device is gone before delivery, the call is dropped.
    QMetaObject::invokeMethod(
        device->notifier_.get(),
        [device] {
            if (device->handler_) {
                device->handler_();
            }
        },
        Qt::QueuedConnection);
}

} // namespace quorix
