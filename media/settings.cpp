// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store over QSettings.
#include "media/settings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

#include <cerrno>
#include <ctime>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorix {
namespace {

QString SettingsKey(const std::string& key) {
    return QStringLiteral("Settings/") + QString::fromStdString(key);
}

// One state of the file: a rewrite, which replaces it, or an edit in place changes at least
// one of these.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

enum class FileKind { Missing, Regular, Unusable };

struct FileLook {
    FileKind kind = FileKind::Missing;
    FileIdentity identity;
};

// Looks at the store's file without waiting: a pipe in its place would keep QSettings' open()
// waiting for a writer for ever, and a device may do anything when opened. So the type is
// checked before opening, and again on what was opened.
FileLook LookAt(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        return {errno == ENOENT || errno == ENOTDIR ? FileKind::Missing : FileKind::Unusable, {}};
    }
    if (!S_ISREG(info.st_mode)) {
        return {FileKind::Unusable, {}};
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return {errno == ENOENT ? FileKind::Missing : FileKind::Unusable, {}};
    }
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular) {
        return {FileKind::Unusable, {}};
    }
    return {FileKind::Regular,
            {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim}};
}

// Qt parses a settings file once and, while the file stays as it is, hands the same parse to
// every later QSettings of this process; only the first one hears of a format error. So the
// last state found unparsable is remembered here, and every later read of that same state
// is the same failure, whichever key it asks for.
std::optional<FileIdentity>& UnparsableState() {
    static std::optional<FileIdentity> state;
    return state;
}

} // namespace

QString QtSettingsStore::FilePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) {
        folder = QDir::homePath() + QStringLiteral("/.config");
    }
    return folder + QStringLiteral("/Quorix/Quorix.ini");
}

std::string QtSettingsStore::LoadSetting(const std::string& key) {
    const QString path = FilePath();
    const FileLook look = LookAt(path);
    if (look.kind == FileKind::Missing) {
        return "On";
    }
    if (look.kind == FileKind::Unusable) {
        return {};
    }
    QSettings settings(path, QSettings::IniFormat);
    const QString value = settings.value(SettingsKey(key), QStringLiteral("On")).toString();
    // Qt parses a section only when a key of it is asked for, so garbage outside "Settings"
    // would pass unseen; listing every key makes it parse the whole file. The status is asked
    // after that, so that the read's own failure counts.
    static_cast<void>(settings.allKeys());
    if (settings.status() != QSettings::NoError) {
        UnparsableState() = look.identity;
        return {};
    }
    if (UnparsableState() == look.identity) {
        return {};
    }
    return value.toStdString();
}

void QtSettingsStore::StoreSetting(const std::string& key, const std::string& value) {
    const QString path = FilePath();
    // What is not a file is left alone; a file Qt could not parse is written over with what it
    // made of it and the player's choice, which makes it a store that reads again.
    if (LookAt(path).kind == FileKind::Unusable) {
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(SettingsKey(key), QString::fromStdString(value));
    settings.sync();
}

} // namespace quorix
