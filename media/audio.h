// SPDX-License-Identifier: GPL-3.0-or-later
// The one audio device that the sound effects and the music share.
#pragma once

namespace quorix {

/// Opens SDL's audio subsystem and the SDL_mixer device the first time it is asked, and
/// returns whether the device is open. Safe to call from any thread; later calls are cheap.
/// Fails quietly (returns false) when there is no sound device.
bool OpenAudio();

/// Releases the device so that a later OpenAudio opens it afresh. The tests use it to flush
/// what the disk driver has written; the program may call it at its very end. Music and
/// chunks must have been freed before.
void CloseAudio();

} // namespace quorix
