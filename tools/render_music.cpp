// SPDX-License-Identifier: GPL-3.0-or-later
// Records the MIDI tune at build time, as the game's synthesizer played it live, into a FLAC
// file that loops seamlessly.
//
// Usage: quorix-render-music TUNE SOUNDFONT OUTPUT
//
// The tune is synthesised once, from a fresh synthesizer, for its length plus the release and
// reverb that its last notes leave (the tail). The file holds the first pass as that render,
// followed by the render's opening with the tail added onto it; its LOOPSTART and LOOPLENGTH
// tags make SDL_mixer go on from the end of the file to the end of that opening, so every pass
// after the first starts under the tail of the one before, as it would if a player played the
// tune again at once. The file also names the SHA-256 of the tune it was made from, so that the
// game can tell whether a MIDI file it finds is still the one recorded.
//
// The synthesizer is set up as SDL_mixer sets up its own for a MIDI file (the rate and steps of
// the game's mixer device, SDL_mixer's gain at full music volume, FluidSynth's reverb and chorus
// as they come), so the first pass is, sample for sample, what SDL_mixer plays from the tune.
// The same tune, SoundFont and libraries give the same file, byte for byte.
#include "media/recording.h"

#include <SDL_mixer.h>
#include <fluidsynth.h>

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The synthesizer's gain that SDL_mixer sets at full music volume, and the game never turns the
// music volume down: 1.2 up to SDL_mixer 2.6, 1.0 from 2.8 on (FluidSynth's own default is 0.2).
// The recording is the music of the SDL_mixer it is built with, as that one plays the tune.
#if SDL_MIXER_VERSION_ATLEAST(2, 8, 0)
constexpr float kGain = 1.0f;
#else
constexpr float kGain = 1.2f;
#endif
// The voices the game's synthesizer had: the shipped tune needs about 50 at its busiest.
constexpr int kPolyphony = 64;
// How long past the tune's end the tail is looked for. The shipped tune's falls to FluidSynth's
// dither within about 2 s.
constexpr double kLongestTailSeconds = 10;
// FluidSynth's dither: what a silent synthesizer still writes, at most one step either way.
constexpr int kDither = 1;

// ---- the tune's length, from its MIDI file

struct Reader {
    const std::string& bytes;
    std::size_t at = 0;

    bool Has(std::size_t count) const { return at + count <= bytes.size(); }
    unsigned Byte() { return static_cast<unsigned char>(bytes[at++]); }
    std::uint32_t Big(int count) {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            value = (value << 8) | Byte();
        }
        return value;
    }
    // A variable-length quantity: seven bits a byte, the high bit set on all but the last.
    std::optional<std::uint32_t> VarLength() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            if (!Has(1)) {
                return std::nullopt;
            }
            const unsigned byte = Byte();
            value = (value << 7) | (byte & 0x7F);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }
};

