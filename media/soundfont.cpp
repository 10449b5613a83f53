// SPDX-License-Identifier: GPL-3.0-or-later
// A SoundFont file seen without the presets the music does not play.
#include "media/soundfont.h"

#include <fluidsynth.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace quorix {
namespace {

// Names the music whose programs decide what a SoundFont is cut to. OpenView reads it once, when a
// file is opened, so a scope must be alive on the thread that opens the SoundFont; a scope on
// another thread has no effect, and a view that is already open no longer depends on it.
thread_local std::optional<std::filesystem::path> scopedMusic;

// Little-endian, as RIFF stores numbers: the bytes 2C 01 00 00 give 300. Going through unsigned
// char keeps bytes above 7F from being sign-extended, and reading bytewise needs no alignment. The
// caller must have four bytes at p.
std::uint32_t Read32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}
std::uint16_t Read16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(u[0] | (u[1] << 8));
}
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
}
void Set16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

// ---- the MIDI file

std::uint32_t ReadBig32(const char* p) {
    // MIDI files store their lengths with the high byte first, unlike the SoundFont: 00 00 01 2C
    // is 300 here.
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return (static_cast<std::uint32_t>(u[0]) << 24) | (u[1] << 16) | (u[2] << 8) | u[3];
}

// Reads seven bits per byte, high group first, until a byte without the top bit: 81 48 gives 1 *
// 128 + 72 = 200. It moves i past what it read, takes at most four bytes, and stops at the end of
// t, where it returns what it has so far, or 0 if nothing was left.
std::uint32_t ReadVarLength(const std::string& t, std::size_t& i) {
    std::uint32_t value = 0;
    for (int n = 0; n < 4 && i < t.size(); ++n) {
        const auto byte = static_cast<unsigned char>(t[i++]);
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            break;
        }
    }
    return value;
}

// ---- the SoundFont's preset data

// Record sizes of the nine sub-chunks of "pdta", in the order the format lays them out.
struct Part {
    const char* id;
    std::size_t record;
};
// KeepPrograms uses this table both to check the input and to write the output, so its order is
// the order of the sub-chunks in the cut data.
constexpr Part kParts[] = {{"phdr", 38}, {"pbag", 4},  {"pmod", 10}, {"pgen", 4}, {"inst", 22},
                           {"ibag", 4},  {"imod", 10}, {"igen", 4},  {"shdr", 46}};
constexpr std::uint16_t kGenInstrument = 41;

// Copies the zones [firstBag, endBag) of one preset or instrument, with their generators and
// modulators, to the new lists; the zone indices are renumbered as they go.
void CopyZones(const std::string& bags, const std::string& gens, const std::string& mods,
               std::size_t firstBag, std::size_t endBag, std::string& newBags, std::string& newGens,
               std::string& newMods) {
    // A zone has no length of its own: its generators and modulators end where those of the next
    // bag record begin. The record at endBag is therefore read too, and the callers make sure that
    // endBag is at most the index of the terminal record.
    for (std::size_t bag = firstBag; bag < endBag; ++bag) {
        const char* b = bags.data() + bag * 4;
        const std::size_t gen0 = Read16(b);
        const std::size_t gen1 = Read16(b + 4);
        const std::size_t mod0 = Read16(b + 2);
        const std::size_t mod1 = Read16(b + 6);
        char record[4];
        // The new start indices must be taken before the lists grow below: with 5 generators
        // already copied, this zone starts at generator 5.
        Set16(record, static_cast<std::uint16_t>(newGens.size() / 4));
        Set16(record + 2, static_cast<std::uint16_t>(newMods.size() / 10));
        newBags.append(record, 4);
        newGens.append(gens, gen0 * 4, (gen1 - gen0) * 4);
        newMods.append(mods, mod0 * 10, (mod1 - mod0) * 10);
    }
}

