// SPDX-License-Identifier: GPL-3.0-or-later
// Every distinct solution of a hand, found bottom-up over the hand's sub-multisets of cards with
// exact fractions, forms interned per call, and the most readable formula of each form kept.
#include "solver/solutions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorix {
namespace {

// ---- exact fractions

/// A rational number in lowest terms with a positive denominator.
struct Fraction {
    std::int64_t num = 0;
    std::int64_t den = 1;

    bool Whole() const { return den == 1; }
    friend bool operator==(const Fraction&, const Fraction&) = default;
};

/// Why an operation gave no value.
enum class Arith : std::uint8_t { Ok, DivideByZero, Overflow };

/// `a op b` for op one of + - x %, in lowest terms. Four values up to 32767 never come near 64
/// bits (the largest numerator is the product of all four), but a typed formula may hold any
/// number of numbers, so every step is checked.
Arith Apply(const Fraction& a, char op, const Fraction& b, Fraction& out) {
    std::int64_t num = 0, den = 0;
    switch (op) {
    case '+':
    case '-': {
        const std::int64_t g = std::gcd(a.den, b.den);
        std::int64_t left = 0, right = 0;
        if (__builtin_mul_overflow(a.num, b.den / g, &left) ||
            __builtin_mul_overflow(b.num, a.den / g, &right) ||
            __builtin_mul_overflow(a.den / g, b.den, &den))
            return Arith::Overflow;
        if (op == '+' ? __builtin_add_overflow(left, right, &num)
                      : __builtin_sub_overflow(left, right, &num))
            return Arith::Overflow;
        break;
    }
    case 'x':
    case '%': {
        std::int64_t bNum = b.num, bDen = b.den;
        if (op == '%') {
            if (b.num == 0)
                return Arith::DivideByZero;
            bNum = b.num < 0 ? -b.den : b.den;
            bDen = b.num < 0 ? -b.num : b.num;
        }
        // Cancelling crosswise first keeps the products as small as the result; both
        // denominators are positive, so neither divisor is 0.
        const std::int64_t g1 = std::gcd(a.num, bDen);
        const std::int64_t g2 = std::gcd(bNum, a.den);
        if (__builtin_mul_overflow(a.num / g1, bNum / g2, &num) ||
            __builtin_mul_overflow(a.den / g2, bDen / g1, &den))
            return Arith::Overflow;
        break;
    }
    default:
        return Arith::Overflow;
    }
    if (num == 0) {
        out = {0, 1};
        return Arith::Ok;
    }
    const std::int64_t g = std::gcd(num, den);
    out = {num / g, den / g};
    return Arith::Ok;
}

// ---- forms

/// What a form is at its top.
enum class Kind : std::uint8_t { Card, Sum, Product };

/// One term of a sum (sign +1 or -1) or one factor of a product (exponent +1 or -1).
struct Part {
    int sign = 1;
    int form = 0;
    friend auto operator<=>(const Part&, const Part&) = default;
};

/// A form in lowest terms: a card, or a sum whose terms are no sums, or a product whose factors
/// are no products, after the rule of the ones.
struct FormNode {
    Kind kind = Kind::Card;
    int card = 0;
    std::vector<Part> parts; // sorted, so that equal multisets are equal vectors
};

/// The forms met during one call, each stored once: two formulas have the same form exactly
/// when their ids are equal.
class Forms {
public:
    /// The form of one card of value `value`.
    int Card(int value) {
        FormNode node;
        node.card = value;
        return Intern(std::move(node));
    }

    /// The form of `a op b` for op one of + - x %, with the rule of the ones applied.
    int Combine(int a, char op, int b) {
        const int sign = op == '-' || op == '%' ? -1 : 1;
        const Kind kind = op == '+' || op == '-' ? Kind::Sum : Kind::Product;
        FormNode node;
        node.kind = kind;
        Append(node.parts, a, kind, 1);
        Append(node.parts, b, kind, sign);
        if (kind == Kind::Product) {
            const int one = Card(1);
            const bool other = std::any_of(node.parts.begin(), node.parts.end(),
                                           [&](const Part& p) { return p.form != one; });
            if (!other)
                return one; // cards 1 alone, whichever of them divide: one card 1
            std::erase_if(node.parts, [&](const Part& p) { return p.form == one; });
            if (node.parts.size() == 1 && node.parts[0].sign == 1)
                return node.parts[0].form; // a lone multiplier is the factor itself
        }
        std::sort(node.parts.begin(), node.parts.end());
        return Intern(std::move(node));
    }

