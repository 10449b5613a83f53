// The 24 search: a fixed family of formula shapes tried in a fixed order, first fit wins.
#include "solver/solver.h"

#include "arith/formula.h"

#include <cmath>
#include <cstddef>

namespace quorix {
namespace {

// Card values are 16-bit, but the Check Special Set window and quorix-solve pass anything up to
// 32767: a pair value can then reach 32767^2 and a pair test multiplies that by another value,
// so every integer step is done in 64 bits, where none of them can overflow.
using Whole = std::int64_t;

/// The six ways `SolvePair` writes two numbers p and q.
enum class PairOp : std::uint8_t { PPlusQ, PMinusQ, QMinusP, PTimesQ, QOverP, POverQ };

/// The ways a last number n is applied to a rest formula A.
enum class LastOp : std::uint8_t { APlusN, NMinusA, AMinusN, AOverN, ATimesN, NOverA };

/// Which top-level shape the formula has.
enum class Shape : std::uint8_t {
    LastNumber, // a number applied last to a three-number formula (trials 4 to 7)
    TwoPairs,   // a three-number formula in which one number is a bracketed pair (trials 1 to 3)
    EqualPair,  // a two-number formula followed by "+r-s" for equal r and s
};

// What the search has chosen so far: each level writes its own part before it descends, so
// when the innermost test holds this describes the whole formula. The text is only built from
// it once the search is over; until then nothing is allocated.
struct Path {
    Shape shape = Shape::LastNumber;
    PairOp pairOp = PairOp::PPlusQ;
    Whole p = 0, q = 0;
    LastOp threeOp = LastOp::APlusN;
    Whole threeN = 0;
    LastOp fourOp = LastOp::APlusN;
    Whole fourN = 0;
    char pairValueOp = '+'; // the pair text B is pairFirst, pairValueOp, pairSecond
    Whole pairFirst = 0, pairSecond = 0, pairValue = 0;
    Whole equalR = 0, equalS = 0;
};

/// Applies `op` with the last number `n` to the value `a` of the rest; false for a division by
/// zero, which the evaluator would refuse.
bool ApplyLast(LastOp op, double a, Whole whole, double& out) {
    const auto n = static_cast<double>(whole);
    switch (op) {
    case LastOp::APlusN:
        out = a + n;
        return true;
    case LastOp::NMinusA:
        out = n - a;
        return true;
    case LastOp::AMinusN:
        out = a - n;
        return true;
    case LastOp::AOverN:
        out = a / n;
        return n != 0.0;
    case LastOp::ATimesN:
        out = a * n;
        return true;
    case LastOp::NOverA:
        out = n / a;
        return a != 0.0;
    }
    return false;
}

/// The value of the formula described by `path`, computed in double precision with the same
/// operations in the same order as the evaluator applies to its text; false when it divides by
/// zero.
bool PathValue(const Path& path, double& value) {
    const auto p = static_cast<double>(path.p);
    const auto q = static_cast<double>(path.q);
    double a = 0;
    switch (path.pairOp) {
    case PairOp::PPlusQ:
        a = p + q;
        break;
    case PairOp::PMinusQ:
        a = p - q;
        break;
    case PairOp::QMinusP:
        a = q - p;
        break;
    case PairOp::PTimesQ:
        a = p * q;
        break;
    case PairOp::QOverP:
        a = q / p; // p is never 0 here: the pair test stops before this step
        break;
    case PairOp::POverQ:
        a = p / q;
        break;
    }
    switch (path.shape) {
    case Shape::EqualPair:
        value = a + static_cast<double>(path.equalR) - static_cast<double>(path.equalS);
        return true;
    case Shape::TwoPairs:
        // The bracketed pair has exactly the pair value (whole numbers far below 2^53), so the
        // formula is worth the same whichever equal number the pair text replaced.
        return ApplyLast(path.threeOp, a, path.threeN, value);
    case Shape::LastNumber: {
        double three = 0;
        return ApplyLast(path.threeOp, a, path.threeN, three) &&
               ApplyLast(path.fourOp, three, path.fourN, value);
    }
    }
    return false;
}

/// The search over the fixed family of shapes. Each operation answers whether it found a formula
/// and leaves its description in `path`.
class Search {
public:
    Path path;

