// SPDX-License-Identifier: GPL-3.0-or-later
// The expression evaluator: a one-token look-ahead tokenizer and a precedence-level parser,
// both living in a small object on the caller's stack for the length of one evaluation.
#include "arith/eval.h"

#include "arith/numtext.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace quorix {
namespace {

// Kinds of token. The texts the player can see (TokenText) are kept apart, in the token's
// characters; a kind only decides which rule applies.
enum class Kind : std::uint8_t {
    End, // the end of the input
    Num,
    LongNum, // a number too long for the exact path: read in full when it is used
    Id,
    And,
    Eqv,
    Imp,
    Mod,
    Not,
    Or,
    Xor,
    LessEqual,
    NotEqual,
    GreaterEqual,
    Shift, // ">>": formed by the tokenizer, accepted by no rule
    Less,
    Greater,
    Plus,
    Minus,
    Times,
    Divide,
    Power,
    Equal,
    Open,
    Close,
    WholeDivide, // backslash
    Other,       // any other single character, such as "%" or ","
    Count
};

// Binding level of each infix operator; 0 marks a kind that is no infix operator. The parser
// stops at any level below its minimum, and its minimum is never below 1, so 0 always stops it.
constexpr std::array<std::uint8_t, static_cast<std::size_t>(Kind::Count)> kLevel = [] {
    std::array<std::uint8_t, static_cast<std::size_t>(Kind::Count)> levels{};
    auto set = [&levels](Kind kind, std::uint8_t level) {
        levels[static_cast<std::size_t>(kind)] = level;
    };
    set(Kind::Power, 11);
    set(Kind::Times, 10);
    set(Kind::Divide, 10);
    set(Kind::WholeDivide, 9);
    set(Kind::Mod, 8);
    set(Kind::Plus, 7);
    set(Kind::Minus, 7);
    for (Kind kind : {Kind::Equal, Kind::Less, Kind::Greater, Kind::NotEqual, Kind::LessEqual,
                      Kind::GreaterEqual}) {
        set(kind, 6);
    }
    set(Kind::And, 5);
    set(Kind::Or, 4);
    set(Kind::Xor, 3);
    set(Kind::Eqv, 2);
    set(Kind::Imp, 1);
    return levels;
}();

// Operand levels of the prefix operators: unary minus binds looser than "^" only, "not" sits
// between the comparisons and "and".
constexpr int kMinusOperandLevel = 11;
constexpr int kNotOperandLevel = 6;

// Every recursion of the parser passes through ParseExpression; a run of "(" does not recurse
// (ParseBracketRun), so no formula of the game comes near this, however many brackets it has. What
// does recurse is nesting with something between the levels: "-(-(", "1+(1+(", "abs(abs(",
// "not not". One level takes at most about 1.1 KB of stack in the heaviest build (the fuzzers'
// unoptimised clang build with the address sanitizer, "abs("), 320 bytes with gcc and the
// sanitizer, 210 bytes in the debug build and 80 in the release build; so this many levels stay
// near 1 MB at worst, an eighth of a main thread's usual 8 MB, which leaves room for the message
// box that reports the error from the innermost level.
constexpr int kMaxDepth = 1000;

// Messages of the arithmetic faults; the parse messages are built where they arise.
constexpr std::string_view kDivisionByZero = "division by zero";
constexpr std::string_view kOverflow = "overflow";
constexpr std::string_view kInvalidArgument = "invalid argument";
constexpr std::string_view kTooDeep = "expression too deeply nested";

constexpr bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}
constexpr bool IsLetter(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
}
constexpr bool IsWordChar(char ch) {
    return IsLetter(ch) || IsDigit(ch) || ch == '_';
}
constexpr bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}
constexpr char Lower(char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
}

constexpr bool IsWordKind(Kind kind) {
    return kind >= Kind::Id && kind <= Kind::Xor;
}

// Compares a word in lower case with a keyword or function name, without building a copy.
constexpr bool WordIs(std::string_view word, std::string_view lowerName) {
    if (word.size() != lowerName.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (Lower(word[i]) != lowerName[i]) {
            return false;
        }
    }
    return true;
}

