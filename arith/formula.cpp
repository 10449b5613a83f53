// Formula evaluation: the display formula's operators mapped for the evaluator, then evaluated.
#include "arith/formula.h"

#include "arith/eval.h"

#include <algorithm>

namespace quorix {

double EvaluateFormula(std::string& formula, Dialogs& dialogs, Random& random) {
    // Only the lower-case "x" is the multiplication key; an upper-case "X" stays, so that the
    // evaluator names it in its message instead of silently accepting it.
    std::replace(formula.begin(), formula.end(), 'x', '*');
    std::replace(formula.begin(), formula.end(), '%', '/');
    double value = 0.0;
    return Evaluate(formula, value, dialogs, random) ? value : 0.0;
}

} // namespace quorix
