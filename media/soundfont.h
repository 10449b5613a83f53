// SPDX-License-Identifier: GPL-3.0-or-later
// Loading only the part of the General MIDI SoundFont that a music file plays.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

struct _fluid_sfloader_t;
struct _fluid_hashtable_t;

namespace quorix {

/// The programs of bank 0 that `midiFile` selects, with program 0, where every channel starts.
/// None when a subset of the SoundFont could sound different: the file changes banks, plays
/// the drum channel, or cannot be read as a standard MIDI file.
std::optional<std::set<int>> ProgramsOfMusic(const std::filesystem::path& midiFile);

/// The SoundFont preset data (the payload of its "pdta" list) cut to the presets of bank 0 with
/// one of `programs`, the standard drum kit (bank 128, program 0, where the drum channel
/// starts) and the instruments they use; the samples stay as they are. None when the data is
/// not well formed or has none of these presets.
std::optional<std::string> KeepPrograms(const std::string& presetData,
                                        const std::set<int>& programs);

/// Sets the music file whose programs the SoundFont loader keeps, for the loads of the calling
/// thread, until the object is destroyed. Outside its scope the loader reads whole SoundFonts.
class ScopedMusicForSoundFont {
public:
    explicit ScopedMusicForSoundFont(const std::filesystem::path& midiFile);
    ~ScopedMusicForSoundFont();
    ScopedMusicForSoundFont(const ScopedMusicForSoundFont&) = delete;
    ScopedMusicForSoundFont& operator=(const ScopedMusicForSoundFont&) = delete;

private:
    std::optional<std::filesystem::path> previous_;
};

/// FluidSynth's own SoundFont loader, reading files through a view that holds only the presets
/// the scoped music plays (see ScopedMusicForSoundFont): the synthesizer then keeps a few
/// instruments in memory instead of all 200. For fluid_synth_add_sfloader, which takes it over.
_fluid_sfloader_t* NewMusicSoundFontLoader(_fluid_hashtable_t* settings);

} // namespace quorix
