// SPDX-License-Identifier: GPL-3.0-or-later
// The shared SDL_mixer device: opened once, on whichever thread needs it first.
#include "media/audio.h"

#include "media/recording.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <mutex>

namespace quorix {
namespace {

std::mutex deviceMutex;
bool deviceOpen = false;
// A failed open is not retried: without a device every sound is silence, and a retry would
// cost each sound effect another attempt.
bool deviceFailed = false;

} // namespace

bool OpenAudio() {
    std::lock_guard lock(deviceMutex);
    if (deviceOpen || deviceFailed) {
        return deviceOpen;
    }
    // Without this, SDL installs its own SIGINT/SIGTERM handlers and the program stops
    // answering them.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        deviceFailed = true;
        return false;
    }
    // The recording's own format, so it plays unconverted. 1024 frames keep a click's delay
    // near 23 ms without starving the MIDI synthesizer, and are the steps the recording was
    // synthesised in.
    if (Mix_OpenAudio(kMixerRate, AUDIO_S16SYS, kMixerChannels, kMixerFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceFailed = true;
        return false;
    }
    deviceOpen = true;
    return true;
}

void CloseAudio() {
    std::lock_guard lock(deviceMutex);
    if (deviceOpen) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    deviceOpen = false;
    deviceFailed = false;
}

} // namespace quorix
