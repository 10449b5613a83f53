// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's own files lie.
#include "base/paths.h"

#include <system_error>

// The install layout, as paths from the program's folder to the data and module folders; the
// build computes them from its install directories.
#ifndef QUORIX_DATA_FROM_PROGRAM
#error "QUORIX_DATA_FROM_PROGRAM must be defined by the build"
#endif
#ifndef QUORIX_MODULES_FROM_PROGRAM
#error "QUORIX_MODULES_FROM_PROGRAM must be defined by the build"
#endif

namespace quorix {

namespace {

/// `programFolder` joined with `relative` when that names a folder, else `programFolder`.
std::filesystem::path InstalledOrBeside(const std::filesystem::path& programFolder,
                                        const char* relative) {
    const auto installed = (programFolder / relative).lexically_normal();
    std::error_code error;
    if (std::filesystem::is_directory(installed, error)) {
        return installed;
    }
    return programFolder;
}

} // namespace

std::filesystem::path ProgramFolder() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
        return std::filesystem::current_path(error);
    }
    return exe.parent_path();
}

std::filesystem::path DataFolderOf(const std::filesystem::path& programFolder) {
    return InstalledOrBeside(programFolder, QUORIX_DATA_FROM_PROGRAM);
}

std::filesystem::path DataFolder() {
    return DataFolderOf(ProgramFolder());
}

std::filesystem::path ModuleFolderOf(const std::filesystem::path& programFolder) {
    return InstalledOrBeside(programFolder, QUORIX_MODULES_FROM_PROGRAM);
}

std::filesystem::path ModuleFolder() {
    return ModuleFolderOf(ProgramFolder());
}

} // namespace quorix
