// SPDX-License-Identifier: GPL-3.0-or-later
// What the top ten tells a screen-reader user that no window shows: where a name was saved.
#pragma once

#include "topten/topten_file.h"

#include <QString>

#include <functional>

namespace quorix {

/// Has `text` spoken once by the screen reader, wherever the keyboard focus is; nothing on the
/// screen changes.
void SpeakToScreenReader(const QString& text);

/// Something that speaks a text to the screen-reader user.
using Speaker = std::function<void(const QString& text)>;

/// The notice FileTopTen gives at the end of a game: "Saved in the top ten, place N" spoken
/// through `speak` (the screen reader by default; tests pass a recorder).
SavedPlaceNotice SpokenSavedPlace(Speaker speak = SpeakToScreenReader);

} // namespace quorix