// The bytes fluidsynth reads: the file's own up to the preset data, then the cut preset data.
struct View {
    // Owned by the view from OpenView on and closed in CloseCallback. Its own file position means
    // nothing between calls, since each read seeks first.
    std::FILE* file = nullptr;
    // Empty when the view is the whole file; otherwise it covers the first 12 bytes of the file,
    // which are then not read from it.
    std::string head;      // the first bytes, with the RIFF size of the cut file
    long long fileEnd = 0; // the file's bytes are read up to here
    std::string tail;      // then these
    // The offset in the joined bytes of head, file and tail, as fluidsynth sees it.
    long long position = 0;

    long long Size() const { return fileEnd + static_cast<long long>(tail.size()); }
};

// Builds the cut view of `path` for the scoped music; without a scope, or for a file that is
// not a SoundFont whose preset data comes last, the view is the whole file.
View* OpenView(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    auto* view = new View;
    view->file = file;
    std::fseek(file, 0, SEEK_END);
    view->fileEnd = std::ftell(file);
    std::optional<std::set<int>> programs;
    if (scopedMusic) {
        programs = ProgramsOfMusic(*scopedMusic);
    }
    char riff[12];
    std::fseek(file, 0, SEEK_SET);
    // No programs means that there is no scope or that ProgramsOfMusic could not narrow the music
    // down. The view returned here has an empty head and tail and so passes the file through
    // unchanged, as do the later early returns.
    if (!programs || std::fread(riff, 1, 12, file) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "sfbk", 4) != 0) {
        return view;
    }
    long long at = 12;
    while (at + 12 <= view->fileEnd) {
        char chunk[12];
        std::fseek(file, static_cast<long>(at), SEEK_SET);
        if (std::fread(chunk, 1, 12, file) != 12) {
            return view;
        }
        const long long size = Read32(chunk + 4);
        // RIFF pads a chunk of odd size with one byte that its size does not count: a chunk at 12
        // with size 5 ends at 12 + 8 + 5 + 1 = 26.
        const long long end = at + 8 + size + (size & 1);
        if (std::memcmp(chunk, "LIST", 4) == 0 && std::memcmp(chunk + 8, "pdta", 4) == 0) {
            if (end < view->fileEnd || size < 4) {
                return view; // something follows the preset data: leave the file alone
            }
            // The size counts the four bytes "pdta", which were read with the chunk header. The
            // file now stands right behind them, so the next read needs no seek.
            std::string data(static_cast<std::size_t>(size - 4), '\0');
            if (std::fread(data.data(), 1, data.size(), file) != data.size()) {
                return view;
            }
            // The view is changed only after this has succeeded, so a failure up to here still
            // leaves a complete view of the whole file.
            auto kept = KeepPrograms(data, *programs);
            if (!kept) {
                return view;
            }
            view->tail = "LIST";
            Put32(view->tail, static_cast<std::uint32_t>(kept->size() + 4));
            view->tail += "pdta";
            view->tail += *kept;
            // The file's bytes now end where the old preset data began, and the tail takes over at
            // that offset. This has to come before Size() is used for the RIFF size below.
            view->fileEnd = at;
            view->head.assign(riff, 12);
            std::string size32;
            // The RIFF size leaves out its own 8-byte header. It must match the shortened view,
            // not the file on disk.
            Put32(size32, static_cast<std::uint32_t>(view->Size() - 8));
            view->head.replace(4, 4, size32);
            return view;
        }
        at = end;
    }
    return view;
}

void* OpenCallback(const char* path) {
    return OpenView(path);
}

// Delivers exactly count bytes or fails; a request that reaches past the end is refused before
// anything is copied.
int ReadCallback(void* buffer, fluid_long_long_t count, void* handle) {
    auto* view = static_cast<View*>(handle);
    auto* out = static_cast<char*>(buffer);
    if (count < 0 || view->position + count > view->Size()) {
        return FLUID_FAILED;
    }
    // One request may span the regions, so each pass copies from one of them and moves on. With
    // fileEnd at 1000, a read of 50 bytes at 980 takes 20 from the file and then 30 from the start
    // of the tail.
    while (count > 0) {
        long long got = 0;
        const auto headSize = static_cast<long long>(view->head.size());
        if (view->position < headSize) {
            got = std::min<long long>(count, headSize - view->position);
            std::memcpy(out, view->head.data() + view->position, static_cast<std::size_t>(got));
        } else if (view->position < view->fileEnd) {
            got = std::min<long long>(count, view->fileEnd - view->position);
            if (std::fseek(view->file, static_cast<long>(view->position), SEEK_SET) != 0 ||
                std::fread(out, 1, static_cast<std::size_t>(got), view->file) !=
                    static_cast<std::size_t>(got)) {
                return FLUID_FAILED;
            }
        } else {
            got = count;
            std::memcpy(out, view->tail.data() + (view->position - view->fileEnd),
                        static_cast<std::size_t>(got));
        }
        out += got;
        count -= got;
        view->position += got;
    }
    return FLUID_OK;
}

