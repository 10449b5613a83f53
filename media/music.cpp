// SPDX-License-Identifier: GPL-3.0-or-later
// Background music: one Mix_Music loaded on a worker thread, driven by the game's commands.
#include "media/music.h"

#include "media/audio.h"
#include "media/soundfont.h"

#include <QMetaObject>
#include <QObject>

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <dlfcn.h>

#include <atomic>
#include <system_error>
#include <utility>

namespace quorix {
namespace {

// SDL's finished hook is a bare C function, so the device it reports to is kept here.
std::atomic<SdlMusicDevice*> hookedDevice{nullptr};
// Set around our own halts: SDL calls the hook for those too, but a rewind is not an end.
std::atomic<bool> haltingOnPurpose{false};
std::atomic<int> configuredSynthesizers{0};

void HaltOnPurpose() {
    haltingOnPurpose = true;
    Mix_HaltMusic();
    haltingOnPurpose = false;
}

} // namespace

std::filesystem::path DefaultSoundFont() {
    return "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

void ConfigureSynthesizer(fluid_settings_t* settings) {
    // Identical sound, measured sample for sample on the shipped music: dynamic loading reads
    // the 4 instruments the music plays (and the piano every channel starts on) instead of all
    // of them, 6 MB less; 64 voices hold the music's peak with room to spare, 2 MB less and
    // fewer empty voices to look at in every block.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.polyphony", kMusicPolyphony);
    ++configuredSynthesizers;
}

int ConfiguredSynthesizers() {
    return configuredSynthesizers;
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
    if (played_) {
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

// Starts the first load if it has been asked for and has not begun. With mutex_ held.
void SdlMusicDevice::StartLoadLocked() {
    if (loadRequested_ && !loaded_ && !loader_.joinable()) {
        loader_ = std::thread(&SdlMusicDevice::Load, this);
    }
}

// Runs on the worker thread: everything slow (device, synthesizer, SoundFont) happens here.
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
    std::error_code error;
    // Without its SoundFont SDL_mixer might pick another MIDI player or none; either way the
    // game's music would not be ours, so it stays silent.
    if (std::filesystem::is_regular_file(soundFont_, error) &&
        std::filesystem::is_regular_file(musicFile_, error) && OpenAudio()) {
        Mix_SetSoundFonts(soundFont_.c_str());
        // The synthesizer SDL_mixer makes in here keeps only the instruments this music plays.
        const ScopedMusicForSoundFont scope(musicFile_);
        music = Mix_LoadMUS(musicFile_.c_str());
    }
    std::lock_guard lock(mutex_);
    music_ = music;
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
            // -1: FluidSynth loops inside its sequencer, seamlessly. Restarting from the
            // finished hook instead would leave the synthesizer's 2-3 s of release in between.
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

/// FluidSynth's own constructor, defined again here. SDL_mixer makes its synthesizer with
/// FluidSynth's defaults and offers no way to change them; the dynamic loader resolves its call
/// to this definition first (this module, or the program, comes before FluidSynth in the search
/// order), which configures the settings SDL_mixer passes, hands on to the real one and gives
/// the new synthesizer the SoundFont loader that reads only the scoped music's instruments.
extern "C" __attribute__((visibility("default"))) fluid_synth_t*
new_fluid_synth(fluid_settings_t* settings) {
    using Constructor = fluid_synth_t* (*)(fluid_settings_t*);
    static const auto real = reinterpret_cast<Constructor>(dlsym(RTLD_NEXT, "new_fluid_synth"));
    if (real == nullptr) {
        return nullptr; // no FluidSynth behind us: no music, as without a SoundFont
    }
    if (settings == nullptr) {
        return real(settings);
    }
    quorix::ConfigureSynthesizer(settings);
    fluid_synth_t* synth = real(settings);
    if (synth != nullptr) {
        // Tried before FluidSynth's own loader, which it then never needs to fall back to.
        fluid_synth_add_sfloader(synth, quorix::NewMusicSoundFontLoader(settings));
    }
    return synth;
}
