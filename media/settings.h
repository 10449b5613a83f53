// The two sound switches kept between runs, in the per-user QSettings INI file.
#pragma once

#include "media/ports.h"

#include <string>

namespace quorix {

/// The settings store over QSettings(IniFormat, UserScope, "Quorix", "Quorix"), group
/// "Settings" (on Linux ~/.config/Quorix/Quorix.ini). Each call opens the store afresh, so a
/// value written by another run is seen.
class QtSettingsStore : public SettingsStore {
public:
    /// The raw stored text of `key` ("On" when missing; "" when the file cannot be read).
    /// Deciding what counts as on is the game's business, so nothing is normalised here.
    std::string LoadSetting(const std::string& key) override;
    /// Writes `value` under `key`. A store that cannot be read or written keeps what it had.
    void StoreSetting(const std::string& key, const std::string& value) override;
};

} // namespace quorix