    /// The form as text that does not depend on the order in which forms were met: a card is
    /// its value, a sum "(" its signed terms ")", a product "[" its factors "]" marked "*" or
    /// "/", terms and factors sorted as text.
    std::string Text(int id) {
        if (static_cast<std::size_t>(id) < texts_.size() && !texts_[id].empty())
            return texts_[id];
        const FormNode& node = nodes_[id];
        std::string text;
        if (node.kind == Kind::Card) {
            text = std::to_string(node.card);
        } else {
            const bool sum = node.kind == Kind::Sum;
            std::vector<std::string> parts;
            for (const Part& part : nodes_[id].parts)
                parts.push_back((part.sign > 0 ? (sum ? "+" : "*") : (sum ? "-" : "/")) +
                                Text(part.form));
            std::sort(parts.begin(), parts.end());
            text = sum ? "(" : "[";
            for (const std::string& part : parts)
                text += part;
            text += sum ? ")" : "]";
        }
        texts_.resize(std::max(texts_.size(), static_cast<std::size_t>(id) + 1));
        texts_[id] = text;
        return text;
    }

private:
    /// Adds the terms (for a sum) or factors (for a product) of form `id` to `parts`, each
    /// with its sign times `sign`: a sum inside a sum, or a product inside a product, merges.
    void Append(std::vector<Part>& parts, int id, Kind kind, int sign) const {
        const FormNode& node = nodes_[id];
        if (node.kind == kind) {
            for (const Part& part : node.parts)
                parts.push_back({part.sign * sign, part.form});
        } else {
            parts.push_back({sign, id});
        }
    }

    int Intern(FormNode&& node) {
        std::string key(1, static_cast<char>(node.kind));
        const auto put = [&key](int n) { key.append(reinterpret_cast<const char*>(&n), sizeof n); };
        put(node.card);
        for (const Part& part : node.parts) {
            put(part.sign * (part.form + 1));
        }
        const auto [at, added] =
            index_.try_emplace(std::move(key), static_cast<int>(nodes_.size()));
        if (added)
            nodes_.push_back(std::move(node));
        return at->second;
    }

    std::vector<FormNode> nodes_;
    std::unordered_map<std::string, int> index_;
    std::vector<std::string> texts_;
};

// ---- shown formulas

// A shown formula is kept as token codes whose order is the order in which formulas of equal
// bracket and division counts are preferred: "(" before any number, numbers by value, then ")",
// then + - x %.
constexpr char16_t kOpen = 0;
constexpr char16_t kClose = 0xff00;
constexpr char16_t OperatorCode(char op) {
    return op == '+' ? 0xff01 : op == '-' ? 0xff02 : op == 'x' ? 0xff03 : 0xff04;
}
constexpr char16_t NumberCode(int value) {
    return static_cast<char16_t>(1 + value);
}

/// A formula as it would be shown, with what decides which of several is shown.
struct Shown {
    bool valid = false;
    int brackets = 0;  // pairs of brackets
    int divisions = 0; // "%" signs
    std::u16string tokens;
};

/// Whether `a` is to be shown rather than `b`: an existing one with fewer brackets, then fewer
/// divisions, then the one that reads first.
bool Preferred(const Shown& a, const Shown& b) {
    if (!a.valid)
        return false;
    if (!b.valid)
        return true;
    if (a.brackets != b.brackets)
        return a.brackets < b.brackets;
    if (a.divisions != b.divisions)
        return a.divisions < b.divisions;
    return a.tokens < b.tokens;
}

std::string ShownText(const std::u16string& tokens) {
    std::string text;
    for (const char16_t code : tokens) {
        if (code == kOpen)
            text += '(';
        else if (code == kClose)
            text += ')';
        else if (code > kClose)
            text += "+-x%"[code - OperatorCode('+')];
        else
            text += std::to_string(code - 1);
    }
    return text;
}

/// The operation at the top of a shown formula, which decides where it needs brackets.
enum Top { kCardTop, kAdditiveTop, kMultiplicativeTop, kTops };
/// Where a formula stands: as the left or right operand of an additive or multiplicative op.
enum Place {
    kLeftOfAdditive,
    kRightOfAdditive,
    kLeftOfMultiplicative,
    kRightOfMultiplicative,
    kPlaces
};

/// Whether a formula with `top` needs brackets at `place` for the evaluator to read it back as
/// the same tree: operations bind left to right, and x % bind before + -.
constexpr bool NeedsBrackets(Place place, int top) {
    switch (place) {
    case kLeftOfAdditive:
        return false;
    case kRightOfAdditive:
    case kLeftOfMultiplicative:
        return top == kAdditiveTop;
    default:
        return top != kCardTop;
    }
}

// ---- the search

/// Everything known about one form over one set of cards: its value and, by the operation at
/// the top and by whether every part is a whole number ([1]) or not necessarily ([0]), the
/// formula of that form to be shown.
struct Entry {
    int form = 0;
    Fraction value;
    Shown best[kTops][2];
    Shown operand[kPlaces][2]; // the best of `best` standing at each place, with its brackets
};

/// The distinct forms over one set of cards.
struct Level {
    std::vector<Entry> entries;
    std::unordered_map<int, std::size_t> byForm;

