// SPDX-License-Identifier: GPL-3.0-or-later
// The recording of the tune: finding it, reading its tags and checking it against the tune.
#include "media/recording.h"

#include <QCryptographicHash>
#include <QFile>

#include <FLAC/metadata.h>
#include <FLAC/stream_decoder.h>

#include <cstring>
#include <string_view>
#include <strings.h>
#include <system_error>

namespace quorix {
namespace {

bool IsRegularFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

// The value of the comment `name` (as "NAME=value", the name in any case); none when absent.
std::optional<std::string> Comment(const FLAC__StreamMetadata& tags, const char* name) {
    const auto& comments = tags.data.vorbis_comment;
    const std::size_t length = std::strlen(name);
    for (FLAC__uint32 i = 0; i < comments.num_comments; ++i) {
        const std::string_view entry(reinterpret_cast<const char*>(comments.comments[i].entry),
                                     comments.comments[i].length);
        if (entry.size() > length && entry[length] == '=' &&
            strncasecmp(entry.data(), name, length) == 0) {
            return std::string(entry.substr(length + 1));
        }
    }
    return std::nullopt;
}

// A whole number of frames, digits only: SDL_mixer reads anything else as a time or ignores it.
std::optional<long long> Frames(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->size() > 15 ||
        text->find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(*text);
}

// What a check of the whole file has seen so far.
struct Check {
    FLAC__uint64 frames = 0;
    bool damaged = false;
};

FLAC__StreamDecoderWriteStatus CountFrames(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                           const FLAC__int32* const[], void* check) {
    static_cast<Check*>(check)->frames += frame->header.blocksize;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
}

void NoteError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* check) {
    static_cast<Check*>(check)->damaged = true;
}

} // namespace

std::filesystem::path RecordingOf(const std::filesystem::path& tuneFile) {
    std::filesystem::path recording = tuneFile;
    return recording.replace_extension(".flac");
}

std::optional<std::string> FileSha256(const std::filesystem::path& file) {
    if (!IsRegularFile(file)) {
        return std::nullopt;
    }
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&in)) {
        return std::nullopt;
    }
    return hash.result().toHex().toStdString();
}

std::optional<RecordingFacts> ReadRecordingFacts(const std::filesystem::path& file) {
    if (!IsRegularFile(file)) {
        return std::nullopt;
    }
    FLAC__StreamMetadata info;
    if (!FLAC__metadata_get_streaminfo(file.c_str(), &info)) {
        return std::nullopt;
    }
    const auto& stream = info.data.stream_info;
    if (stream.sample_rate != kMixerRate || stream.channels != kMixerChannels ||
        stream.bits_per_sample != 16 || stream.total_samples == 0) {
        return std::nullopt;
    }
    FLAC__StreamMetadata* tags = nullptr;
    if (!FLAC__metadata_get_tags(file.c_str(), &tags)) {
        return std::nullopt;
    }
    RecordingFacts facts;
    facts.frames = static_cast<long long>(stream.total_samples);
    const auto hash = Comment(*tags, kTuneHashTag);
    const auto loopStart = Frames(Comment(*tags, "LOOPSTART"));
    const auto loopLength = Frames(Comment(*tags, "LOOPLENGTH"));
    FLAC__metadata_object_delete(tags);
    // The loop must run to the file's end: what lies past it would never be heard, and SDL_mixer
    // ignores a loop that reaches beyond the end and plays the file from its beginning again.
    if (!hash || hash->size() != 64 || !loopStart || !loopLength || *loopLength <= 0 ||
        *loopStart + *loopLength != facts.frames) {
        return std::nullopt;
    }
    facts.tuneHash = *hash;
    facts.loopStart = *loopStart;
    facts.loopLength = *loopLength;
    return facts;
}

bool RecordingIsIntact(const std::filesystem::path& file) {
    if (!IsRegularFile(file)) {
        return false;
    }
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    if (decoder == nullptr) {
        return false;
    }
    Check check;
    FLAC__stream_decoder_set_md5_checking(decoder, true);
    bool intact =
        FLAC__stream_decoder_init_file(decoder, file.c_str(), CountFrames, nullptr, NoteError,
                                       &check) == FLAC__STREAM_DECODER_INIT_STATUS_OK;
    intact = intact && FLAC__stream_decoder_process_until_end_of_stream(decoder);
    const FLAC__uint64 expected = FLAC__stream_decoder_get_total_samples(decoder);
    // A frame that fails its CRC is reported and decoded as silence, which the checksum of the
    // audio then no longer matches; a file cut short ends early, with fewer frames than its
    // header announces.
    intact = FLAC__stream_decoder_finish(decoder) && intact && !check.damaged &&
             check.frames == expected;
    FLAC__stream_decoder_delete(decoder);
    return intact;
}

bool IsRecordingOf(const std::filesystem::path& recording, const std::filesystem::path& tuneFile) {
    const auto facts = ReadRecordingFacts(recording);
    if (!facts) {
        return false;
    }
    const auto tuneHash = FileSha256(tuneFile);
    return tuneHash && *tuneHash == facts->tuneHash && RecordingIsIntact(recording);
}

} // namespace quorix
