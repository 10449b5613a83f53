// SPDX-License-Identifier: GPL-3.0-or-later
// The 24 search: a fixed family of formula shapes tried in a fixed order, first fit wins.
#include "solver/solver.h"

#include "arith/formula.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>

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

// Most pairs fit none of the targets asked of them: that is where a search without an answer
// spends its time. So the three `SolveThreeLast` steps of one `SolveThree` are checked at once,
// one step per lane of a vector (a GCC and Clang extension), against every `SolvePair` test of
// every target: the same float differences, squared and held against a tolerance a little wider
// than `NearlyEqual`'s, so that the check never passes over a fit. Only what it lets through
// gets the real tests.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = std::int32_t __attribute__((vector_size(16)));

/// The numbers of one `SolveThree` set, laid out once for all the targets asked of it: lane 0
/// holds the pair p, q with r last, lane 1 the pair q, r with p last, lane 2 the pair r, p with
/// q last; lane 3 is never a fit.
struct Triple {
    Whole pair[3][2];
    Whole last[3];
    Lanes n, divisor, sum, pq, qp, product, fp, fq;
    LaneMask lastNonZero;

    Triple(Whole p, Whole q, Whole r)
        : pair{{p, q}, {q, r}, {r, p}}, last{r, p, q}, lastNonZero{r != 0, p != 0, q != 0, 0} {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const auto fr = static_cast<float>(r), fp0 = static_cast<float>(p),
                   fq0 = static_cast<float>(q);
        n = Lanes{fr, fp0, fq0, 1};
        // Dividing by a last 0 is never tried; 1 stands in for it so that no lane divides by 0.
        divisor = Lanes{r != 0 ? fr : 1, p != 0 ? fp0 : 1, q != 0 ? fq0 : 1, 1};
        // Whole vectors at once: filling lanes one by one goes through memory and stalls.
        const auto f = [](Whole x) { return static_cast<float>(x); };
        sum = Lanes{f(p + q), f(q + r), f(r + p), nan};
        pq = Lanes{f(p - q), f(q - r), f(r - p), nan};
        qp = Lanes{f(q - p), f(r - q), f(p - r), nan};
        product = Lanes{f(p * q), f(q * r), f(r * p), nan};
        fp = Lanes{f(p), f(q), f(r), nan};
        fq = Lanes{f(q), f(r), f(p), nan};
    }

    /// The lanes in which some `SolvePair` test may hold for the target of that lane.
    LaneMask MayFit(Lanes target) const {
        constexpr float wide = 0.0011f * 0.0011f;
        const Lanes dSum = sum - target, dPq = pq - target, dQp = qp - target,
                    dProduct = product - target, dOverP = fp * target - fq,
                    dOverQ = fq * target - fp;
        return (dSum * dSum < wide) | (dPq * dPq < wide) | (dQp * dQp < wide) |
               (dProduct * dProduct < wide) | (dOverP * dOverP < wide) | (dOverQ * dOverQ < wide);
    }
};

/// What the quick check let through for one `SolveThree` target: per step of `SolveThreeLast`
/// the lanes (the three last numbers) that may fit, and per lane whether any step may.
struct ThreeFits {
    LaneMask step[4];
    LaneMask any;
    bool Any() const { return (any[0] | any[1] | any[2]) != 0; }
};

