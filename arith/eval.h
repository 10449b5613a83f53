// SPDX-License-Identifier: GPL-3.0-or-later
// The general expression evaluator (EVAL): text such as "(3+3/7) * 7" to a double.
#pragma once

#include "ui/ports.h"

#include <string_view>

namespace quorix {

/// Evaluates `text` by recursive descent: numbers, + - * / ^, the whole-number operators \ mod
/// and or xor eqv imp not, the six comparisons (true is -1), brackets and twelve one-argument
/// functions; rnd() draws on `random`. The first error of the evaluation (a syntax error, a
/// missing bracket, an unknown function, or an arithmetic fault such as a division by zero) is
/// shown through `dialogs.MessageBox` and makes the answer false; nothing further is shown for
/// that evaluation. `value` always receives the number the parse reached, which carries no
/// meaning when the answer is false. Keeps no state between calls and never fails on any input.
bool Evaluate(std::string_view text, double& value, Dialogs& dialogs, Random& random);

} // namespace quorix
