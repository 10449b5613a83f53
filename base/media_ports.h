// SPDX-License-Identifier: GPL-3.0-or-later
// The sound and settings side of the platform, as the game table sees it: a wave player, the
// music device and the per-user settings store. SDL_mixer and QSettings implement them in
// media/; the tests use recording fakes.
#pragma once

#include <functional>
#include <string>

namespace quorix {

/// Plays one of the program's own sound effects (resource ids 1002..1008), synchronously: the
/// call returns when the sound has finished. A sound that cannot be played is silence.
class WavePlayer {
public:
    virtual ~WavePlayer() = default;
    virtual void PlayResourceWave(int resourceId) = 0;
};

/// The background-music device. Every command may fail silently (no device, no file).
class MusicDevice {
public:
    virtual ~MusicDevice() = default;
    /// Closes whatever was open and opens the music file, stopped at its beginning.
    virtual void Open() = 0;
    /// Starts the music, or resumes it where it was paused.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    /// Called on the GUI thread when the music has played to its end (notify code 1).
    virtual void SetFinishedHandler(std::function<void()> handler) = 0;
};

/// The per-user settings store, application "Quorix", section "Settings".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    /// The stored value; "On" when the key is missing; empty when the store cannot be read.
    virtual std::string LoadSetting(const std::string& key) = 0;
    /// Stores the value; a failure is ignored.
    virtual void StoreSetting(const std::string& key, const std::string& value) = 0;
};

} // namespace quorix