/// The tune's length in seconds: where the last of its tracks ends, through every tempo
/// change on the way. None when the file is not a standard MIDI file.
std::optional<double> TuneSeconds(const std::string& midi, std::string& error) {
    Reader r{midi};
    if (!r.Has(14) || midi.compare(0, 4, "MThd") != 0) {
        error = "not a standard MIDI file";
        return std::nullopt;
    }
    r.at = 4;
    const std::uint32_t headerLength = r.Big(4);
    r.Big(2); // format
    const std::uint32_t tracks = r.Big(2);
    const std::uint32_t division = r.Big(2);
    r.at = 8 + static_cast<std::size_t>(headerLength);
    // Tick times of the tempo changes (microseconds a quarter note) and of the latest end.
    std::map<std::uint64_t, std::uint32_t> tempos;
    std::uint64_t end = 0;
    for (std::uint32_t track = 0; track < tracks; ++track) {
        if (!r.Has(8) || midi.compare(r.at, 4, "MTrk") != 0) {
            error = "track " + std::to_string(track) + " is missing";
            return std::nullopt;
        }
        r.at += 4;
        const std::size_t length = r.Big(4);
        const std::size_t trackEnd = r.at + length;
        if (trackEnd > midi.size()) {
            error = "track " + std::to_string(track) + " runs past the end of the file";
            return std::nullopt;
        }
        std::uint64_t tick = 0;
        unsigned status = 0;
        while (r.at < trackEnd) {
            const auto delta = r.VarLength();
            if (!delta || !r.Has(1)) {
                error = "a broken event in track " + std::to_string(track);
                return std::nullopt;
            }
            tick += *delta;
            unsigned byte = r.Byte();
            if (byte == 0xFF) { // meta event: type, length, data
                if (!r.Has(1)) {
                    break;
                }
                const unsigned type = r.Byte();
                const auto size = r.VarLength();
                if (!size || !r.Has(*size)) {
                    error = "a broken meta event in track " + std::to_string(track);
                    return std::nullopt;
                }
                if (type == 0x51 && *size == 3) {
                    tempos[tick] = r.Big(3);
                } else {
                    r.at += *size;
                }
                if (type == 0x2F) {
                    break; // end of track
                }
                continue;
            }
            if (byte == 0xF0 || byte == 0xF7) { // system exclusive: length, data
                const auto size = r.VarLength();
                if (!size || !r.Has(*size)) {
                    error = "a broken system-exclusive event in track " + std::to_string(track);
                    return std::nullopt;
                }
                r.at += *size;
                continue;
            }
            if (byte & 0x80) {
                status = byte;
            } else {
                --r.at; // running status: this byte is the first data byte
            }
            if (status < 0x80 || status >= 0xF0) {
                error = "a data byte without a status in track " + std::to_string(track);
                return std::nullopt;
            }
            const unsigned kind = status & 0xF0;
            const std::size_t dataBytes = kind == 0xC0 || kind == 0xD0 ? 1 : 2;
            if (!r.Has(dataBytes)) {
                error = "track " + std::to_string(track) + " ends inside an event";
                return std::nullopt;
            }
            r.at += dataBytes;
        }
        end = std::max(end, tick);
        r.at = trackEnd;
    }
    if (tracks == 0 || end == 0) {
        error = "the file holds no music";
        return std::nullopt;
    }
    if (division & 0x8000) {
        // Time code: frames a second (stored negative) times ticks a frame.
        const int framesPerSecond = -static_cast<std::int8_t>(division >> 8);
        const int ticksPerFrame = static_cast<int>(division & 0xFF);
        if (framesPerSecond <= 0 || ticksPerFrame == 0) {
            error = "a time division of zero";
            return std::nullopt;
        }
        return static_cast<double>(end) / (framesPerSecond * ticksPerFrame);
    }
    if (division == 0) {
        error = "a time division of zero";
        return std::nullopt;
    }
    double seconds = 0;
    std::uint64_t tick = 0;
    std::uint32_t tempo = 500000; // the standard's 120 beats a minute until the first change
    for (const auto& [changeTick, changeTempo] : tempos) {
        if (changeTick >= end) {
            break;
        }
        seconds += static_cast<double>(changeTick - tick) * tempo / 1e6 / division;
        tick = changeTick;
        tempo = changeTempo;
    }
    return seconds + static_cast<double>(end - tick) * tempo / 1e6 / division;
}

// ---- the synthesizer

struct Render {
    std::vector<std::int16_t> pcm; // interleaved stereo
    int busiestVoices = 0;
};