    /// Fills `operand` of every entry from its `best`; called once the level is complete.
    void Finish() {
        for (Entry& e : entries)
            for (int place = 0; place < kPlaces; ++place)
                for (int whole = 0; whole < 2; ++whole) {
                    Shown& chosen = e.operand[place][whole];
                    for (int top = 0; top < kTops; ++top) {
                        Shown candidate = e.best[top][whole];
                        if (candidate.valid && NeedsBrackets(static_cast<Place>(place), top)) {
                            ++candidate.brackets;
                            candidate.tokens = kOpen + candidate.tokens + kClose;
                        }
                        if (Preferred(candidate, chosen))
                            chosen = std::move(candidate);
                    }
                }
    }
};

/// The shown formula `left op right` from two operands already at their places.
Shown Join(const Shown& left, char op, const Shown& right) {
    Shown joined;
    if (!left.valid || !right.valid)
        return joined;
    joined.valid = true;
    joined.brackets = left.brackets + right.brackets;
    joined.divisions = left.divisions + right.divisions + (op == '%');
    joined.tokens.reserve(left.tokens.size() + 1 + right.tokens.size());
    joined.tokens = left.tokens;
    joined.tokens += OperatorCode(op);
    joined.tokens += right.tokens;
    return joined;
}

class Search {
public:
    explicit Search(Forms& forms) : forms_(forms) {}

    /// The level of one card.
    Level Card(int value) {
        Level level;
        Entry e;
        e.form = forms_.Card(value);
        e.value = {value, 1};
        Shown shown{true, 0, 0, std::u16string(1, NumberCode(value))};
        e.best[kCardTop][0] = shown;
        e.best[kCardTop][1] = shown;
        level.byForm[e.form] = 0;
        level.entries.push_back(std::move(e));
        level.Finish();
        return level;
    }

    /// Adds to `out` every formula `a op b` and `b op a` with a from `x` and b from `y` whose
    /// value `keep` accepts; a value below 0 or a division by 0 is no formula.
    template <class Keep> void Combine(const Level& x, const Level& y, Level& out, Keep keep) {
        for (const Entry& a : x.entries)
            for (const Entry& b : y.entries) {
                Add(a, '+', b, out, keep, true);
                Add(a, 'x', b, out, keep, true);
                Add(a, '-', b, out, keep, false);
                Add(b, '-', a, out, keep, false);
                Add(a, '%', b, out, keep, false);
                Add(b, '%', a, out, keep, false);
            }
    }

private:
    template <class Keep>
    void Add(const Entry& a, char op, const Entry& b, Level& out, Keep& keep, bool commutes) {
        Fraction value;
        const Arith result = Apply(a.value, op, b.value, value);
        if (result == Arith::DivideByZero || (result == Arith::Ok && value.num < 0))
            return;
        if (result == Arith::Overflow) // cannot happen for four values up to 32767
            throw std::logic_error("solutions: fraction out of range");
        if (!keep(value))
            return;
        const int form = forms_.Combine(a.form, op, b.form);
        const auto [at, added] = out.byForm.try_emplace(form, out.entries.size());
        if (added) {
            out.entries.emplace_back();
            out.entries.back().form = form;
            out.entries.back().value = value;
        }
        Entry& e = out.entries[at->second];
        const bool additive = op == '+' || op == '-';
        const Place left = additive ? kLeftOfAdditive : kLeftOfMultiplicative;
        const Place right = additive ? kRightOfAdditive : kRightOfMultiplicative;
        const int top = additive ? kAdditiveTop : kMultiplicativeTop;
        for (int whole = 0; whole < 2; ++whole) {
            if (whole && !value.Whole())
                break;
            Shown candidate = Join(a.operand[left][whole], op, b.operand[right][whole]);
            if (commutes) {
                Shown swapped = Join(b.operand[left][whole], op, a.operand[right][whole]);
                if (Preferred(swapped, candidate))
                    candidate = std::move(swapped);
            }
            if (Preferred(candidate, e.best[top][whole]))
                e.best[top][whole] = std::move(candidate);
        }
    }