/// The quick check of all twelve `SolveThreeLast` targets of `triple` for the target t.
ThreeFits QuickCheck(const Triple& triple, float t) {
    // The same targets as `SolveThreeLast` computes, lane by lane: |t - n| is t - n above n and
    // n - t otherwise, exactly, as float subtraction is symmetric.
    const Lanes target = Lanes{t, t, t, t};
    const Lanes difference = target - triple.n;
    ThreeFits fits;
    fits.step[0] = triple.MayFit(difference < 0 ? -difference : difference);
    fits.step[1] = triple.MayFit(triple.n + target);
    fits.step[2] = triple.MayFit(triple.n * target) & triple.lastNonZero;
    fits.step[3] = triple.MayFit(target / triple.divisor) & triple.lastNonZero;
    fits.any = fits.step[0] | fits.step[1] | fits.step[2] | fits.step[3];
    return fits;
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
    /// (`SolveThreeLast`); `mayFit` tells which of the four steps the quick check let through.
    bool SolveThreeLast(Whole p, Whole q, Whole r, float t, const bool (&mayFit)[4]) {
        const auto n = static_cast<float>(r);
        const bool above = t > n;
        path.threeN = r;
        // Each target is rounded to float before use; a last 0 never occurs with card values,
        // and dividing by it, or dividing the target by it, would be a division by zero.
        if (mayFit[0] && SetThree(above ? LastOp::APlusN : LastOp::NMinusA) &&
            SolvePair(p, q, above ? t - n : n - t))
            return true;
        if (mayFit[1] && SetThree(LastOp::AMinusN) && SolvePair(p, q, n + t))
            return true;
        if (r == 0)
            return false;
        if (mayFit[2] && SetThree(LastOp::AOverN) && SolvePair(p, q, n * t))
            return true;
        return mayFit[3] && SetThree(LastOp::ATimesN) && SolvePair(p, q, t / n);
    }

    /// A formula of p, q, r: r, then p, then q applied last (`SolveThree`), for the numbers of
    /// `triple`, once `fits` (from `QuickCheck` with the same target) has let something through.
    bool SolveThree(const Triple& triple, float t, const ThreeFits& fits) {
        for (int i = 0; i < 3; ++i) {
            if (fits.any[i] == 0)
                continue;
            const bool mayFit[4] = {fits.step[0][i] != 0, fits.step[1][i] != 0,
                                    fits.step[2][i] != 0, fits.step[3][i] != 0};
            if (SolveThreeLast(triple.pair[i][0], triple.pair[i][1], triple.last[i], t, mayFit))
                return true;
        }
        return false;
    }

    /// A formula of all four in which s is applied last to a formula of p, q, r
    /// (`SolveFourLast`).
    bool SolveFourLast(Whole p, Whole q, Whole r, Whole s, float t) {
        const auto n = static_cast<float>(s);
        const bool above = t > n;
        // "(A)%0" would divide by zero whatever A is, and so would the targets t/0 and 0/t.
        const struct {
            bool tried;
            LastOp op;
            float target;
        } steps[5] = {
            {true, above ? LastOp::APlusN : LastOp::NMinusA, above ? t - n : n - t},
            {true, LastOp::AMinusN, n + t},
            {s != 0, LastOp::AOverN, n * t},
            {s != 0, LastOp::ATimesN, s != 0 ? t / n : 0},
            {t != 0, LastOp::NOverA, t != 0 ? n / t : 0},
        };
        // The five checks do not depend on each other, so they run side by side before the
        // steps are tried in their order.
        const Triple triple(p, q, r);
        ThreeFits fits[5];
        for (int i = 0; i < 5; ++i)
            fits[i] = QuickCheck(triple, steps[i].target);
        path.shape = Shape::LastNumber;
        path.fourN = s;
        for (int i = 0; i < 5; ++i) {
            path.fourOp = steps[i].op;
            if (steps[i].tried && fits[i].Any() && SolveThree(triple, steps[i].target, fits[i]))
                return true;
        }
        return false;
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
    /// Records the three-number step about to be tried; answers true so that it chains in front
    /// of that step.
    bool SetThree(LastOp op) {
        path.threeOp = op;
        return true;
    }

    /// Tries p, q and the pair value v of the pair text first-op-second as three numbers.
    bool WithPair(Whole p, Whole q, Whole first, char op, Whole second, Whole v, float t) {
        path.shape = Shape::TwoPairs;
        path.pairFirst = first;
        path.pairValueOp = op;
        path.pairSecond = second;
        path.pairValue = v;
        const Triple triple(p, q, v);
        const ThreeFits fits = QuickCheck(triple, t);
        return fits.Any() && SolveThree(triple, t, fits);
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

/// A formula text built in a fixed buffer, so that writing the answer allocates only the final
/// string. The longest text four 16-bit values can give is under 40 characters.
class Text {
public:
    void Add(char c) {
        if (size_ < sizeof chars_)
            chars_[size_++] = c;
    }
    void Add(std::string_view piece) {
        for (const char c : piece)
            Add(c);
    }
    /// Writes n as its decimal digits.
    void Add(Whole n) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        Add(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    std::string_view View() const { return {chars_, size_}; }

private:
    char chars_[96];
    std::size_t size_ = 0;
};

/// The text of a two-number formula, as `SolvePair` writes it.
Text PairText(PairOp op, Whole p, Whole q) {
    const bool pFirst = op == PairOp::PPlusQ || op == PairOp::PMinusQ || op == PairOp::PTimesQ ||
                        op == PairOp::POverQ;
    char sign = '+';
    if (op == PairOp::PMinusQ || op == PairOp::QMinusP)
        sign = '-';
    else if (op == PairOp::PTimesQ)
        sign = 'x';
    else if (op == PairOp::QOverP || op == PairOp::POverQ)
        sign = '%';
    Text text;
    text.Add(pFirst ? p : q);
    text.Add(sign);
    text.Add(pFirst ? q : p);
    return text;
}

/// The text of the last number n applied to the rest formula a.
Text LastText(LastOp op, const Text& a, Whole n) {
    Text text;
    switch (op) {
    case LastOp::APlusN:
    case LastOp::AMinusN:
        text.Add(a.View());
        text.Add(op == LastOp::APlusN ? '+' : '-');
        text.Add(n);
        break;
    case LastOp::NMinusA:
    case LastOp::NOverA:
        text.Add(n);
        text.Add(op == LastOp::NMinusA ? "-(" : "%(");
        text.Add(a.View());
        text.Add(')');
        break;
    case LastOp::AOverN:
    case LastOp::ATimesN:
        text.Add('(');
        text.Add(a.View());
        text.Add(op == LastOp::AOverN ? ")%" : ")x");
        text.Add(n);
        break;
    }
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

/// Puts "(" pairText ")" in the place of the first number of `formula` whose value is v, and
/// appends "=24" (`SubstitutePair`).
Text SubstitutePair(const Text& formula, Whole v, const Text& pairText) {
    const std::string_view a = formula.View();
    Text text;
    bool replaced = false;
    for (std::size_t i = 0; i < a.size();) {
        if (!IsDigit(a[i])) {
            text.Add(a[i++]);
            continue;
        }
        std::size_t end = i;
        Whole number = 0;
        bool fits = true;
        for (; end < a.size() && IsDigit(a[end]); ++end) {
            fits = fits && number < 100'000'000'000'000;
            number = number * 10 + (a[end] - '0');
        }
        if (!replaced && fits && number == v) {
            text.Add('(');
            text.Add(pairText.View());
            text.Add(')');
            replaced = true;
        } else {
            text.Add(a.substr(i, end - i));
        }
        i = end;
    }
    text.Add("=24");
    return text;
}

/// The answer text of a finished search, "=24" included.
std::string Render(const Path& path) {
    Text pair = PairText(path.pairOp, path.p, path.q);
    switch (path.shape) {
    case Shape::EqualPair:
        pair.Add('+');
        pair.Add(path.equalR);
        pair.Add('-');
        pair.Add(path.equalS);
        pair.Add("=24");
        return std::string(pair.View());
    case Shape::TwoPairs: {
        Text b;
        b.Add(path.pairFirst);
        b.Add(path.pairValueOp);
        b.Add(path.pairSecond);
        return std::string(
            SubstitutePair(LastText(path.threeOp, pair, path.threeN), path.pairValue, b).View());
    }
    case Shape::LastNumber: {
        Text text = LastText(path.fourOp, LastText(path.threeOp, pair, path.threeN), path.fourN);
        text.Add("=24");
        return std::string(text.View());
    }
    }
    return std::string(pair.View());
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

std::string SolutionText(const std::optional<Formula>& solution) {
    return solution ? FormulaText(*solution) + "=24" : "No solution!";
}

} // namespace quorix
