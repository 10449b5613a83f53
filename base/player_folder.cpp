// SPDX-License-Identifier: GPL-3.0-or-later
// The player's data folder: its place, its creation, its lock and non-blocking opens in it.
#include "base/player_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorix {
namespace {

std::filesystem::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return found->pw_dir;
    }
    return {};
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// What a file that is not a regular one is, for the message.
std::string KindOf(mode_t mode) {
    if (S_ISLNK(mode)) {
        return "is a symbolic link, which the game does not follow";
    }
    return S_ISDIR(mode) ? "is a folder, not a file" : "is not a regular file";
}

// Why the folder `folder`, as `info` describes it, is not the player's own; "" when it is.
std::string Foreign(const std::filesystem::path& folder, const struct stat& info) {
    if (info.st_uid != ::geteuid()) {
        return "the folder " + folder.string() + " belongs to another user";
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return "others can write in the folder " + folder.string();
    }
    return {};
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

private:
    int fd_;
};

} // namespace

std::filesystem::path PlayerDataFolder() {
    // Relative values are to be ignored, as the base directory rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && dataHome[0] == '/') {
        return std::filesystem::path(dataHome) / "quorix";
    }
    const std::filesystem::path home = HomeFolder();
    if (home.empty()) {
        return {};
    }
    return home / ".local" / "share" / "quorix";
}

std::string MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
            return "cannot create the folder " + partial.string() + ": " + std::strerror(errno);
        }
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return folder.string() + " is not a folder";
    }
    return {};
}

FolderLock::FolderLock(const std::filesystem::path& file) {
    const std::filesystem::path folder = FolderOf(file);
    MakeFolders(folder); // a failure is for the write into the folder to report
    fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        return;
    }
    constexpr int kTries = 600;
    const timespec pause{0, 5'000'000};
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            return;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return; // a file system without locks: go on as before locks existed
        }
        ::nanosleep(&pause, nullptr);
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

OpenedFile OpenRegularFile(const std::filesystem::path& file, int flags, FolderTrust trust) {
    OpenedFile opened;
    // The folder is opened once and everything after is done within it, so what was looked at
    // is what the file is opened in, even if the folder's name is pointed elsewhere meanwhile.
    const std::filesystem::path folder = FolderOf(file);
    const int folderFd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        opened.missing = errno == ENOENT || errno == ENOTDIR;
        opened.error = std::strerror(errno);
        return opened;
    }
    const Descriptor folderGuard(folderFd);
    struct stat info {};
    if (trust == FolderTrust::PlayersOwn) {
        if (::fstat(folderFd, &info) != 0) {
            opened.error = std::strerror(errno);
            return opened;
        }
        if (std::string reason = Foreign(folder, info); !reason.empty()) {
            opened.error = std::move(reason);
            return opened;
        }
    }
    const std::string name = file.filename().string();
    if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(info.st_mode)) {
            opened.error = KindOf(info.st_mode);
            return opened;
        }
    } else if (errno != ENOENT || (flags & O_CREAT) == 0) {
        opened.missing = errno == ENOENT || errno == ENOTDIR;
        opened.error = std::strerror(errno);
        return opened;
    }
    const int fd = ::openat(folderFd, name.c_str(),
                            flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) {
        opened.missing = errno == ENOENT;
        // A link put in place since the look: O_NOFOLLOW refuses it.
        opened.error = errno == ELOOP ? KindOf(S_IFLNK) : std::strerror(errno);
        return opened;
    }
    if (::fstat(fd, &info) != 0) {
        opened.error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        opened.error = KindOf(info.st_mode);
    } else {
        opened.fd = fd;
        return opened;
    }
    ::close(fd);
    return opened;
}

bool WriteAll(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            if (n == 0) {
                errno = EIO;
            }
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace quorix
