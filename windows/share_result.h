// SPDX-License-Identifier: GPL-3.0-or-later
// Copy result: a daily game's shared text on the clipboard, and said for a screen reader.
#pragma once

#include "game/game_record.h"

#include <QCoreApplication>
#include <QString>

namespace quorix {

/// What Copy result does, from the main window and from the review.
class ShareResult {
    Q_DECLARE_TR_FUNCTIONS(ShareResult)

public:
    /// Puts the shared text of `game` (record/share.h) on the clipboard and has it spoken, and
    /// returns what was spoken.
    static QString Copy(const GameRecord& game);
    /// What a screen reader says of the copied text: its first line as it stands, then the
    /// hands in words, since a row of coloured squares reads badly aloud.
    static QString Spoken(const GameRecord& game);
};

} // namespace quorix
