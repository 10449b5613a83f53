// Where the program's own files lie: the folder that holds the running program.
#pragma once

#include <filesystem>

namespace quorix {

/// The folder of the running executable (the music and readme.txt lie there, and the top ten
/// of older copies of the game).
/// Falls back to the current folder when the platform cannot tell.
std::filesystem::path ProgramFolder();

} // namespace quorix
