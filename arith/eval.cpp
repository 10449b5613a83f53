// The expression evaluator: a one-token look-ahead tokenizer and a precedence-level parser,
// both living in a small object on the caller's stack for the length of one evaluation.
#include "arith/eval.h"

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

// Every recursion of the parser passes through ParseExpression; this many nested calls (at
// least 128 brackets in any formula) is far beyond anything a player writes on purpose, and
// small enough that a text of endless "(" cannot exhaust the stack.
constexpr int kMaxDepth = 256;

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

// Rounds to the nearest whole number, ties to the even one, without depending on the
// floating-point environment's rounding mode.
double RoundHalfEven(double x) {
    const double below = std::floor(x);
    const double fraction = x - below; // exact for every finite double
    if (fraction > 0.5) {
        return below + 1.0;
    }
    if (fraction < 0.5) {
        return below;
    }
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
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

// The per-evaluation state: what is left of the text, the current token and whether an error
// has been reported. Lives on the stack of one Evaluate call.
class Parser {
public:
    Parser(std::string_view text, Dialogs& dialogs, Random& random)
        : rest_(text), dialogs_(dialogs), random_(random) {}

    bool Run(double& value) {
        NextToken();
        value = ParseExpression(1);
        if (kind_ != Kind::End) {
            ReportSyntaxError();
        }
        return !failed_;
    }

private:
    // Takes the next token off the front of the remaining text.
    void NextToken() {
        const std::size_t size = rest_.size();
        std::size_t start = 0;
        while (start < size && IsBlank(rest_[start])) {
            ++start;
        }
        if (start == size) {
            kind_ = Kind::End;
            token_ = {};
            rest_ = {};
            return;
        }
        const char ch = rest_[start];
        std::size_t end = start + 1;
        if (IsDigit(ch) || ch == '.') {
            while (end < size && (IsDigit(rest_[end]) || rest_[end] == '.')) {
                ++end;
            }
            kind_ = Kind::Num;
        } else if (IsLetter(ch) || ch == '_') {
            while (end < size && IsWordChar(rest_[end])) {
                ++end;
            }
            kind_ = WordKind(rest_.substr(start, end - start));
        } else {
            const char next = end < size ? rest_[end] : '\0';
            switch (ch) {
            case '<':
                kind_ = next == '=' ? Kind::LessEqual : next == '>' ? Kind::NotEqual : Kind::Less;
                end += kind_ == Kind::Less ? 0 : 1;
                break;
            case '>':
                kind_ = next == '='   ? Kind::GreaterEqual
                        : next == '>' ? Kind::Shift
                                      : Kind::Greater;
                end += kind_ == Kind::Greater ? 0 : 1;
                break;
            case '+':
                kind_ = Kind::Plus;
                break;
            case '-':
                kind_ = Kind::Minus;
                break;
            case '*':
                kind_ = Kind::Times;
                break;
            case '/':
                kind_ = Kind::Divide;
                break;
            case '^':
                kind_ = Kind::Power;
                break;
            case '=':
                kind_ = Kind::Equal;
                break;
            case '(':
                kind_ = Kind::Open;
                break;
            case ')':
                kind_ = Kind::Close;
                break;
            case '\\':
                kind_ = Kind::WholeDivide;
                break;
            default:
                kind_ = Kind::Other;
                break;
            }
        }
        token_ = rest_.substr(start, end - start);
        rest_.remove_prefix(end);
    }

    // Checks that the current token is `kind` and moves on in either case, so that a missing
    // bracket does not stop the parse from winding down.
    void ExpectToken(Kind kind, std::string_view spelling) {
        if (kind_ != kind && !failed_) {
            Report("expected " + std::string(spelling) + ", got '" + TokenText() + "'");
        }
        NextToken();
    }

    // expression := operand { infix-operator-of-level>=minLevel expression(level+1) }
    double ParseExpression(int minLevel) {
        if (depth_ >= kMaxDepth) {
            Report(kTooDeep);
            return 0.0;
        }
        ++depth_;
        double value = ParseOperand();
        while (!failed_) {
            const int level = kLevel[static_cast<std::size_t>(kind_)];
            if (level < minLevel) {
                break;
            }
            const Kind op = kind_;
            NextToken();
            const double right = ParseExpression(level + 1);
            value = Combine(op, value, right);
        }
        --depth_;
        return value;
    }

    // operand := num | "-" expression(11) | "not" expression(6) | "(" expression(1) ")"
    //          | id "(" expression(1) ")"
    double ParseOperand() {
        switch (kind_) {
        case Kind::Num: {
            const double value = ReadNumber(token_);
            NextToken();
            return value;
        }
        case Kind::Minus:
            NextToken();
            return -ParseExpression(kMinusOperandLevel);
        case Kind::Not: {
            NextToken();
            const double operand = ParseExpression(kNotOperandLevel);
            if (failed_) {
                return 0.0;
            }
            return static_cast<double>(~ToWhole(operand));
        }
        case Kind::Open: {
            NextToken();
            const double value = ParseExpression(1);
            ExpectToken(Kind::Close, ")");
            return value;
        }
        case Kind::Id: {
            // A view into the caller's text: it stays valid for the whole evaluation.
            const std::string_view name = token_;
            NextToken();
            ExpectToken(Kind::Open, "(");
            const double argument = ParseExpression(1);
            ExpectToken(Kind::Close, ")");
            return CallFunction(name, argument);
        }
        default:
            ReportSyntaxError();
            return 0.0;
        }
    }

    // The number at the start of a num token: its digits up to a second "." if any.
    double ReadNumber(std::string_view chars) {
        if (const auto dot = chars.find('.'); dot != std::string_view::npos) {
            chars = chars.substr(0, chars.find('.', dot + 1));
        }
        // Whole numbers below 2^53 with few decimals are exact as a quotient of two exact
        // doubles, and one division rounds correctly: the card values always take this path.
        std::uint64_t mantissa = 0;
        std::size_t decimals = 0;
        bool afterDot = false;
        bool exact = true;
        for (const char ch : chars) {
            if (ch == '.') {
                afterDot = true;
                continue;
            }
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(ch - '0');
            decimals += afterDot ? 1 : 0;
            if (mantissa >= (std::uint64_t{1} << 53) / 10 || decimals >= kPowersOfTen.size()) {
                exact = false;
                break;
            }
        }
        if (exact) {
            return static_cast<double>(mantissa) / kPowersOfTen[decimals];
        }
        double value = 0.0;
        const auto [end, error] = std::from_chars(chars.data(), chars.data() + chars.size(), value);
        (void)end;
        if (error == std::errc::result_out_of_range) {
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
        if (std::isfinite(x)) {
            return x;
        }
        Report(std::isnan(x) ? kInvalidArgument : kOverflow);
        return 0.0;
    }

    double Combine(Kind op, double left, double right) {
        if (failed_) {
            return left; // winding down after an error: the value is never used
        }
        switch (op) {
        case Kind::Power:
            // A negative base with a fractional power and zero to a negative power have no
            // real value; everything else that comes out infinite is an overflow.
            if ((left < 0.0 && right != std::trunc(right)) || (left == 0.0 && right < 0.0)) {
                Report(kInvalidArgument);
                return 0.0;
            }
            return Finite(std::pow(left, right));
        case Kind::Times:
            return Finite(left * right);
        case Kind::Divide:
            if (right == 0.0) {
                Report(kDivisionByZero);
                return 0.0;
            }
            return Finite(left / right);
        case Kind::Plus:
            return Finite(left + right);
        case Kind::Minus:
            return Finite(left - right);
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
                Report(kDivisionByZero);
                return 0.0;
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

    std::string TokenText() const { return Spelling(token_, IsWordKind(kind_)); }

    void ReportSyntaxError() {
        if (!failed_) {
            Report("syntax error, token = '" + TokenText() + "'");
        }
    }

    // Shows the first error of the evaluation; later ones are swallowed.
    void Report(std::string_view message) {
        if (failed_) {
            return;
        }
        dialogs_.MessageBox(std::string(message));
        failed_ = true;
    }

    std::string_view rest_;
    std::string_view token_;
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
