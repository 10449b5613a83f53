// SPDX-License-Identifier: GPL-3.0-or-later
// Sound effects: a resource's RIFF WAVE image played on an SDL_mixer channel, waited for.
#include "media/wave.h"

#include "media/audio.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace quorix {
namespace {

// The audio thread reports a channel's end through a plain C callback, so the waiting side
// lives here rather than in the player object.
std::mutex finishedMutex;
std::condition_variable finishedSignal;
int finishedChannel = -1;

void SDLCALL ChannelFinished(int channel) {
    {
        std::lock_guard lock(finishedMutex);
        finishedChannel = channel;
    }
    finishedSignal.notify_all();
}

// How long the chunk plays at the device's rate; a stalled device must not hang the game,
// so the wait ends at this plus a margin.
std::chrono::milliseconds ChunkLength(const Mix_Chunk& chunk) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) {
        return std::chrono::milliseconds(0);
    }
    const long long bytesPerFrame =
        static_cast<long long>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    const long long frames = static_cast<long long>(chunk.alen) / bytesPerFrame;
    return std::chrono::milliseconds(frames * 1000 / frequency);
}

// Sleeps until the audio thread reports the channel's end. SDL calls are kept out of the
// locked part: the notice arrives with SDL's audio lock held, so holding ours while taking
// SDL's could deadlock.
void WaitUntilFinished(int channel, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        {
            std::unique_lock lock(finishedMutex);
            if (finishedSignal.wait_for(lock, std::chrono::milliseconds(50),
                                        [channel] { return finishedChannel == channel; })) {
                return;
            }
        }
        if (Mix_Playing(channel) == 0 || std::chrono::steady_clock::now() >= deadline) {
            return;
        }
    }
}

} // namespace

void SdlWavePlayer::PlayResourceWave(int resourceId) {
    QFile resource(QStringLiteral(":/CUSTOM/%1").arg(resourceId));
    if (!resource.open(QIODevice::ReadOnly)) {
        return;
    }
    const QByteArray image = resource.readAll();
    if (image.isEmpty() || !OpenAudio()) {
        return;
    }
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(image.constData(), static_cast<int>(image.size())), 1);
    if (chunk == nullptr) {
        return;
    }
    Mix_ChannelFinished(ChannelFinished);
    {
        std::lock_guard lock(finishedMutex);
        finishedChannel = -1;
    }
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) {
        WaitUntilFinished(channel, std::chrono::steady_clock::now() + ChunkLength(*chunk) +
                                       std::chrono::seconds(2));
        Mix_HaltChannel(channel);
    }
    Mix_ChannelFinished(nullptr);
    Mix_FreeChunk(chunk);
}

} // namespace quorix
