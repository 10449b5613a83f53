// SPDX-License-Identifier: GPL-3.0-or-later
// The two sound switches kept between runs, in the per-user QSettings INI file.
#pragma once

#include "base/media_ports.h"

#include <QString>

#include <string>

namespace quorix {

/// The settings store over the QSettings INI file of application "Quorix", group "Settings"
/// ($XDG_CONFIG_HOME/Quorix/Quorix.ini, so ~/.config/Quorix/Quorix.ini by default). Each call
/// opens the store afresh, so a value written by another run is seen. Only that one file is
/// read, and only when it is a regular file: anything else in its place is a store that cannot
/// be read, and is never opened in a way that could wait.
class QtSettingsStore : public SettingsStore {
public:
    /// The raw stored text of `key` ("On" when missing; "" when the file cannot be read or Qt
    /// cannot parse it, for every key alike). Deciding what counts as on is the game's
    /// business, so nothing is normalised here.
    std::string LoadSetting(const std::string& key) override;
    /// Writes `value` under `key`, also over a file Qt could not parse, which repairs it. A
    /// store that is not a file or cannot be written keeps what it had.
    void StoreSetting(const std::string& key, const std::string& value) override;

    /// The file of the store, where QSettings puts an INI file for "Quorix" of "Quorix".
    static QString FilePath();
};

} // namespace quorix
