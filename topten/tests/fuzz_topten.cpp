// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the top-ten reader on arbitrary file contents, through a real file.
#include "topten/topten_file.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// One file reused for every input, so the run does not fill the temporary folder.
const std::filesystem::path& FuzzFile() {
    static const std::filesystem::path file = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fuzz-topten-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        return std::filesystem::path(pattern) / "quorix.ini";
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorix;
    const std::span<const std::uint8_t> bytes(data, size);

    // Whatever the bytes, the reader fills at most ten slots and reports what it filled.
    TopTenList parsed{};
    const std::int16_t count = ParseTopTen(bytes, parsed);
    if (count < 0 || count > static_cast<std::int16_t>(kTopTenSlots)) {
        std::abort();
    }
    if (count == 0 && size != 0 && size % kRecordSize == 0) {
        std::abort();
    }
    // Reading exactly undoes writing: the records written back are the bytes they came from.
    const auto again = SerializeTopTen(parsed, count);
    if (again.size() != static_cast<std::size_t>(count) * kRecordSize ||
        !std::equal(again.begin(), again.end(), data)) {
        std::abort();
    }
    for (std::int16_t k = 0; k < count; ++k) {
        const auto& record = parsed[static_cast<std::size_t>(k)];
        if (record.Name.size() != kNameLength || record.Date.size() != kDateLength) {
            std::abort();
        }
    }

    // The same bytes as a real file read the same way.
    std::FILE* out = std::fopen(FuzzFile().c_str(), "wb");
    if (out == nullptr) {
        return 0;
    }
    if (size != 0) {
        std::fwrite(data, 1, size, out);
    }
    std::fclose(out);
    TopTenList fromFile{};
    std::int16_t fileCount = -1;
    ReadTopTen(fromFile, fileCount, FuzzFile());
    if (fileCount != count) {
        std::abort();
    }
    for (std::int16_t k = 0; k < count; ++k) {
        if (!(fromFile[static_cast<std::size_t>(k)] == parsed[static_cast<std::size_t>(k)])) {
            std::abort();
        }
    }
    return 0;
}
