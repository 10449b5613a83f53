// SPDX-License-Identifier: GPL-3.0-or-later
// The audio module's factory: the SDL_mixer wave player and music device behind one interface.
#include "media/audiobackend.h"

#include "media/music.h"
#include "media/wave.h"

namespace quorix {
namespace {

class SdlAudioBackend final : public AudioBackend {
public:
    explicit SdlAudioBackend(const char* musicFile) : music_(musicFile) {}

    WavePlayer& Waves() override { return waves_; }
    MusicDevice& Music() override { return music_; }

private:
    SdlWavePlayer waves_;
    SdlMusicDevice music_;
};

} // namespace
} // namespace quorix

quorix::AudioBackend* QuorixCreateAudio(const char* musicFile) {
    if (musicFile == nullptr) {
        return nullptr;
    }
    return new quorix::SdlAudioBackend(musicFile);
}
