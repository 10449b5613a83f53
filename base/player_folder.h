// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own data folder, shared by the top ten and the record of games: where it is,
// creating it, the lock its writers take, and opening a file in it without ever waiting.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>

namespace quorix {

/// The folder "quorix" in $XDG_DATA_HOME, or in ~/.local/share when that is unset, empty or not
/// an absolute path. Empty when there is no home folder to put it in.
std::filesystem::path PlayerDataFolder();

/// Creates `folder` and the folders above it that are missing, readable by the player alone as
/// data folders are meant to be. Returns why a folder could not be made, or "" when `folder`
/// is there.
std::string MakeFolders(const std::filesystem::path& folder);

/// The lock on the folder that holds `file`, held for as long as the object lives, so that two
/// running copies of the game never write over each other's entries. It is taken on the folder:
/// the top ten is replaced by every write, and a lock on the old file would not stop a writer
/// who opens the new one. The folder is created when it is missing. A copy of the game that
/// holds the lock for longer than a write takes (stopped in a debugger, say) is waited for only
/// so long: after about three seconds the write goes ahead unguarded.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& file);
    /// Closing the folder releases the lock.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

/// What `OpenRegularFile` found.
struct OpenedFile {
    /// The open descriptor, which the caller closes; -1 when nothing was opened.
    int fd = -1;
    /// The file does not exist (and was not to be created).
    bool missing = false;
    /// Why nothing was opened, in words for the player ("is a folder", "Permission denied").
    std::string error;
};

/// Whose folder a file may be opened in.
enum class FolderTrust {
    /// Any folder, for a file that is only read (the top ten an older copy left beside the
    /// program, in a folder of the system).
    Any,
    /// Only the player's own: owned by the effective user and writable by no one else. In a
    /// folder others can write, another user could put any file, or a link to any file, where
    /// the player's data goes, and the game would read, empty or create it with the player's
    /// rights.
    PlayersOwn,
};

/// Opens `file` with `flags` (O_RDONLY, O_RDWR | O_APPEND | O_CREAT, ...) only when it is a
/// regular file or, with O_CREAT, missing. A pipe would keep open() waiting for a writer and a
/// device may do anything when opened, so the type is looked at before opening and again, on
/// what was opened, after it: the name may have been pointed elsewhere in between. A symbolic
/// link at `file` is never followed, dangling or not: it may point at another user's file.
/// With `trust` PlayersOwn, the folder that holds `file` is opened and looked at first, and the
/// file is opened within what was looked at. The file is opened non-blocking and close-on-exec;
/// new files are for the player alone.
OpenedFile OpenRegularFile(const std::filesystem::path& file, int flags,
                           FolderTrust trust = FolderTrust::PlayersOwn);

/// Writes all of `bytes` to `fd`, going on after interruptions and short writes. False, with
/// errno saying why, when the rest cannot be written (a full disk, an I/O error).
bool WriteAll(int fd, std::span<const std::byte> bytes);

} // namespace quorix
