// Where the program's own files lie.
#include "ui/paths.h"

#include <system_error>

namespace quorix {

std::filesystem::path ProgramFolder() {
    std::error_code error;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
        return std::filesystem::current_path(error);
    }
    return exe.parent_path();
}

} // namespace quorix
