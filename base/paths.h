// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's own files lie: the program's folder, and the read-only data and the audio
// module, which an installed copy keeps in folders of their own.
#pragma once

#include <filesystem>

namespace quorix {

/// The folder of the running executable (older copies of the game kept the top ten there).
/// Falls back to the current folder when the platform cannot tell.
std::filesystem::path ProgramFolder();

/// The folder of the read-only data (quorix.abc, readme.txt) for a program in `programFolder`:
/// the installed data folder, found relative to the program so that a copied tree still works,
/// when it exists; otherwise `programFolder` itself, as in the build tree.
std::filesystem::path DataFolderOf(const std::filesystem::path& programFolder);

/// DataFolderOf(ProgramFolder()): where every caller finds the music and the readme.
std::filesystem::path DataFolder();

/// The folder of the audio module for a program in `programFolder`: the installed private
/// library folder, relative to the program, when it exists; otherwise `programFolder` itself.
std::filesystem::path ModuleFolderOf(const std::filesystem::path& programFolder);

/// ModuleFolderOf(ProgramFolder()): where the audio module is loaded from.
std::filesystem::path ModuleFolder();

} // namespace quorix