/// `frames` frames of the tune from a fresh synthesizer, rendered in the mixer's steps.
std::optional<Render> Synthesise(const std::string& midi, const fs::path& soundFont,
                                 long long frames, std::string& error) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", quorix::kMixerRate);
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    // FluidSynth's defaults, named because the sound depends on them: the player's clock is the
    // samples rendered (so the render runs faster than real time and keeps the same timing),
    // and reverb and chorus are on.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    fluid_player_t* player = nullptr;
    std::optional<Render> out;
    if (synth == nullptr) {
        error = "FluidSynth makes no synthesizer";
    } else if (fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
        error = "cannot load the SoundFont " + soundFont.string();
    } else if ((player = new_fluid_player(synth)) == nullptr ||
               fluid_player_add_mem(player, midi.data(), midi.size()) != FLUID_OK) {
        error = "FluidSynth cannot read the tune";
    } else {
        fluid_synth_set_gain(synth, kGain);
        fluid_player_play(player);
        out.emplace();
        out->pcm.resize(static_cast<std::size_t>(frames) * quorix::kMixerChannels);
        std::vector<std::int16_t> block(quorix::kMixerFrames * quorix::kMixerChannels);
        for (long long done = 0; done < frames; done += quorix::kMixerFrames) {
            fluid_synth_write_s16(synth, quorix::kMixerFrames, block.data(), 0, 2, block.data(), 1,
                                  2);
            const long long take = std::min<long long>(quorix::kMixerFrames, frames - done);
            std::copy_n(block.begin(), take * quorix::kMixerChannels,
                        out->pcm.begin() + done * quorix::kMixerChannels);
            out->busiestVoices =
                std::max(out->busiestVoices, fluid_synth_get_active_voice_count(synth));
        }
    }
    if (player != nullptr) {
        delete_fluid_player(player);
    }
    if (synth != nullptr) {
        delete_fluid_synth(synth);
    }
    delete_fluid_settings(settings);
    return out;
}

/// Frames after `tuneFrames` until the render falls to dither for good.
long long TailFrames(const std::vector<std::int16_t>& pcm, long long tuneFrames) {
    long long last = tuneFrames - 1;
    for (std::size_t i = static_cast<std::size_t>(tuneFrames) * quorix::kMixerChannels;
         i < pcm.size(); ++i) {
        if (std::abs(pcm[i]) > kDither) {
            last = static_cast<long long>(i / quorix::kMixerChannels);
        }
    }
    return last + 1 - tuneFrames;
}

// ---- the file

void AddComment(FLAC__StreamMetadata* tags, const char* name, const std::string& value) {
    FLAC__StreamMetadata_VorbisComment_Entry entry;
    FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, name, value.c_str());
    FLAC__metadata_object_vorbiscomment_append_comment(tags, entry, /*copy=*/false);
}

/// Encodes `pcm` losslessly into `path`, with the loop and the tune's hash in its tags.
bool WriteFlac(const fs::path& path, const std::vector<std::int16_t>& pcm, long long loopStart,
               long long loopLength, const std::string& tuneHash) {
    const long long frames = static_cast<long long>(pcm.size() / quorix::kMixerChannels);
    FLAC__StreamMetadata* tags = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
    AddComment(tags, "TITLE", "Quorix");
    AddComment(tags, "LOOPSTART", std::to_string(loopStart));
    AddComment(tags, "LOOPLENGTH", std::to_string(loopLength));
    AddComment(tags, quorix::kTuneHashTag, tuneHash);
    // A seek point at the loop's start, where every pass after the first goes back to, and one
    // every ten seconds.
    FLAC__StreamMetadata* seekTable = FLAC__metadata_object_new(FLAC__METADATA_TYPE_SEEKTABLE);
    FLAC__metadata_object_seektable_template_append_point(seekTable,
                                                          static_cast<FLAC__uint64>(loopStart));
    FLAC__metadata_object_seektable_template_append_spaced_points_by_samples(
        seekTable, 10 * quorix::kMixerRate, static_cast<FLAC__uint64>(frames));
    FLAC__metadata_object_seektable_template_sort(seekTable, /*compact=*/true);
    FLAC__StreamMetadata* metadata[] = {tags, seekTable};

    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    bool ok = encoder != nullptr;
    ok = ok && FLAC__stream_encoder_set_channels(encoder, quorix::kMixerChannels);
    ok = ok && FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    ok = ok && FLAC__stream_encoder_set_sample_rate(encoder, quorix::kMixerRate);
    ok = ok && FLAC__stream_encoder_set_compression_level(encoder, 8);
    ok = ok && FLAC__stream_encoder_set_total_samples_estimate(encoder,
                                                               static_cast<FLAC__uint64>(frames));
    ok = ok && FLAC__stream_encoder_set_metadata(encoder, metadata, 2);
    ok = ok && FLAC__stream_encoder_init_file(encoder, path.c_str(), nullptr, nullptr) ==
                   FLAC__STREAM_ENCODER_INIT_STATUS_OK;
    std::vector<FLAC__int32> samples(pcm.begin(), pcm.end());
    constexpr long long kChunk = 1 << 16;
    for (long long at = 0; ok && at < frames; at += kChunk) {
        const auto count = static_cast<unsigned>(std::min(kChunk, frames - at));
        ok = FLAC__stream_encoder_process_interleaved(
            encoder, samples.data() + at * quorix::kMixerChannels, count);
    }
    if (encoder != nullptr) {
        ok = FLAC__stream_encoder_finish(encoder) && ok;
        FLAC__stream_encoder_delete(encoder);
    }
    FLAC__metadata_object_delete(tags);
    FLAC__metadata_object_delete(seekTable);
    return ok;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "quorix-render-music: %s\n", message.c_str());
    return 1;
}

} // namespace

