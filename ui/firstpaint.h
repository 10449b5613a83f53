// A measuring hook for the start-up benchmark: report the first painted frame and quit.
#pragma once

class QWidget;

namespace quorix {

/// Name of the environment variable that turns the hook on. When it is set (to anything),
/// the program writes the line "first-paint" to its standard output as soon as `window` has
/// painted its first frame, and then quits. Players never set it; the start-up benchmark does.
inline constexpr const char* kFirstPaintExitVariable = "QUORIX_FIRST_PAINT_EXIT";

/// Watches `window` for its first paint when the variable above is set; otherwise does nothing.
void ExitAfterFirstPaintIfAsked(QWidget* window);

} // namespace quorix
