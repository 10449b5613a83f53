// SPDX-License-Identifier: GPL-3.0-or-later
// Sound effects: the program's embedded wave images played through SDL_mixer.
#pragma once

#include "base/media_ports.h"

namespace quorix {

/// Plays the wave image embedded as the Qt resource ":/CUSTOM/<id>" (the build gives each
/// assets/sounds/<id>.wav that alias), synchronously, like the game expects: the status text
/// that follows a sound shows only once the sound is over. The image is read anew for every
/// sound; the device opens with the first sound. No device, no such resource or an image SDL cannot
/// decode: silence, no report.
class SdlWavePlayer : public WavePlayer {
public:
    /// Plays resource `resourceId` and returns when it has finished (or at once if it cannot
    /// be played). Sleeps while the sound plays rather than spinning.
    void PlayResourceWave(int resourceId) override;
};

} // namespace quorix
