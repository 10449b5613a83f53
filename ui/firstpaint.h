// SPDX-License-Identifier: GPL-3.0-or-later
// Doing something once a window has shown its first frame: work the player does not see in
// that frame, and the start-up benchmark's measuring hook.
#pragma once

#include <functional>

class QWidget;

namespace quorix {

/// Runs `action` once, on the GUI thread, right after `window` (or one of its children) has
/// painted for the first time, so the frame is already on the screen when it runs.
void AfterFirstPaint(QWidget* window, std::function<void()> action);

/// Name of the environment variable that turns the measuring hook on. When it is set (to
/// anything), the program writes the line "first-paint" to its standard output as soon as its
/// window has painted its first frame, and then quits. Players never set it; the start-up
/// benchmark does.
inline constexpr const char* kFirstPaintExitVariable = "QUORIX_FIRST_PAINT_EXIT";

/// Watches `window` for its first paint when the variable above is set; otherwise does nothing.
void ExitAfterFirstPaintIfAsked(QWidget* window);

} // namespace quorix