Kind WordKind(std::string_view word) {
    if (word.size() == 2) {
        return WordIs(word, "or") ? Kind::Or : Kind::Id;
    }
    if (word.size() != 3) {
        return Kind::Id;
    }
    static constexpr std::pair<std::string_view, Kind> kKeywords[] = {
        {"and", Kind::And}, {"eqv", Kind::Eqv}, {"imp", Kind::Imp},
        {"mod", Kind::Mod}, {"not", Kind::Not}, {"xor", Kind::Xor}};
    for (const auto& [name, kind] : kKeywords) {
        if (WordIs(word, name)) {
            return kind;
        }
    }
    return Kind::Id;
}

// The text shown for a token: a word keeps its first character as typed and has the rest in
// lower case (FOO shows as Foo); everything else is shown as typed.
std::string Spelling(std::string_view chars, bool word) {
    std::string text(chars);
    if (word) {
        for (std::size_t i = 1; i < text.size(); ++i) {
            text[i] = Lower(text[i]);
        }
    }
    return text;
}

// A number in [0, 1) that depends on `x` alone: rnd() of a negative argument.
double UnitFromBits(double x) {
    auto h = std::bit_cast<std::uint64_t>(x);
    h += 0x9e3779b97f4a7c15ULL;
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
    h ^= h >> 31;
    return static_cast<double>(h >> 11) * 0x1.0p-53;
}

constexpr std::array<double, 23> kPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Mantissas below this stay exact however many digits follow (2^53 / 10).
constexpr std::uint64_t kExactMantissaLimit = (std::uint64_t{1} << 53) / 10;

// The kind each first character of a token starts; blanks are skipped before this is read.
constexpr std::array<Kind, 256> kStartKind = [] {
    std::array<Kind, 256> kinds{};
    kinds.fill(Kind::Other);
    for (int ch = 0; ch < 256; ++ch) {
        if (IsDigit(static_cast<char>(ch)) || ch == '.') {
            kinds[ch] = Kind::Num;
        } else if (IsLetter(static_cast<char>(ch)) || ch == '_') {
            kinds[ch] = Kind::Id;
        }
    }
    const std::pair<char, Kind> singles[] = {
        {'<', Kind::Less},  {'>', Kind::Greater}, {'+', Kind::Plus},        {'-', Kind::Minus},
        {'*', Kind::Times}, {'/', Kind::Divide},  {'^', Kind::Power},       {'=', Kind::Equal},
        {'(', Kind::Open},  {')', Kind::Close},   {'\\', Kind::WholeDivide}};
    for (const auto& [ch, kind] : singles) {
        kinds[static_cast<unsigned char>(ch)] = kind;
    }
    return kinds;
}();

// The per-evaluation state: what is left of the text, the current token and whether an error
// has been reported. Lives on the stack of one Evaluate call; the hot path (tokens, the four
// arithmetic operators, numbers) is kept small and everything rare is moved out of line.
class Parser {
public:
    Parser(std::string_view text, Dialogs& dialogs, Random& random)
        : next_(text.data()), end_(text.data() + text.size()), dialogs_(dialogs), random_(random) {}

    bool Run(double& value) {
        NextToken();
        value = ParseExpression(1);
        if (kind_ != Kind::End) {
            ReportSyntaxError();
        }
        return !failed_;
    }

private:
    // Takes the next token off the front of the remaining text; a number's value is read in
    // the same pass.
    void NextToken() {
        const char* p = next_;
        while (p != end_ && static_cast<unsigned char>(*p) <= ' ' && IsBlank(*p)) {
            ++p;
        }
        tokenBegin_ = p;
        if (p == end_) {
            kind_ = Kind::End;
            next_ = p;
            return;
        }
        Kind kind = kStartKind[static_cast<unsigned char>(*p)];
        if (kind == Kind::Num) {
            p = ScanNumber(p, kind);
        } else if (kind == Kind::Id || kind == Kind::Less || kind == Kind::Greater) {
            p = ScanLongerToken(p, kind);
        } else {
            ++p;
        }
        kind_ = kind;
        next_ = p;
    }

    // Scans a word (and tells a keyword from a name) or a comparison of one or two characters.
    [[gnu::noinline]] const char* ScanLongerToken(const char* p, Kind& kind) {
        ++p;
        if (kind == Kind::Id) {
            while (p != end_ && IsWordChar(*p)) {
                ++p;
            }
            if (p - tokenBegin_ <= 3) {
                kind = WordKind(
                    std::string_view(tokenBegin_, static_cast<std::size_t>(p - tokenBegin_)));
            }
        } else if (p != end_ && (*p == '=' || *p == '>')) {
            const bool less = kind == Kind::Less;
            kind = *p == '=' ? (less ? Kind::LessEqual : Kind::GreaterEqual)
                             : (less ? Kind::NotEqual : Kind::Shift);
            ++p;
        }
        return p;
    }

