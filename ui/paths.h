// Where the program's own files lie: the folder that holds the running program.
#pragma once

#include <filesystem>

namespace quorix {

/// The folder of the running executable (the top ten, the music and readme.txt lie there).
/// Falls back to the current folder when the platform cannot tell.
std::filesystem::path ProgramFolder();

} // namespace quorix