    /// A formula of p and q that makes t (`SolvePair`).
    bool SolvePair(Whole p, Whole q, float t) {
        path.p = p;
        path.q = q;
        if (NearlyEqual(p + q, t) && Hit(PairOp::PPlusQ))
            return true;
        if (NearlyEqual(p - q, t) && Hit(PairOp::PMinusQ))
            return true;
        if (NearlyEqual(q - p, t) && Hit(PairOp::QMinusP))
            return true;
        if (NearlyEqual(p * q, t) && Hit(PairOp::PTimesQ))
            return true;
        // A quotient is found by multiplying back, so no formula ever divides by 0.
        if (p == 0)
            return false;
        if (NearlyEqual(static_cast<float>(p) * t, q) && Hit(PairOp::QOverP))
            return true;
        if (q == 0)
            return false;
        return NearlyEqual(static_cast<float>(q) * t, p) && Hit(PairOp::POverQ);
    }

    /// A formula of p, q, r in which r is applied last to a formula of p and q
    /// (`SolveThreeLast`).
    bool SolveThreeLast(Whole p, Whole q, Whole r, float t) {
        path.threeN = r;
        const auto n = static_cast<float>(r);
        if (t > n) {
            if (Three(LastOp::APlusN) && SolvePair(p, q, t - n))
                return true;
        } else if (Three(LastOp::NMinusA) && SolvePair(p, q, n - t)) {
            return true;
        }
        if (Three(LastOp::AMinusN) && SolvePair(p, q, n + t))
            return true;
        // A last 0 never occurs with card values; dividing by it, or dividing the target by
        // it, would be a division by zero, so those two steps are left out for it.
        if (r == 0)
            return false;
        if (Three(LastOp::AOverN) && SolvePair(p, q, n * t))
            return true;
        return Three(LastOp::ATimesN) && SolvePair(p, q, t / n);
    }

    /// A formula of p, q, r: r, then p, then q applied last (`SolveThree`).
    bool SolveThree(Whole p, Whole q, Whole r, float t) {
        return SolveThreeLast(p, q, r, t) || SolveThreeLast(q, r, p, t) ||
               SolveThreeLast(r, p, q, t);
    }

    /// A formula of all four in which s is applied last to a formula of p, q, r
    /// (`SolveFourLast`).
    bool SolveFourLast(Whole p, Whole q, Whole r, Whole s, float t) {
        path.shape = Shape::LastNumber;
        path.fourN = s;
        const auto n = static_cast<float>(s);
        if (t > n) {
            if (Four(LastOp::APlusN) && SolveThree(p, q, r, t - n))
                return true;
        } else if (Four(LastOp::NMinusA) && SolveThree(p, q, r, n - t)) {
            return true;
        }
        if (Four(LastOp::AMinusN) && SolveThree(p, q, r, n + t))
            return true;
        // "(A)%0" would divide by zero whatever A is.
        if (s != 0 && Four(LastOp::AOverN) && SolveThree(p, q, r, n * t))
            return true;
        if (s != 0 && Four(LastOp::ATimesN) && SolveThree(p, q, r, t / n))
            return true;
        return t != 0 && Four(LastOp::NOverA) && SolveThree(p, q, r, n / t);
    }

    /// A formula in which r and s are combined first into one pair value, which then takes part
    /// in a three-number formula with p and q (`SolveTwoPairs`).
    bool SolveTwoPairs(Whole p, Whole q, Whole r, Whole s, float t) {
        if (WithPair(p, q, r, '+', s, r + s, t))
            return true;
        if (r > s) {
            if (WithPair(p, q, r, '-', s, r - s, t))
                return true;
        } else if (r < s) {
            if (WithPair(p, q, s, '-', r, s - r, t))
                return true;
        } else {
            // Equal r and s make no pair value: the pair is added and taken away again.
            path.shape = Shape::EqualPair;
            path.equalR = r;
            path.equalS = s;
            if (SolvePair(p, q, t))
                return true;
        }
        if (WithPair(p, q, r, 'x', s, r * s, t))
            return true;
        if (s != 0 && r % s == 0 && WithPair(p, q, r, '%', s, r / s, t))
            return true;
        // For equal r and s this is the pair value 1 again, which step 4 has just tried.
        return r != s && r != 0 && s % r == 0 && WithPair(p, q, s, '%', r, s / r, t);
    }

private:
    /// Records the step of the three-number level; answers true so that it chains in front of
    /// the step it describes.
    bool Three(LastOp op) {
        path.threeOp = op;
        return true;
    }
    /// Records the step of the four-number level, chained like `Three`.
    bool Four(LastOp op) {
        path.fourOp = op;
        return true;
    }

    /// Tries p, q and the pair value v of the pair text first-op-second as three numbers.
    bool WithPair(Whole p, Whole q, Whole first, char op, Whole second, Whole v, float t) {
        path.shape = Shape::TwoPairs;
        path.pairFirst = first;
        path.pairValueOp = op;
        path.pairSecond = second;
        path.pairValue = v;
        return SolveThree(p, q, v, t);
    }

