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

    // Whatever the bytes, the reader takes at most ten records, and every whole record of a
    // file of whole records.
    const TopTenList parsed = ParseTopTen(bytes);
    if (parsed.size() > kTopTenSlots) {
        std::abort();
    }
    if (parsed.empty() && size != 0 && size % kRecordSize == 0) {
        std::abort();
    }
    // Reading exactly undoes writing: the records written back are the bytes they came from.
    const auto again = SerializeTopTen(parsed);
    if (again.size() != parsed.size() * kRecordSize ||
        !std::equal(again.begin(), again.end(), data)) {
        std::abort();
    }
    for (const auto& record : parsed) {
        if (record.name.size() != kNameLength || record.date.size() != kDateLength) {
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
    if (ReadTopTen(FuzzFile()) != parsed) {
        std::abort();
    }
    return 0;
}
