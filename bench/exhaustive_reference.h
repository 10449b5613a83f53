// SPDX-License-Identifier: GPL-3.0-or-later
// The general method the solver is measured against, kept in its own translation unit.
#pragma once

namespace quorix::bench {

/// Whether the `n` (1..4) numbers in `v` reach 24 with + - x % in any order and bracketing: combine
/// any two of the remaining numbers in both orders until one number is left, and stop at the
/// first 24. Works in place on `v` (restored on a false answer) with no heap and no copies, so
/// it is a fair opponent.
bool Reaches24(double* v, int n);

} // namespace quorix::bench