    // The single-precision tests let through formulas that are not 24 once the values are large
    // (24/32767 is within 0.001 of 0, so (0+0)x32767 would pass). Every hit is therefore
    // checked as the game will judge it; a formula that fails is passed over and the search goes
    // on in its order. With card values every hit passes, so the order of answers is unchanged.
    bool Hit(PairOp op) {
        path.pairOp = op;
        double value = 0;
        return PathValue(path, value) && std::isfinite(value) && NearlyEqual(value, 24.0);
    }
};

/// Writes n as its decimal digits.
void AppendNumber(std::string& text, Whole n) {
    text += std::to_string(n);
}

/// The text of a two-number formula, as `SolvePair` writes it.
std::string PairText(PairOp op, Whole p, Whole q) {
    std::string text;
    text.reserve(24);
    const bool pFirst = op == PairOp::PPlusQ || op == PairOp::PMinusQ || op == PairOp::PTimesQ ||
                        op == PairOp::POverQ;
    AppendNumber(text, pFirst ? p : q);
    switch (op) {
    case PairOp::PPlusQ:
        text += '+';
        break;
    case PairOp::PMinusQ:
    case PairOp::QMinusP:
        text += '-';
        break;
    case PairOp::PTimesQ:
        text += 'x';
        break;
    case PairOp::QOverP:
    case PairOp::POverQ:
        text += '%';
        break;
    }
    AppendNumber(text, pFirst ? q : p);
    return text;
}

/// The text of the last number n applied to the rest formula a.
std::string LastText(LastOp op, const std::string& a, Whole n) {
    const std::string number = std::to_string(n);
    switch (op) {
    case LastOp::APlusN:
        return a + "+" + number;
    case LastOp::NMinusA:
        return number + "-(" + a + ")";
    case LastOp::AMinusN:
        return a + "-" + number;
    case LastOp::AOverN:
        return "(" + a + ")%" + number;
    case LastOp::ATimesN:
        return "(" + a + ")x" + number;
    case LastOp::NOverA:
        return number + "%(" + a + ")";
    }
    return a;
}

/// True for the decimal digits, the only characters of a number in a formula.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Puts "(" pairText ")" in the place of the first number of `formula` whose value is v, and
/// appends "=24" (`SubstitutePair`).
std::string SubstitutePair(const std::string& formula, Whole v, const std::string& pairText) {
    for (std::size_t i = 0; i < formula.size();) {
        if (!IsDigit(formula[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        Whole number = 0;
        bool fits = true;
        for (; end < formula.size() && IsDigit(formula[end]); ++end) {
            fits = fits && number < 100'000'000'000'000;
            number = number * 10 + (formula[end] - '0');
        }
        if (fits && number == v)
            return formula.substr(0, i) + "(" + pairText + ")" + formula.substr(end) + "=24";
        i = end;
    }
    return formula + "=24"; // cannot happen: the formula was built with v in it
}

/// The answer text of a finished search, "=24" included.
std::string Render(const Path& path) {
    const std::string pair = PairText(path.pairOp, path.p, path.q);
    switch (path.shape) {
    case Shape::EqualPair:
        return pair + "+" + std::to_string(path.equalR) + "-" + std::to_string(path.equalS) + "=24";
    case Shape::TwoPairs: {
        const std::string b =
            std::to_string(path.pairFirst) + path.pairValueOp + std::to_string(path.pairSecond);
        return SubstitutePair(LastText(path.threeOp, pair, path.threeN), path.pairValue, b);
    }
    case Shape::LastNumber:
        return LastText(path.fourOp, LastText(path.threeOp, pair, path.threeN), path.fourN) + "=24";
    }
    return pair;
}

} // namespace

std::string FindSolution(std::int16_t a, std::int16_t b, std::int16_t c, std::int16_t d) {
    if (a < 0 || b < 0 || c < 0 || d < 0)
        return "No solution!";
    const float t = 24;
    Search s;
    if (s.SolveTwoPairs(a, b, c, d, t) || s.SolveTwoPairs(a, c, b, d, t) ||
        s.SolveTwoPairs(a, d, b, c, t) || s.SolveFourLast(a, b, c, d, t) ||
        s.SolveFourLast(b, c, d, a, t) || s.SolveFourLast(c, d, a, b, t) ||
        s.SolveFourLast(d, a, b, c, t))
        return Render(s.path);
    return "No solution!";
}

} // namespace quorix
