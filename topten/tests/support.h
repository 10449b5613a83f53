// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers for the top ten: a temporary folder, raw files and records written in order.
#pragma once

#include "topten/topten_file.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorix::testing {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    /// Creates the folder; throws if it cannot.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "topten-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder itself.
    const std::filesystem::path& path() const { return path_; }
    /// The top-ten file inside it.
    std::filesystem::path file() const { return path_ / "quorix.ini"; }

private:
    std::filesystem::path path_;
};

/// The whole content of `file` (empty when it does not exist).
inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes `bytes` as the whole of `file`.
inline void WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

/// A record with `name` and `date` fitted to their widths.
inline TopTenRecord Entry(const std::string& name, std::int32_t score,
                          const std::string& date = "01-Jan-00") {
    return {FitText(name, kNameLength), FitText(date, kDateLength), score};
}

/// Makes `file` hold `entries` in the given order, written as a plain file: the state a test
/// starts from, not a write of the game's.
inline void WriteEntries(const std::filesystem::path& file,
                         const std::vector<TopTenRecord>& entries) {
    WriteBytes(file, SerializeTopTen(entries));
}

/// `prefix` followed by `number` in decimal ("s7"). Built by appending: GCC 12 at -O3 warns
/// falsely of an overlapping copy (-Wrestrict) for a literal `+` a temporary string.
inline std::string Numbered(std::string prefix, long long number) {
    prefix += std::to_string(number);
    return prefix;
}

} // namespace quorix::testing