// Only moves the view's position. The end itself is a valid target, so that seeking there and
// asking for the position yields the size of the cut file.
int SeekCallback(void* handle, fluid_long_long_t offset, int origin) {
    auto* view = static_cast<View*>(handle);
    long long target = offset;
    if (origin == SEEK_CUR) {
        target += view->position;
    } else if (origin == SEEK_END) {
        target += view->Size();
    }
    if (target < 0 || target > view->Size()) {
        return FLUID_FAILED;
    }
    view->position = target;
    return FLUID_OK;
}

fluid_long_long_t TellCallback(void* handle) {
    return static_cast<View*>(handle)->position;
}

// Ends the life of the view that OpenView allocated; the handle must not be used afterwards.
int CloseCallback(void* handle) {
    auto* view = static_cast<View*>(handle);
    std::fclose(view->file);
    delete view;
    return FLUID_OK;
}

} // namespace

// Walks every event of every track and collects the program numbers it may play. It returns none
// whenever the set would be uncertain, such as for a malformed file, a bank select or a note on
// the drum channel, and OpenView then leaves the SoundFont whole.
std::optional<std::set<int>> ProgramsOfMusic(const std::filesystem::path& midiFile) {
    std::ifstream in(midiFile, std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 14 || d.compare(0, 4, "MThd") != 0) {
        return std::nullopt;
    }
    // A channel plays program 0 until a program change arrives, so 0 is kept even if no event
    // names it.
    std::set<int> programs{0};
    // The header's stated length is used instead of a fixed 6, so a longer header is skipped
    // correctly.
    std::size_t at = 8 + static_cast<std::size_t>(ReadBig32(d.data() + 4));
    if (at > d.size()) {
        return std::nullopt;
    }
    int tracks = 0;
    while (at + 8 <= d.size()) {
        ++tracks;
        const std::size_t size = ReadBig32(d.data() + at + 4);
        if (d.compare(at, 4, "MTrk") != 0 || at + 8 + size > d.size()) {
            return std::nullopt;
        }
        const std::string t = d.substr(at + 8, size);
        at += 8 + size;
        std::size_t i = 0;
        // Running status: an event may leave out its status byte and reuse the last one. It starts
        // at 0 for each track, so a data byte before any status is rejected below.
        unsigned char status = 0;
        while (i < t.size()) {
            ReadVarLength(t, i); // delta time
            if (i >= t.size()) {
                break;
            }
            auto byte = static_cast<unsigned char>(t[i]);
            if (byte == 0xFF) { // meta event: type, length, data
                i += 2;
                // The right side is evaluated first, so i is already past the length bytes when
                // the data length is added. An i beyond the end simply ends the loop.
                i += ReadVarLength(t, i);
                continue;
            }
            if (byte == 0xF0 || byte == 0xF7) { // system exclusive
                ++i;
                i += ReadVarLength(t, i);
                continue;
            }
            // A byte without the top bit is already the first data byte, so i stays on it and
            // status keeps its value.
            if (byte & 0x80) {
                status = byte;
                ++i;
            }
            if (status < 0x80 || status >= 0xF0) {
                return std::nullopt;
            }
            const int kind = status & 0xF0;
            const int channel = status & 0x0F;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two. A wrong length would make the walk read data as delta times.
            const std::size_t length = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (i + length > t.size()) {
                return std::nullopt;
            }
            const auto first = static_cast<unsigned char>(t[i]);
            if (channel == 9 && kind == 0x90) {
                return std::nullopt; // drums: a kit of many instruments
            }
            if (kind == 0xB0 && (first == 0 || first == 32)) {
                return std::nullopt; // bank select
            }
            if (kind == 0xC0) {
                programs.insert(first & 0x7F);
            }
            i += length;
        }
    }
    if (tracks == 0) {
        return std::nullopt;
    }
    return programs;
}