    // Scans a number token from `p`. The common one, a whole number of up to 15 digits, is
    // exact as a double and read right here; any other goes to ScanDecimal.
    const char* ScanNumber(const char* p, Kind& kind) {
        const char* const start = p;
        std::uint64_t mantissa = 0;
        while (p != end_ && IsDigit(*p)) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        }
        if ((p == end_ || *p != '.') && p - start <= 15) {
            number_ = static_cast<double>(mantissa);
            return p;
        }
        return ScanDecimal(start, kind);
    }

    // The number is the digits up to a second "." (a lone "." is 0, 1.2.3 is 1.2). Whole
    // numbers below 2^53 with at most 22 decimals are exact as a quotient of two exact
    // doubles, and one division rounds correctly; longer numbers become LongNum and are read
    // in full by from_chars when used.
    [[gnu::noinline]] const char* ScanDecimal(const char* p, Kind& kind) {
        std::uint64_t mantissa = 0;
        unsigned decimals = 0;
        int dots = 0;
        bool exact = true;
        for (; p != end_ && (IsDigit(*p) || *p == '.'); ++p) {
            if (*p == '.') {
                ++dots;
            } else if (dots < 2 && exact) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
                decimals += dots == 1 ? 1 : 0;
                exact = mantissa < kExactMantissaLimit && decimals < kPowersOfTen.size();
            }
        }
        if (!exact) {
            kind = Kind::LongNum;
            return p;
        }
        number_ = static_cast<double>(mantissa) / kPowersOfTen[decimals];
        return p;
    }

    // Checks that the current token is `kind` and moves on in either case, so that a missing
    // bracket does not stop the parse from winding down.
    void ExpectToken(Kind kind, char spelling) {
        if (kind_ != kind) [[unlikely]] {
            ReportExpected(spelling);
        }
        NextToken();
    }

    // expression := operand { infix-operator-of-level>=minLevel expression(level+1) }
    double ParseExpression(int minLevel) {
        if (depth_ >= kMaxDepth) [[unlikely]] {
            Report(kTooDeep);
            return 0.0;
        }
        ++depth_;
        const double value = ParseOperators(ParseOperand(), minLevel);
        --depth_;
        return value;
    }

    // The loop of ParseExpression after its operand: every following infix operator of level
    // `minLevel` or above, with its right operand.
    double ParseOperators(double value, int minLevel) {
        while (!failed_) {
            const int level = kLevel[static_cast<std::size_t>(kind_)];
            if (level < minLevel) {
                break;
            }
            const Kind op = kind_;
            NextToken();
            double right = 0.0;
            if (kind_ == Kind::Num) {
                // The common right operand, a plain number, read here rather than by a call
                // of ParseExpression(level + 1) that would do the same: take the number and
                // continue with any operator that binds tighter than this one.
                right = number_;
                NextToken();
                if (kLevel[static_cast<std::size_t>(kind_)] > level) {
                    right = ParseOperators(right, level + 1);
                }
            } else {
                right = ParseExpression(level + 1);
            }
            if (failed_) {
                break; // winding down after an error: the value is never used
            }
            if (op == Kind::Plus) {
                value = Finite(value + right);
            } else if (op == Kind::Minus) {
                value = Finite(value - right);
            } else if (op == Kind::Times) {
                value = Finite(value * right);
            } else if (op == Kind::Divide) {
                value = right == 0.0 ? DivisionByZero() : Finite(value / right);
            } else {
                value = CombineRare(op, value, right);
            }
        }
        return value;
    }

    // operand := num | "-" expression(11) | "not" expression(6) | "(" expression(1) ")"
    //          | id "(" expression(1) ")"
    double ParseOperand() {
        // Tested in the order of their frequency in formulas; a chain of well-predicted tests
        // beats one hard-to-predict indirect jump here.
        if (kind_ == Kind::Num) {
            const double value = number_;
            NextToken();
            return value;
        }
        if (kind_ == Kind::Open) {
            NextToken();
            if (kind_ == Kind::Open) [[unlikely]] {
                return ParseBracketRun();
            }
            const double value = ParseExpression(1);
            ExpectToken(Kind::Close, ')');
            return value;
        }
        if (kind_ == Kind::Minus) {
            NextToken();
            return -ParseExpression(kMinusOperandLevel);
        }
        return ParseRareOperand();
    }

    // A run of "(", the first already taken. Each bracket of the run holds the next one as the
    // first operand of its expression, so the run is read in one loop: only the innermost
    // expression takes a call of its own, and then each bracket, from the inside out, goes on
    // with its expression from the value so far and expects its ")". A player who holds the "("
    // key thus costs no stack, however many brackets the formula gets.
    [[gnu::noinline]] double ParseBracketRun() {
        std::size_t open = 1;
        do {
            ++open;
            NextToken();
        } while (kind_ == Kind::Open);
        double value = ParseExpression(1);
        ExpectToken(Kind::Close, ')');
        while (--open > 0) {
            value = ParseOperators(value, 1);
            ExpectToken(Kind::Close, ')');
        }
        return value;
    }

    [[gnu::noinline]] double ParseRareOperand() {
        if (kind_ == Kind::LongNum) {
            const double value = ReadLongNumber();
            NextToken();
            return value;
        }
        if (kind_ == Kind::Not) {
            return ParseNot();
        }
        if (kind_ == Kind::Id) {
            return ParseFunction();
        }
        ReportSyntaxError();
        return 0.0;
    }

    [[gnu::noinline]] double ParseNot() {
        NextToken();
        const double operand = ParseExpression(kNotOperandLevel);
        if (failed_) {
            return 0.0;
        }
        return static_cast<double>(~ToWhole(operand));
    }

    [[gnu::noinline]] double ParseFunction() {
        // A view into the caller's text: it stays valid for the whole evaluation.
        const std::string_view name(tokenBegin_, static_cast<std::size_t>(next_ - tokenBegin_));
        NextToken();
        ExpectToken(Kind::Open, '(');
        const double argument = ParseExpression(1);
        ExpectToken(Kind::Close, ')');
        return CallFunction(name, argument);
    }

    // A number too long for the exact path, up to its second ".".
    [[gnu::noinline]] double ReadLongNumber() {
        std::string_view chars(tokenBegin_, static_cast<std::size_t>(next_ - tokenBegin_));
        if (const auto dot = chars.find('.'); dot != std::string_view::npos) {
            chars = chars.substr(0, chars.find('.', dot + 1));
        }
        double value = 0.0;
        const auto result = std::from_chars(chars.data(), chars.data() + chars.size(), value);
        if (result.ec == std::errc::result_out_of_range) {
            // Out of range means too large when a digit before the point is not zero, else
            // too small to tell from zero.
            const auto integerPart = chars.substr(0, chars.find('.'));
            if (integerPart.find_first_not_of('0') != std::string_view::npos) {
                Report(kOverflow);
            }
            return 0.0;
        }
        return value;
    }

    // Converts an operand of a whole-number operator to 32 bits, reporting values outside.
    std::int32_t ToWhole(double x) {
        const double rounded = RoundHalfEven(x);
        if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
            Report(kOverflow);
            return 0;
        }
        return static_cast<std::int32_t>(rounded);
    }

    // A result that left the double range is reported; the parse then winds down.
    double Finite(double x) {
        if (std::isfinite(x)) [[likely]] {
            return x;
        }
        return NotFinite(x);
    }

    [[gnu::noinline]] double NotFinite(double x) {
        Report(std::isnan(x) ? kInvalidArgument : kOverflow);
        return 0.0;
    }

    [[gnu::noinline]] double DivisionByZero() {
        Report(kDivisionByZero);
        return 0.0;
    }

    // Every infix operator but the four of the game's formulas.
    [[gnu::noinline]] double CombineRare(Kind op, double left, double right) {
        switch (op) {
        case Kind::Power:
            // A negative base with a fractional power and zero to a negative power have no
            // real value; everything else that comes out infinite is an overflow.
            if ((left < 0.0 && right != std::trunc(right)) || (left == 0.0 && right < 0.0)) {
                Report(kInvalidArgument);
                return 0.0;
            }
            return Finite(std::pow(left, right));
        case Kind::Equal:
            return left == right ? -1.0 : 0.0;
        case Kind::NotEqual:
            return left != right ? -1.0 : 0.0;
        case Kind::Less:
            return left < right ? -1.0 : 0.0;
        case Kind::Greater:
            return left > right ? -1.0 : 0.0;
        case Kind::LessEqual:
            return left <= right ? -1.0 : 0.0;
        case Kind::GreaterEqual:
            return left >= right ? -1.0 : 0.0;
        default:
            return CombineWhole(op, left, right);
        }
    }

    // The operators on 32-bit whole numbers: "\", "mod" and the five bitwise ones.
    double CombineWhole(Kind op, double left, double right) {
        const std::int64_t l = ToWhole(left);
        const std::int64_t r = ToWhole(right);
        if (failed_) {
            return 0.0;
        }
        const auto a = static_cast<std::int32_t>(l);
        const auto b = static_cast<std::int32_t>(r);
        switch (op) {
        case Kind::WholeDivide:
        case Kind::Mod: {
            if (r == 0) {
                return DivisionByZero();
            }
            // In 64 bits the one 32-bit overflow, -2147483648 \ -1, cannot misbehave; it
            // is then reported like any other result that does not fit.
            const std::int64_t result = op == Kind::Mod ? l % r : l / r;
            return static_cast<double>(ToWhole(static_cast<double>(result)));
        }
        case Kind::And:
            return static_cast<double>(a & b);
        case Kind::Or:
            return static_cast<double>(a | b);
        case Kind::Xor:
            return static_cast<double>(a ^ b);
        case Kind::Eqv:
            return static_cast<double>(~(a ^ b));
        case Kind::Imp:
            return static_cast<double>(~a | b);
        default:
            return 0.0; // not reached: every infix kind is handled above
        }
    }

    double CallFunction(std::string_view name, double x) {
        if (failed_) {
            return 0.0; // winding down: rnd() must not draw for a value nobody uses
        }
        if (name.size() == 3) {
            const char key[3] = {Lower(name[0]), Lower(name[1]), Lower(name[2])};
            const std::string_view lower(key, 3);
            if (lower == "abs") {
                return std::fabs(x);
            }
            if (lower == "atn") {
                return std::atan(x);
            }
            if (lower == "cos") {
                return std::cos(x);
            }
            if (lower == "exp") {
                return Finite(std::exp(x));
            }
            if (lower == "fix") {
                return std::trunc(x);
            }
            if (lower == "int") {
                return std::floor(x);
            }
            if (lower == "log") {
                if (x <= 0.0) {
                    Report(kInvalidArgument);
                    return 0.0;
                }
                return std::log(x);
            }
            if (lower == "rnd") {
                return x > 0.0 ? random_.Next() : x == 0.0 ? random_.Last() : UnitFromBits(x);
            }
            if (lower == "sgn") {
                return x > 0.0 ? 1.0 : x < 0.0 ? -1.0 : 0.0;
            }
            if (lower == "sin") {
                return std::sin(x);
            }
            if (lower == "sqr") {
                if (x < 0.0) {
                    Report(kInvalidArgument);
                    return 0.0;
                }
                return std::sqrt(x);
            }
            if (lower == "tan") {
                return Finite(std::tan(x));
            }
        }
        Report("undefined function '" + Spelling(name, true) + "'");
        return 0.0;
    }

    std::string TokenText() const {
        return Spelling(
            std::string_view(tokenBegin_, static_cast<std::size_t>(next_ - tokenBegin_)),
            IsWordKind(kind_));
    }

    [[gnu::noinline]] void ReportSyntaxError() {
        if (!failed_) {
            Report("syntax error, token = '" + TokenText() + "'");
        }
    }

    [[gnu::noinline]] void ReportExpected(char spelling) {
        if (!failed_) {
            std::string message = "expected ";
            message += spelling;
            message += ", got '";
            message += TokenText();
            message += '\'';
            Report(message);
        }
    }

    // Shows the first error of the evaluation; later ones are swallowed.
    [[gnu::noinline]] void Report(std::string_view message) {
        if (failed_) {
            return;
        }
        dialogs_.MessageBox(std::string(message));
        failed_ = true;
    }

    const char* next_;                 // the text not yet read
    const char* end_;                  // the end of the whole text
    const char* tokenBegin_ = nullptr; // the current token's characters
    double number_ = 0.0;              // a number token's value, when exact
    Kind kind_ = Kind::End;
    bool failed_ = false;
    int depth_ = 0;
    Dialogs& dialogs_;
    Random& random_;
};

} // namespace

bool Evaluate(std::string_view text, double& value, Dialogs& dialogs, Random& random) {
    Parser parser(text, dialogs, random);
    return parser.Run(value);
}

} // namespace quorix
