// SPDX-License-Identifier: GPL-3.0-or-later
// Doing something once a window has shown its first frame: work the player does not see in
// that frame, and the start-up benchmark's measuring hooks.
#pragma once

#include <functional>

class QWidget;

namespace quorix {

/// Runs `action` once, on the GUI thread, right after `window` (or one of its children) has
/// painted for the first time, so the frame is already on the screen when it runs.
void AfterFirstPaint(QWidget* window, std::function<void()> action);

// Kept in the shipped program: bench-startup measures that very program, not a build for it.
/// Name of the environment variable that turns the first-frame hook on. When it is set (to
/// anything), the program writes the line "first-paint" to its standard output as soon as its
/// window has painted its first frame, and then quits. Players never set it; the start-up
/// benchmark does.
inline constexpr const char* kFirstPaintExitVariable = "QUORIX_FIRST_PAINT_EXIT";

/// Name of the environment variable that turns the stall hook on; its value is a number of
/// milliseconds. The program writes "first-paint" after its first frame as above, keeps
/// running for that long with a 1 ms heartbeat on the GUI thread, then writes
/// "longest-stall-us <n>": the longest time in microseconds the heartbeat came late, that is
/// the longest the GUI thread was busy and could not have answered the player. Then it quits.
inline constexpr const char* kStallProbeVariable = "QUORIX_STALL_PROBE_MS";

/// Watches `window` for its first paint when one of the variables above is set; otherwise
/// does nothing.
void ExitAfterFirstPaintIfAsked(QWidget* window);

} // namespace quorix