/// Records TUNE with SOUNDFONT into OUTPUT (replaced only once the new file is complete).
int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fputs("usage: quorix-render-music TUNE SOUNDFONT OUTPUT\n", stderr);
        return 2;
    }
    const fs::path tuneFile = argv[1];
    const fs::path soundFont = argv[2];
    const fs::path output = argv[3];
    std::ifstream in(tuneFile, std::ios::binary);
    const std::string midi((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto tuneHash = quorix::FileSha256(tuneFile);
    if (!in || !tuneHash) {
        return Fail("cannot read " + tuneFile.string());
    }
    std::string error;
    const auto seconds = TuneSeconds(midi, error);
    if (!seconds) {
        return Fail(tuneFile.string() + ": " + error);
    }
    const auto tuneFrames = std::llround(*seconds * quorix::kMixerRate);
    const auto render =
        Synthesise(midi, soundFont,
                   tuneFrames + std::llround(kLongestTailSeconds * quorix::kMixerRate), error);
    if (!render) {
        return Fail(error);
    }
    if (render->busiestVoices >= kPolyphony) {
        // The synthesizer had to cut notes short to start others, and the recording would keep
        // that for good: such a tune needs a larger kPolyphony.
        return Fail(tuneFile.string() + " needs more voices at once than the synthesizer's " +
                    std::to_string(kPolyphony));
    }
    // A tail longer than the tune would reach into the pass after next; none is that long.
    const long long tail = std::min(TailFrames(render->pcm, tuneFrames), tuneFrames);

    // The first pass, then the opening again with the tail added onto it.
    const auto channels = quorix::kMixerChannels;
    std::vector<std::int16_t> file(render->pcm.begin(),
                                   render->pcm.begin() + (tuneFrames + tail) * channels);
    for (long long i = 0; i < tail * channels; ++i) {
        const int sum = render->pcm[i] + render->pcm[tuneFrames * channels + i];
        file[tuneFrames * channels + i] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }

    fs::path partial = output;
    partial += ".partial";
    if (!WriteFlac(partial, file, tail, tuneFrames, *tuneHash)) {
        std::error_code ignored;
        fs::remove(partial, ignored);
        return Fail("cannot write " + partial.string());
    }
    std::error_code renamed;
    fs::rename(partial, output, renamed);
    if (renamed) {
        return Fail("cannot replace " + output.string() + ": " + renamed.message());
    }
    std::error_code ignored;
    std::printf("%s: the tune's %.4f s (%lld frames) and a tail of %.2f s, at most %d of %d "
                "voices, %lld bytes\n",
                output.filename().c_str(), *seconds, static_cast<long long>(tuneFrames),
                static_cast<double>(tail) / quorix::kMixerRate, render->busiestVoices, kPolyphony,
                static_cast<long long>(fs::file_size(output, ignored)));
    return 0;
}
