// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the read-only data and the audio module: installed, in the build tree, and moved.
#include "base/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device device;
        path_ = fs::temp_directory_path() / ("quorix-paths-" + std::to_string(device()));
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

/// An installed tree under `prefix`, laid out by the build's own install directories.
void Install(const fs::path& prefix) {
    Touch(prefix / QUORIX_TEST_BINDIR / "quorix");
    Touch(prefix / QUORIX_TEST_DATADIR / "quorix.abc");
    Touch(prefix / QUORIX_TEST_DATADIR / "readme.txt");
    Touch(prefix / QUORIX_TEST_MODULEDIR / "libquorix_audio.so");
}

} // namespace

TEST(DataFolder, InstalledTreeFindsTheDataAndModuleFolders) {
    TempFolder root;
    const fs::path prefix = root.path() / "usr";
    Install(prefix);
    const fs::path program = prefix / QUORIX_TEST_BINDIR;
    EXPECT_EQ(quorix::DataFolderOf(program), prefix / QUORIX_TEST_DATADIR);
    EXPECT_EQ(quorix::ModuleFolderOf(program), prefix / QUORIX_TEST_MODULEDIR);
    EXPECT_TRUE(fs::is_regular_file(quorix::DataFolderOf(program) / "quorix.abc"));
    EXPECT_TRUE(fs::is_regular_file(quorix::ModuleFolderOf(program) / "libquorix_audio.so"));
}

TEST(DataFolder, BuildTreeUsesTheProgramFolder) {
    TempFolder root;
    const fs::path bin = root.path() / "build" / "dev" / "bin";
    Touch(bin / "quorix");
    Touch(bin / "quorix.abc");
    Touch(bin / "libquorix_audio.so");
    EXPECT_EQ(quorix::DataFolderOf(bin), bin);
    EXPECT_EQ(quorix::ModuleFolderOf(bin), bin);
}

TEST(DataFolder, MovedTreeFindsItsOwnCopyNotTheOriginal) {
    TempFolder root;
    const fs::path original = root.path() / "usr";
    Install(original);
    const fs::path moved = root.path() / "opt" / "games" / "quorix";
    fs::create_directories(moved);
    fs::copy(original, moved, fs::copy_options::recursive);
    fs::remove_all(original);
    const fs::path program = moved / QUORIX_TEST_BINDIR;
    EXPECT_EQ(quorix::DataFolderOf(program), moved / QUORIX_TEST_DATADIR);
    EXPECT_EQ(quorix::ModuleFolderOf(program), moved / QUORIX_TEST_MODULEDIR);
}

TEST(DataFolder, AFileInPlaceOfTheDataFolderIsNotAnInstallation) {
    // A stray file with the folder's name must not send the program to look inside a file.
    TempFolder root;
    const fs::path prefix = root.path() / "usr";
    Touch(prefix / QUORIX_TEST_BINDIR / "quorix");
    Touch(prefix / QUORIX_TEST_DATADIR);
    Touch(prefix / QUORIX_TEST_MODULEDIR);
    const fs::path program = prefix / QUORIX_TEST_BINDIR;
    EXPECT_EQ(quorix::DataFolderOf(program), program);
    EXPECT_EQ(quorix::ModuleFolderOf(program), program);
}

TEST(DataFolder, TheRunningTestFindsTheBuildTree) {
    // The tests run from the build tree, which has no installed folders beside it.
    EXPECT_EQ(quorix::DataFolder(), quorix::ProgramFolder());
    EXPECT_EQ(quorix::ModuleFolder(), quorix::ProgramFolder());
}
