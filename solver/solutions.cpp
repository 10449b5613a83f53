// SPDX-License-Identifier: GPL-3.0-or-later
// Every distinct solution of a hand, found bottom-up over the hand's sub-multisets of cards with
// exact fractions, forms interned per call, and the most readable formula of each form kept.
#include "solver/solutions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorix {
namespace {

// ---- exact fractions

// Products of two fractions of the search before they are brought to lowest terms.
__extension__ typedef __int128 Wide;

/// A rational number in lowest terms with a positive denominator.
struct Fraction {
    std::int64_t num = 0;
    std::int64_t den = 1;

    bool Whole() const { return den == 1; }
};

/// Why an operation gave no value.
enum class Arith : std::uint8_t { Ok, DivideByZero, Overflow };

/// `a op b` for op one of + - x %, in lowest terms. Four values up to 32767 never come near 64
/// bits (the largest numerator is the product of all four), but a typed formula may hold any
/// number of numbers, so every step is checked.
Arith Apply(const Fraction& a, char op, const Fraction& b, Fraction& out) {
    constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
    if (a.num == kLowest || b.num == kLowest)
        return Arith::Overflow; // it has no opposite, which a division or a gcd may need
    std::int64_t num = 0, den = 0;
    if (a.den == 1 && b.den == 1) {
        // Whole numbers, the common case, need no common denominator.
        switch (op) {
        case '+':
            out.den = 1;
            return __builtin_add_overflow(a.num, b.num, &out.num) ? Arith::Overflow : Arith::Ok;
        case '-':
            out.den = 1;
            return __builtin_sub_overflow(a.num, b.num, &out.num) ? Arith::Overflow : Arith::Ok;
        case 'x':
            out.den = 1;
            return __builtin_mul_overflow(a.num, b.num, &out.num) ? Arith::Overflow : Arith::Ok;
        default:
            break;
        }
    }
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
    std::uint64_t hash = 0;
};

/// The forms met during one call, each stored once: two formulas have the same form exactly
/// when their ids are equal.
class Forms {
public:
    Forms() : slots_(64, -1) { one_ = Card(1); }

    /// The form of one card of value `value`.
    int Card(int value) {
        scratch_.clear();
        return Intern(Kind::Card, value);
    }

    /// The form of `a op b` for op one of + - x %, with the rule of the ones applied.
    int Combine(int a, char op, int b) {
        const int sign = op == '-' || op == '%' ? -1 : 1;
        const Kind kind = op == '+' || op == '-' ? Kind::Sum : Kind::Product;
        scratch_.clear();
        Append(a, kind, 1);
        Append(b, kind, sign);
        if (kind == Kind::Product) {
            const int one = one_;
            const bool other = std::any_of(scratch_.begin(), scratch_.end(),
                                           [&](const Part& p) { return p.form != one; });
            if (!other)
                return one; // cards 1 alone, whichever of them divide: one card 1
            std::erase_if(scratch_, [&](const Part& p) { return p.form == one; });
            if (scratch_.size() == 1 && scratch_[0].sign == 1)
                return scratch_[0].form; // a lone multiplier is the factor itself
        }
        std::sort(scratch_.begin(), scratch_.end());
        return Intern(kind, 0);
    }

    /// How many forms there are; ids run from 0 to one below.
    std::size_t Count() const { return nodes_.size(); }