    Forms& forms_;
};

/// The values as the start of a form key: "1 6 8 10:".
std::string ValuesKey(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    std::string key;
    for (const int v : values) {
        key += key.empty() ? "" : " ";
        key += std::to_string(v);
    }
    return key + ":";
}

// ---- reading a typed formula

/// Reads a display formula by recursive descent into its form and value.
class FormulaReader {
public:
    FormulaReader(std::string_view text, Forms& forms) : text_(text), forms_(forms) {}

    /// The form of the whole text, or nothing.
    std::optional<int> Read() {
        const auto whole = Expression(0);
        if (!whole || at_ != text_.size())
            return std::nullopt;
        return whole->form;
    }
    std::vector<int> values;

private:
    struct Value {
        int form;
        Fraction value;
    };

    // The depth of brackets is bounded so that no text can exhaust the stack.
    static constexpr int kMaxDepth = 200;

    std::optional<Value> Join(const Value& a, char op, const Value& b) {
        Fraction value;
        if (Apply(a.value, op, b.value, value) != Arith::Ok)
            return std::nullopt;
        return Value{forms_.Combine(a.form, op, b.form), value};
    }

    // expression = term { ("+" | "-") term }
    std::optional<Value> Expression(int depth) {
        auto value = Term(depth);
        while (value && at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
            const char op = text_[at_++];
            const auto right = Term(depth);
            value = right ? Join(*value, op, *right) : std::nullopt;
        }
        return value;
    }

    // term = factor { ("x" | "%") factor }
    std::optional<Value> Term(int depth) {
        auto value = Factor(depth);
        while (value && at_ < text_.size() && (text_[at_] == 'x' || text_[at_] == '%')) {
            const char op = text_[at_++];
            const auto right = Factor(depth);
            value = right ? Join(*value, op, *right) : std::nullopt;
        }
        return value;
    }

    // factor = number | "(" expression [")"]; a bracket still open at the end is closed there,
    // as the game closes it before judging.
    std::optional<Value> Factor(int depth) {
        if (at_ < text_.size() && text_[at_] == '(') {
            if (depth >= kMaxDepth)
                return std::nullopt;
            ++at_;
            auto inner = Expression(depth + 1);
            if (at_ < text_.size() && text_[at_] == ')')
                ++at_;
            else if (at_ != text_.size())
                return std::nullopt;
            return inner;
        }
        int number = 0;
        const std::size_t start = at_;
        for (; at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9'; ++at_) {
            number = number * 10 + (text_[at_] - '0');
            if (number > 32767)
                return std::nullopt;
        }
        if (at_ == start)
            return std::nullopt;
        values.push_back(number);
        return Value{forms_.Card(number), {number, 1}};
    }

