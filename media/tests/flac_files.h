// SPDX-License-Identifier: GPL-3.0-or-later
// Recordings as the tests see them: the frames a FLAC file holds, decoded here with libFLAC
// (not through the game's player), and a tag of a copy set anew or taken out.
#pragma once

#include <FLAC/metadata.h>
#include <FLAC/stream_decoder.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quorix::test {

/// Every frame of a 16-bit stereo FLAC file, interleaved; empty when it does not decode.
inline std::vector<std::int16_t> DecodeFlac(const std::filesystem::path& file) {
    struct Sink {
        std::vector<std::int16_t> pcm;
        bool failed = false;
    } sink;
    auto write = [](const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                    const FLAC__int32* const buffer[], void* data) {
        auto& out = static_cast<Sink*>(data)->pcm;
        if (frame->header.channels != 2 || frame->header.bits_per_sample != 16) {
            static_cast<Sink*>(data)->failed = true;
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        }
        for (unsigned i = 0; i < frame->header.blocksize; ++i) {
            out.push_back(static_cast<std::int16_t>(buffer[0][i]));
            out.push_back(static_cast<std::int16_t>(buffer[1][i]));
        }
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    };
    auto error = [](const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* data) {
        static_cast<Sink*>(data)->failed = true;
    };
    FLAC__StreamDecoder* decoder = FLAC__stream_decoder_new();
    const bool ok = FLAC__stream_decoder_init_file(decoder, file.c_str(), write, nullptr, error,
                                                   &sink) == FLAC__STREAM_DECODER_INIT_STATUS_OK &&
                    FLAC__stream_decoder_process_until_end_of_stream(decoder);
    FLAC__stream_decoder_finish(decoder);
    FLAC__stream_decoder_delete(decoder);
    if (!ok || sink.failed) {
        return {};
    }
    return sink.pcm;
}

/// Sets the Vorbis comment `name` of the FLAC file to `value` in place, or takes it out when
/// there is no value. Returns whether the file was rewritten.
inline bool SetComment(const std::filesystem::path& file, const char* name,
                       const std::optional<std::string>& value) {
    FLAC__Metadata_Chain* chain = FLAC__metadata_chain_new();
    bool ok = FLAC__metadata_chain_read(chain, file.c_str());
    FLAC__Metadata_Iterator* it = FLAC__metadata_iterator_new();
    bool found = false;
    if (ok) {
        FLAC__metadata_iterator_init(it, chain);
        do {
            FLAC__StreamMetadata* block = FLAC__metadata_iterator_get_block(it);
            if (block->type != FLAC__METADATA_TYPE_VORBIS_COMMENT) {
                continue;
            }
            found = true;
            FLAC__metadata_object_vorbiscomment_remove_entries_matching(block, name);
            if (value) {
                FLAC__StreamMetadata_VorbisComment_Entry entry;
                ok = FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(
                         &entry, name, value->c_str()) &&
                     FLAC__metadata_object_vorbiscomment_append_comment(block, entry, false);
            }
        } while (FLAC__metadata_iterator_next(it));
    }
    ok = ok && found && FLAC__metadata_chain_write(chain, true, false);
    FLAC__metadata_iterator_delete(it);
    FLAC__metadata_chain_delete(chain);
    return ok;
}

} // namespace quorix::test
