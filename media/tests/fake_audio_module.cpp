// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the audio module that writes down what it is asked, for the LazyAudio tests.
#include "media/audiobackend.h"

#include <functional>
#include <string>
#include <utility>

#include <pthread.h>

namespace {

// The thread that loaded the module: the dynamic loader makes the module's objects there.
const pthread_t loadingThread = pthread_self();

// Kept in the module, as the real device keeps its state there: the test reads it through
// the functions exported below.
std::string calls;
std::function<void()> finishedHandler;

void Note(const std::string& call) {
    calls += calls.empty() ? call : ";" + call;
}

class RecordingWaves final : public quorix::WavePlayer {
public:
    void PlayResourceWave(int resourceId) override { Note("wave " + std::to_string(resourceId)); }
};

class RecordingMusic final : public quorix::MusicDevice {
public:
    void Open() override { Note("open"); }
    void Play() override { Note("play"); }
    void Pause() override { Note("pause"); }
    void SetFinishedHandler(std::function<void()> handler) override {
        Note("handler");
        finishedHandler = std::move(handler);
    }
};

class RecordingBackend final : public quorix::AudioBackend {
public:
    ~RecordingBackend() override { Note("destroyed"); }
    quorix::WavePlayer& Waves() override { return waves_; }
    quorix::MusicDevice& Music() override { return music_; }

private:
    RecordingWaves waves_;
    RecordingMusic music_;
};

} // namespace

#ifndef FAKE_AUDIO_WITHOUT_FACTORY
quorix::AudioBackend* QuorixCreateAudio(const char* musicFile) {
    Note(std::string("create ") + musicFile);
#ifdef FAKE_AUDIO_FACTORY_FAILS
    return nullptr;
#else
    return new RecordingBackend;
#endif
}
#endif

/// What the module has been asked since the last reset, one call after another, ';' between.
extern "C" __attribute__((visibility("default"))) const char* FakeAudioCalls() {
    return calls.c_str();
}

/// Forgets the calls written down so far.
extern "C" __attribute__((visibility("default"))) void FakeAudioReset() {
    calls.clear();
    finishedHandler = nullptr;
}

/// Reports the end of the music to the handler the device was given, as SDL's hook would.
extern "C" __attribute__((visibility("default"))) void FakeAudioFinish() {
    if (finishedHandler) {
        finishedHandler();
    }
}

/// The thread that loaded the module, as pthread_self() saw it there.
extern "C" __attribute__((visibility("default"))) unsigned long FakeAudioLoadingThread() {
    return static_cast<unsigned long>(loadingThread);
}
