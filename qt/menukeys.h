// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a menu open that Alt+letter opened, when a screen reader hands the Alt press back late.
#pragma once

class QMenuBar;

namespace quorix {

/// While a screen reader listens, Qt (up to 6.7 at least) holds back every key press that is not
/// a shortcut until the screen reader has seen it, and the shortcut Alt+letter opens its menu at
/// once. The Alt press of the chord can then reach the open menu after it, and a menu closes on
/// an Alt press. This lets the menus of `bar` ignore an Alt press that comes before the Alt key
/// of the chord that opened them has been released: it can only be that late copy.
void KeepMenusOpenOnLateAlt(QMenuBar* bar);

} // namespace quorix