// Rebuilds the preset data with the matching presets and the instruments they use, renumbering
// each index that shifts. Presets are copied first because they determine which instruments are
// needed. It returns none if a sub-chunk is missing or misshapen, an index it checks is out of
// range, or no preset matches.
std::optional<std::string> KeepPrograms(const std::string& presetData,
                                        const std::set<int>& programs) {
    std::map<std::string, std::string> parts;
    for (std::size_t at = 0; at + 8 <= presetData.size();) {
        const std::string id = presetData.substr(at, 4);
        const std::size_t size = Read32(presetData.data() + at + 4);
        if (at + 8 + size > presetData.size()) {
            return std::nullopt;
        }
        parts[id] = presetData.substr(at + 8, size);
        at += 8 + size + (size & 1);
    }
    for (const Part& part : kParts) {
        const auto found = parts.find(part.id);
        // Requiring at least one record in each part keeps the "- 1" counts below from wrapping
        // around.
        if (found == parts.end() || found->second.size() % part.record != 0 ||
            found->second.size() < part.record) {
            return std::nullopt;
        }
    }
    // All nine keys exist by now, so the lookups with [] below insert nothing, and these
    // references stay valid.
    const std::string& phdr = parts["phdr"];
    const std::string& inst = parts["inst"];
    const std::size_t presets = phdr.size() / 38 - 1; // the last record only ends the list
    const std::size_t instruments = inst.size() / 22 - 1;
    if (presets == 0 || instruments == 0) {
        return std::nullopt;
    }
    const std::size_t pbags = parts["pbag"].size() / 4 - 1;
    const std::size_t ibags = parts["ibag"].size() / 4 - 1;

    std::string newPhdr, newPbag, newPmod, newPgen, newInst, newIbag, newImod, newIgen;
    std::map<std::uint16_t, std::uint16_t> renumbered; // instrument: old index -> new
    std::vector<std::uint16_t> keptInstruments;
    for (std::size_t p = 0; p < presets; ++p) {
        const char* record = phdr.data() + p * 38;
        const std::size_t bag0 = Read16(record + 24);
        // The preset's zones end where those of the next record begin. For the last preset that is
        // the terminal record, which is why the loop stops before it.
        const std::size_t bag1 = Read16(record + 38 + 24);
        const std::uint16_t program = Read16(record + 20);
        const std::uint16_t bank = Read16(record + 22);
        // The drum channel starts on the standard kit: kept, so that it finds its preset.
        const bool standardKit = bank == 128 && program == 0;
        if (!standardKit && (bank != 0 || programs.count(program) == 0)) {
            continue;
        }
        if (bag0 > bag1 || bag1 > pbags) {
            return std::nullopt;
        }
        std::string header(record, 38);
        Set16(header.data() + 24, static_cast<std::uint16_t>(newPbag.size() / 4));
        newPhdr += header;
        const std::size_t firstGen = newPgen.size();
        CopyZones(parts["pbag"], parts["pgen"], parts["pmod"], bag0, bag1, newPbag, newPgen,
                  newPmod);
        // Starts at this preset's own generators: those of earlier presets already hold new
        // instrument numbers and must not be mapped twice.
        for (std::size_t g = firstGen; g < newPgen.size(); g += 4) {
            if (Read16(newPgen.data() + g) != kGenInstrument) {
                continue;
            }
            const std::uint16_t old = Read16(newPgen.data() + g + 2);
            if (old >= instruments) {
                return std::nullopt;
            }
            // Instruments are numbered in the order they are first met, and a repeated one keeps
            // its number: presets using 7, 3 and 7 get 0, 1 and 0, with keptInstruments holding 7,
            // 3.
            auto [it, added] =
                renumbered.emplace(old, static_cast<std::uint16_t>(keptInstruments.size()));
            if (added) {
                keptInstruments.push_back(old);
            }
            Set16(newPgen.data() + g + 2, it->second);
        }
    }
    if (newPhdr.empty()) {
        return std::nullopt;
    }
    // Writing them in this order is what makes the numbers handed out above correct.
    for (std::uint16_t old : keptInstruments) {
        const char* record = inst.data() + old * 22;
        const std::size_t bag0 = Read16(record + 20);
        const std::size_t bag1 = Read16(record + 22 + 20);
        if (bag0 > bag1 || bag1 > ibags) {
            return std::nullopt;
        }
        std::string header(record, 22);
        Set16(header.data() + 20, static_cast<std::uint16_t>(newIbag.size() / 4));
        newInst += header;
        CopyZones(parts["ibag"], parts["igen"], parts["imod"], bag0, bag1, newIbag, newIgen,
                  newImod);
    }
    // Each list ends with its terminal record, which points past the last zone.
    std::string eop(38, '\0');
    std::memcpy(eop.data(), "EOP", 3);
    // Taken before the terminal bag is added, so it is that bag's index: after 3 kept zones it is
    // 3. The bag in turn must take its indices before the terminal generator and modulator are
    // added.
    Set16(eop.data() + 24, static_cast<std::uint16_t>(newPbag.size() / 4));
    newPhdr += eop;
    std::string bagEnd(4, '\0');
    Set16(bagEnd.data(), static_cast<std::uint16_t>(newPgen.size() / 4));
    Set16(bagEnd.data() + 2, static_cast<std::uint16_t>(newPmod.size() / 10));
    newPbag += bagEnd;
    newPmod += std::string(10, '\0');
    newPgen += std::string(4, '\0');
    std::string eoi(22, '\0');
    std::memcpy(eoi.data(), "EOI", 3);
    Set16(eoi.data() + 20, static_cast<std::uint16_t>(newIbag.size() / 4));
    newInst += eoi;
    Set16(bagEnd.data(), static_cast<std::uint16_t>(newIgen.size() / 4));
    Set16(bagEnd.data() + 2, static_cast<std::uint16_t>(newImod.size() / 10));
    newIbag += bagEnd;
    newImod += std::string(10, '\0');
    newIgen += std::string(4, '\0');

    // The sample headers go through whole. Samples are referred to by their index there, so the
    // copied instrument generators stay valid without renumbering, and the sample data in the file
    // need not move.
    const std::map<std::string, const std::string*> cut = {
        {"phdr", &newPhdr}, {"pbag", &newPbag}, {"pmod", &newPmod},
        {"pgen", &newPgen}, {"inst", &newInst}, {"ibag", &newIbag},
        {"imod", &newImod}, {"igen", &newIgen}, {"shdr", &parts["shdr"]}};
    std::string out;
    for (const Part& part : kParts) {
        const std::string& bytes = *cut.at(part.id);
        out += part.id;
        // No padding is needed: every record size in kParts is even, so each part is too.
        Put32(out, static_cast<std::uint32_t>(bytes.size()));
        out += bytes;
    }
    return out;
}

// Keeps the music that was set before, so scopes can nest; they must end in reverse order, on the
// thread that made them.
ScopedMusicForSoundFont::ScopedMusicForSoundFont(const std::filesystem::path& midiFile)
    : previous_(std::exchange(scopedMusic, midiFile)) {}

ScopedMusicForSoundFont::~ScopedMusicForSoundFont() {
    scopedMusic = previous_;
}

// Takes fluidsynth's default loader and replaces only its file access, so the parsing stays
// fluidsynth's own and works on the bytes of the View. Returns null if the loader cannot be made.
fluid_sfloader_t* NewMusicSoundFontLoader(fluid_settings_t* settings) {
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader != nullptr) {
        fluid_sfloader_set_callbacks(loader, OpenCallback, ReadCallback, SeekCallback, TellCallback,
                                     CloseCallback);
    }
    return loader;
}

} // namespace quorix
