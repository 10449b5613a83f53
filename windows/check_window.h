// SPDX-License-Identifier: GPL-3.0-or-later
// The Check Special Set window: any four typed numbers solved by the game's search.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

namespace quorix {

class AnnouncedLabel;

/// One box of the window read the way the search needs it: leading blanks (spaces and tabs) are
/// skipped, the longest leading decimal number is taken (digits with at most one point; there
/// is no sign and no exponent, so "-3" reads as 0), and it is rounded to the nearest integer,
/// ties to even. Empty when the box holds no number or when the number rounds to 0 or above
/// 32767, which the 16-bit search cannot take: the window refuses those.
std::optional<std::int16_t> ReadBoxValue(std::string_view text);

/// What Check shows for the texts of the four boxes, in box order: the search's answer (a formula
/// ending in "=24", or "No solution!"), or empty when any box is refused, in which case the
/// window leaves its last result as it was.
std::optional<std::string> SolutionForBoxes(const std::array<std::string, 4>& boxes);

/// The modal window itself. Create one for every opening and exec() it: it keeps nothing between
/// openings, so a fresh one starts with empty boxes and an empty result. The four boxes are named
/// "cards0" to "cards3" (box i also carries the property "index" = i), the buttons "btCheck" and
/// "btOK", the result label "MsgPanel" and the instruction "Label1"; the window is "FormCheck".
class CheckWindow : public QDialog {
    Q_OBJECT

public:
    /// Builds the window with its controls at their fixed places; nothing is shown yet.
    explicit CheckWindow(QWidget* parent = nullptr);

private:
    /// Check: shows the search's answer for the four boxes, unless a box is refused.
    void ShowSolutionForBoxes();

    std::array<QLineEdit*, 4> boxes_{};
    AnnouncedLabel* result_ = nullptr;
};

} // namespace quorix