    std::string_view text_;
    std::size_t at_ = 0;
    Forms& forms_;
};

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

std::vector<Solution> Solutions(std::span<const int> given) {
    if (given.size() != 4)
        throw std::invalid_argument("solutions: a hand has four values");
    std::array<int, 4> v;
    std::copy(given.begin(), given.end(), v.begin());
    if (std::any_of(v.begin(), v.end(), [](int x) { return x < 0 || x > 32767; }))
        throw std::invalid_argument("solutions: values are 0 to 32767");
    std::sort(v.begin(), v.end());

    // Sets of cards are bit masks over the sorted values; sets with the same values are alike,
    // so each is worked out once, for the first mask that holds those values.
    std::array<int, 16> alike{};
    for (int mask = 1; mask < 16; ++mask) {
        alike[mask] = mask;
        for (int earlier = 1; earlier < mask; ++earlier) {
            if (std::popcount(static_cast<unsigned>(earlier)) !=
                std::popcount(static_cast<unsigned>(mask)))
                continue;
            std::vector<int> a, b;
            for (int i = 0; i < 4; ++i) {
                if (earlier >> i & 1)
                    a.push_back(v[i]);
                if (mask >> i & 1)
                    b.push_back(v[i]);
            }
            if (a == b) {
                alike[mask] = earlier;
                break;
            }
        }
    }

    Forms forms;
    Search search(forms);
    std::array<Level, 16> levels;
    const auto all = [](const Fraction&) { return true; };
    for (int i = 0; i < 4; ++i)
        if (alike[1 << i] == 1 << i)
            levels[1 << i] = search.Card(v[i]);
    for (int mask = 3; mask < 15; ++mask)
        if (std::popcount(static_cast<unsigned>(mask)) == 2 && alike[mask] == mask) {
            const int low = mask & -mask;
            search.Combine(levels[alike[low]], levels[alike[mask ^ low]], levels[mask], all);
            levels[mask].Finish();
        }

    // Three cards matter only as the part beside the fourth card, so only the values that the
    // fourth card c can turn into 24 are kept: 24-c, 24+c, c-24, 24/c, 24c, c/24.
    for (int mask = 7; mask < 15; ++mask) {
        if (std::popcount(static_cast<unsigned>(mask)) != 3 || alike[mask] != mask)
            continue;
        const int fourth = v[std::countr_zero(static_cast<unsigned>(15 ^ mask))];
        std::vector<Fraction> wanted;
        const Fraction c{fourth, 1}, goal{24, 1};
        const std::tuple<Fraction, char, Fraction> ways[] = {{goal, '-', c}, {goal, '+', c},
                                                             {c, '-', goal}, {goal, '%', c},
                                                             {goal, 'x', c}, {c, '%', goal}};
        for (const auto& [a, op, b] : ways) {
            Fraction target;
            if (Apply(a, op, b, target) == Arith::Ok && target.num >= 0)
                wanted.push_back(target);
        }
        const auto useful = [&](const Fraction& f) {
            return std::find(wanted.begin(), wanted.end(), f) != wanted.end();
        };
        std::vector<int> seen;
        for (int i = 0; i < 4; ++i) {
            const int bit = 1 << i;
            if (!(mask & bit) || std::find(seen.begin(), seen.end(), v[i]) != seen.end())
                continue;
            seen.push_back(v[i]);
            search.Combine(levels[alike[bit]], levels[alike[mask ^ bit]], levels[mask], useful);
        }
        levels[mask].Finish();
    }

    // All four: one card beside three, or two beside two; only 24 is kept.
    Level& top = levels[15];
    const auto makes24 = [](const Fraction& f) { return f == Fraction{24, 1}; };
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        const int bit = 1 << i;
        if (std::find(seen.begin(), seen.end(), v[i]) != seen.end())
            continue;
        seen.push_back(v[i]);
        search.Combine(levels[alike[bit]], levels[alike[15 ^ bit]], top, makes24);
    }
    std::vector<std::pair<int, int>> pairs;
    for (const int mask : {3, 5, 9}) {
        const std::pair<int, int> split = std::minmax(alike[mask], alike[15 ^ mask]);
        if (std::find(pairs.begin(), pairs.end(), split) != pairs.end())
            continue;
        pairs.push_back(split);
        search.Combine(levels[split.first], levels[split.second], top, makes24);
    }

    struct Found {
        Shown shown;
        Solution solution;
    };
    std::vector<Found> found;
    const std::string valuesKey = ValuesKey({v.begin(), v.end()});
    for (const Entry& e : top.entries) {
        Found f;
        for (const int whole : {1, 0}) {
            for (int t = 0; t < kTops; ++t)
                if (Preferred(e.best[t][whole], f.shown))
                    f.shown = e.best[t][whole];
            if (f.shown.valid) {
                f.solution.needsFraction = !whole;
                break;
            }
        }
        f.solution.formula = ShownText(f.shown.tokens);
        f.solution.form = valuesKey + forms.Text(e.form);
        found.push_back(std::move(f));
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.solution.needsFraction != b.solution.needsFraction)
            return b.solution.needsFraction;
        return Preferred(a.shown, b.shown);
    });
    std::vector<Solution> solutions;
    for (Found& f : found)
        solutions.push_back(std::move(f.solution));
    return solutions;
}

int Difficulty(std::span<const Solution> solutions) {
    if (solutions.empty())
        return 3;
    const auto whole = std::count_if(solutions.begin(), solutions.end(),
                                     [](const Solution& s) { return !s.needsFraction; });
    if (whole == 0)
        return 5;
    if (whole == 1)
        return 4;
    if (whole == 2)
        return 3;
    if (whole <= 4)
        return 2;
    return 1;
}

std::optional<std::string> FormOf(std::string_view formula) {
    std::string_view text = formula;
    if (const std::size_t equals = text.find('='); equals != std::string_view::npos) {
        if (Trimmed(text.substr(equals + 1)) != "24")
            return std::nullopt;
        text = text.substr(0, equals);
    }
    text = Trimmed(text);
    Forms forms;
    FormulaReader reader(text, forms);
    const auto form = reader.Read();
    if (!form)
        return std::nullopt;
    return ValuesKey(reader.values) + forms.Text(*form);
}

std::optional<std::size_t> MatchSolution(std::string_view formula,
                                         std::span<const Solution> solutions) {
    const auto form = FormOf(formula);
    if (!form)
        return std::nullopt;
    for (std::size_t i = 0; i < solutions.size(); ++i)
        if (solutions[i].form == *form)
            return i;
    return std::nullopt;
}

} // namespace quorix
