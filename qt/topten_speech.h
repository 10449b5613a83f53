// SPDX-License-Identifier: GPL-3.0-or-later
// What the top ten tells a screen-reader user that no window shows: where a name was saved.
#pragma once

#include "topten/topten_file.h"
#include "qt/announcer.h"

#include <QString>

#include <functional>

namespace quorix {

/// Something that speaks a text to the screen-reader user.
using Speaker = std::function<void(const QString& text)>;

/// The notice FileTopTen gives at the end of a game: "Saved in the top ten, place N" spoken
/// through `speak` (the screen reader by default; tests pass a recorder). Nothing shows it.
SavedPlaceNotice SpokenSavedPlace(Speaker speak = Announce);

} // namespace quorix
