// SPDX-License-Identifier: GPL-3.0-or-later
// Speaking the top ten's confirmation once a name is stored.
#include "qt/topten_speech.h"

#include <utility>

namespace quorix {

SavedPlaceNotice SpokenSavedPlace(Speaker speak) {
    return [speak = std::move(speak)](std::size_t place) {
        speak(QString::fromStdString(SavedPlaceText(place)));
    };
}

} // namespace quorix