    /// The form as text that does not depend on the order in which forms were met: a card is
    /// its value, a sum "(" its signed terms ")", a product "[" its factors "]" marked "*" or
    /// "/", terms and factors sorted as text.
    std::string Text(int id) {
        if (static_cast<std::size_t>(id) < texts_.size() && !texts_[id].empty())
            return texts_[id];
        std::string text;
        if (nodes_[id].kind == Kind::Card) {
            text = std::to_string(nodes_[id].card);
        } else {
            const bool sum = nodes_[id].kind == Kind::Sum;
            std::vector<std::string> parts;
            for (const Part& part : nodes_[id].parts) {
                parts.emplace_back(1, part.sign > 0 ? (sum ? '+' : '*') : (sum ? '-' : '/'));
                parts.back() += Text(part.form);
            }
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
    /// Adds the terms (for a sum) or factors (for a product) of form `id` to the parts being
    /// built, each with its sign times `sign`: a sum inside a sum, or a product inside a product,
    /// merges.
    void Append(int id, Kind kind, int sign) {
        const FormNode& node = nodes_[id];
        if (node.kind == kind) {
            for (const Part& part : node.parts)
                scratch_.push_back({part.sign * sign, part.form});
        } else {
            scratch_.push_back({sign, id});
        }
    }

    static std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
        return hash;
    }

    /// The id of the form of `kind` and `card` whose parts are `scratch_`, stored if new.
    int Intern(Kind kind, int card) {
        std::uint64_t hash =
            Mix(static_cast<std::uint64_t>(kind), static_cast<std::uint64_t>(card));
        for (const Part& part : scratch_)
            hash = Mix(hash, static_cast<std::uint64_t>(part.form) * 2 + (part.sign > 0));
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = hash & mask;
        for (; slots_[at] >= 0; at = (at + 1) & mask) {
            const FormNode& node = nodes_[slots_[at]];
            if (node.hash == hash && node.kind == kind && node.card == card &&
                node.parts == scratch_)
                return slots_[at];
        }
        const int id = static_cast<int>(nodes_.size());
        nodes_.push_back({kind, card, scratch_, hash});
        slots_[at] = id;
        if (nodes_.size() * 2 > slots_.size()) {
            // Keep the table at most half full, so that probes stay short.
            std::vector<int> wider(slots_.size() * 2, -1);
            for (const FormNode& node : nodes_) {
                std::size_t i = node.hash & (wider.size() - 1);
                while (wider[i] >= 0)
                    i = (i + 1) & (wider.size() - 1);
                wider[i] = static_cast<int>(&node - nodes_.data());
            }
            slots_ = std::move(wider);
        }
        return id;
    }

    std::vector<FormNode> nodes_;
    std::vector<int> slots_; // ids by hash, open addressing; -1 is a free slot
    std::vector<Part> scratch_;
    int one_ = 0; // the form of a card 1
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

/// The tokens of a shown formula of four cards, kept in place: four numbers, three operators
/// and at most two pairs of brackets, since only the two inner operations can need them.
struct Tokens {
    static constexpr std::size_t kMax = 11;
    std::uint8_t size = 0;
    std::array<char16_t, kMax> codes{};

    void Push(char16_t code) {
        if (size == kMax)
            throw std::logic_error("solutions: formula longer than four cards allow");
        codes[size++] = code;
    }
    void Append(const Tokens& more) {
        for (std::uint8_t i = 0; i < more.size; ++i)
            Push(more.codes[i]);
    }
    friend bool operator<(const Tokens& a, const Tokens& b) {
        return std::lexicographical_compare(a.codes.begin(), a.codes.begin() + a.size,
                                            b.codes.begin(), b.codes.begin() + b.size);
    }
};

/// A formula as it would be shown, with what decides which of several is shown.
struct Shown {
    bool valid = false;
    int brackets = 0;  // pairs of brackets
    int divisions = 0; // "%" signs
    Tokens tokens;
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

std::string ShownText(const Tokens& tokens) {
    std::string text;
    for (std::uint8_t i = 0; i < tokens.size; ++i) {
        const char16_t code = tokens.codes[i];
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
    std::vector<int> byForm; // the index in `entries` of each form id, or -1

    /// The entry of `form` with `value`, added if it is new.
    Entry& Of(int form, const Fraction& value) {
        if (byForm.size() <= static_cast<std::size_t>(form))
            byForm.resize(form + 64, -1);
        if (byForm[form] < 0) {
            byForm[form] = static_cast<int>(entries.size());
            entries.emplace_back();
            entries.back().form = form;
            entries.back().value = value;
        }
        return entries[byForm[form]];
    }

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
                            Tokens bracketed;
                            bracketed.Push(kOpen);
                            bracketed.Append(candidate.tokens);
                            bracketed.Push(kClose);
                            candidate.tokens = bracketed;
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
    joined.tokens = left.tokens;
    joined.tokens.Push(OperatorCode(op));
    joined.tokens.Append(right.tokens);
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
        Shown shown{true, 0, 0, {}};
        shown.tokens.Push(NumberCode(value));
        e.best[kCardTop][0] = shown;
        e.best[kCardTop][1] = shown;
        level.Of(e.form, e.value) = e;
        level.Finish();
        return level;
    }

    /// Adds to `out` every formula `a op b` and `b op a` with a from `x` and b from `y` whose
    /// value is one of `wanted`, or any value when `wanted` is empty; a value below 0 or a
    /// division by 0 is no formula.
    void Combine(const Level& x, const Level& y, Level& out, std::span<const Fraction> wanted) {
        for (const Entry& a : x.entries)
            for (const Entry& b : y.entries) {
                Add(a, '+', b, out, wanted, true);
                Add(a, 'x', b, out, wanted, true);
                Add(a, '-', b, out, wanted, false);
                Add(b, '-', a, out, wanted, false);
                Add(a, '%', b, out, wanted, false);
                Add(b, '%', a, out, wanted, false);
            }
    }

private:
    void Add(const Entry& a, char op, const Entry& b, Level& out, std::span<const Fraction> wanted,
             bool commutes) {
        // Most results are wanted nowhere, so they are first formed without lowest terms, in
        // 128 bits; every value here is 0 or more, so the denominator is positive.
        const Fraction& p = a.value;
        const Fraction& q = b.value;
        Wide num = 0, den = Wide{p.den} * q.den;
        switch (op) {
        case '+':
            num = Wide{p.num} * q.den + Wide{q.num} * p.den;
            break;
        case '-':
            num = Wide{p.num} * q.den - Wide{q.num} * p.den;
            break;
        case 'x':
            num = Wide{p.num} * q.num;
            break;
        default:
            if (q.num == 0)
                return;
            num = Wide{p.num} * q.den;
            den = Wide{p.den} * q.num;
            break;
        }
        if (num < 0)
            return;
        if (!wanted.empty() && std::none_of(wanted.begin(), wanted.end(), [&](const Fraction& t) {
                return num * t.den == Wide{t.num} * den;
            }))
            return;
        constexpr Wide kLimit = std::numeric_limits<std::int64_t>::max();
        if (num > kLimit || den > kLimit) // cannot happen for four values up to 32767
            throw std::logic_error("solutions: fraction out of range");
        Fraction value{static_cast<std::int64_t>(num), static_cast<std::int64_t>(den)};
        if (value.den != 1) {
            const std::int64_t g = std::gcd(value.num, value.den);
            value = {value.num / g, value.den / g};
        }
        Entry& e = out.Of(forms_.Combine(a.form, op, b.form), value);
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
    std::array<std::uint64_t, 16> held{}; // the values of each set, packed in ascending order
    for (int mask = 1; mask < 16; ++mask) {
        for (int i = 0; i < 4; ++i)
            if (mask >> i & 1)
                held[mask] = held[mask] << 16 | static_cast<std::uint64_t>(v[i] + 1);
        alike[mask] = mask;
        for (int earlier = 1; earlier < mask; ++earlier)
            if (held[earlier] == held[mask]) {
                alike[mask] = earlier;
                break;
            }
    }

    Forms forms;
    Search search(forms);
    std::array<Level, 16> levels;
    for (int i = 0; i < 4; ++i)
        if (alike[1 << i] == 1 << i)
            levels[1 << i] = search.Card(v[i]);
    for (int mask = 3; mask < 15; ++mask)
        if (std::popcount(static_cast<unsigned>(mask)) == 2 && alike[mask] == mask) {
            const int low = mask & -mask;
            search.Combine(levels[alike[low]], levels[alike[mask ^ low]], levels[mask], {});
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
        std::vector<int> seen;
        for (int i = 0; i < 4; ++i) {
            const int bit = 1 << i;
            if (!(mask & bit) || std::find(seen.begin(), seen.end(), v[i]) != seen.end())
                continue;
            seen.push_back(v[i]);
            search.Combine(levels[alike[bit]], levels[alike[mask ^ bit]], levels[mask], wanted);
        }
        levels[mask].Finish();
    }

    // All four: one card beside three, or two beside two; only 24 is kept.
    Level& top = levels[15];
    const Fraction makes24[] = {{24, 1}};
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
