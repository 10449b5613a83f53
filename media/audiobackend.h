// SPDX-License-Identifier: GPL-3.0-or-later
// The one entry point of the audio module: what the program gets when it loads the module.
#pragma once

#include "base/media_ports.h"

namespace quorix {

/// The sound effects and the music of one program run, made by the audio module. The program
/// keeps it until its end and destroys it before the module's libraries could go away.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// The player for the program's sound effects.
    virtual WavePlayer& Waves() = 0;
    /// The background-music device for the music file the backend was made for.
    virtual MusicDevice& Music() = 0;
};

/// The name under which the module exports its factory, for QLibrary::resolve.
inline constexpr const char* kAudioFactoryName = "QuorixCreateAudio";

/// The factory's type: makes a backend for the music file `musicFile`, or returns null.
using AudioFactory = AudioBackend* (*)(const char* musicFile);

} // namespace quorix

/// The module's factory: a new backend over SDL_mixer for `musicFile`; the caller owns it.
/// Call on the GUI thread: the music's finished notice is delivered to the calling thread.
extern "C" __attribute__((visibility("default"))) quorix::AudioBackend*
QuorixCreateAudio(const char* musicFile);
