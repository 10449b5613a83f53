// SPDX-License-Identifier: GPL-3.0-or-later
// The recording of the tune: the FLAC file the build makes from the MIDI file, where it lies,
// what it carries and how the game tells that it is still the tune's own and undamaged.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quorix {

/// The format the mixer device is opened with and the recording is made in, so that the
/// recording plays without any conversion.
inline constexpr int kMixerRate = 44100;
inline constexpr int kMixerChannels = 2;
/// Frames per device buffer. SDL_mixer asks its synthesizer for one buffer at a time and where
/// a note starts depends on those steps, so the recording is made in steps of the same size.
inline constexpr int kMixerFrames = 1024;

/// The Vorbis comment that names the MIDI file a recording was made from, by its SHA-256.
inline constexpr const char* kTuneHashTag = "QUORIX_TUNE_SHA256";

/// The recording of `tuneFile`: beside it, with its name and the extension ".flac".
std::filesystem::path RecordingOf(const std::filesystem::path& tuneFile);

/// The SHA-256 of a regular file as 64 lower-case hex digits; none when the path holds no
/// regular file (a pipe, a folder, nothing) or it cannot be read.
std::optional<std::string> FileSha256(const std::filesystem::path& file);

/// What a recording says about itself in its header and tags.
struct RecordingFacts {
    std::string tuneHash;     // kTuneHashTag: the SHA-256 of the MIDI file it was made from
    long long frames = 0;     // frames in the file
    long long loopStart = 0;  // LOOPSTART: where each pass after the first begins
    long long loopLength = 0; // LOOPLENGTH: the tune's length, frames per pass
};

/// The facts of the recording `file`; none when it is no regular FLAC file, is not in the
/// mixer's format, lacks a tag, or its loop does not end where the file does.
std::optional<RecordingFacts> ReadRecordingFacts(const std::filesystem::path& file);

/// Whether every frame of `file` decodes and the audio matches the checksum that the encoder
/// stored in its header. Decodes the whole file: about 0.1 s of CPU for the shipped tune, once
/// a run, on the music's loading thread.
bool RecordingIsIntact(const std::filesystem::path& file);

/// Whether `recording` is an intact recording of `tuneFile` as it is now: its tags name the
/// tune's SHA-256 and every frame is sound.
bool IsRecordingOf(const std::filesystem::path& recording, const std::filesystem::path& tuneFile);

} // namespace quorix
