// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the audio module on demand and holding the game's music commands until it is there.
#include "media/lazyaudio.h"

#include "media/audiobackend.h"
#include "base/paths.h"

#include <QLibrary>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <utility>

namespace quorix {

std::filesystem::path DefaultAudioModule() {
    return ModuleFolder() / "libquorix_audio.so";
}

LazyAudio::LazyAudio(std::filesystem::path musicFile, std::filesystem::path module)
    : musicFile_(std::move(musicFile)), module_(std::move(module)),
      context_(std::make_unique<QObject>()) {}

LazyAudio::~LazyAudio() {
    if (loader_.joinable()) {
        loader_.join();
    }
    // The backend goes first: the music device unhooks itself from SDL while its code is
    // still mapped. QLibrary's destructor leaves the module loaded.
    backend_.reset();
}

void LazyAudio::Load() {
    if (tried_) {
        return;
    }
    if (!loader_.joinable()) {
        library_ = std::make_unique<QLibrary>(QString::fromStdString(module_.string()));
        libraryLoaded_ = library_->load();
    }
    FinishLoad();
}

void LazyAudio::LoadWhenMusicPlays() {
    loadOnPlay_ = true;
    if (musicWanted_) {
        StartBackgroundLoad();
    }
}

// Linking SDL_mixer and its synthesizer is the slow part, and the dynamic loader may do it on
// any thread; making the backend binds the finished notice to the GUI thread, so that part
// waits for the queued call.
void LazyAudio::StartBackgroundLoad() {
    if (tried_ || loader_.joinable()) {
        return;
    }
    library_ = std::make_unique<QLibrary>(QString::fromStdString(module_.string()));
    loader_ = std::thread([this] {
        libraryLoaded_ = library_->load();
        QMetaObject::invokeMethod(
            context_.get(), [this] { FinishLoad(); }, Qt::QueuedConnection);
    });
}

// On the GUI thread, with the library loaded or failed: the backend and the waiting commands.
void LazyAudio::FinishLoad() {
    if (tried_) {
        return;
    }
    if (loader_.joinable()) {
        loader_.join();
    }
    tried_ = true;
    // A missing module is as silent as a missing sound device, so it is no reason to warn.
    if (!libraryLoaded_) {
        pending_.clear();
        return;
    }
    auto factory = reinterpret_cast<AudioFactory>(library_->resolve(kAudioFactoryName));
    if (factory != nullptr) {
        backend_.reset(factory(musicFile_.c_str()));
    }
    if (backend_ == nullptr) {
        pending_.clear();
        return;
    }
    auto commands = std::exchange(pending_, {});
    for (auto& command : commands) {
        command(backend_->Music());
    }
}

void LazyAudio::Send(std::function<void(MusicDevice&)> command) {
    if (backend_ != nullptr) {
        command(backend_->Music());
    } else if (!tried_) {
        pending_.push_back(std::move(command));
    }
}

void LazyAudio::LazyWaves::PlayResourceWave(int resourceId) {
    owner_.Load();
    if (owner_.backend_ != nullptr) {
        owner_.backend_->Waves().PlayResourceWave(resourceId);
    }
}

void LazyAudio::LazyMusic::Open() {
    owner_.musicWanted_ = false;
    owner_.Send([](MusicDevice& device) { device.Open(); });
}

void LazyAudio::LazyMusic::Play() {
    owner_.musicWanted_ = true;
    owner_.Send([](MusicDevice& device) { device.Play(); });
    if (owner_.loadOnPlay_) {
        owner_.StartBackgroundLoad();
    }
}

void LazyAudio::LazyMusic::Pause() {
    owner_.musicWanted_ = false;
    owner_.Send([](MusicDevice& device) { device.Pause(); });
}

void LazyAudio::LazyMusic::SetFinishedHandler(std::function<void()> handler) {
    owner_.Send([handler = std::move(handler)](MusicDevice& device) mutable {
        device.SetFinishedHandler(std::move(handler));
    });
}

} // namespace quorix
