// SPDX-License-Identifier: GPL-3.0-or-later
// The expression evaluator: a tokenizer with one token of look-ahead and a precedence-level
// parser, both in a small object that lives on the caller's stack for one evaluation; and in
// front of them a shortcut for formulas such as the game's, which gives the same results.
#include "arith/eval.h"

#include "arith/numtext.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace quorix {
namespace {

// What a token is. The characters of the token are kept beside it: they are what an error
// message quotes.
enum class Kind : std::uint8_t {
    End, // the end of the input
    Number,
    Name, // a word that is no keyword: a function's name
    And,
    Eqv,
    Imp,
    Mod,
    Not,
    Or,
    Xor,
    Less,
    Greater,
    LessEqual,
    NotEqual,
    GreaterEqual,
    Shift, // ">>": formed by the tokenizer, accepted by no rule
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
};

// How tightly an infix operator binds, 1 (loosest) to 11; 0 for a token that is no infix
// operator. The parser's minimum level is never below 1, so 0 always ends an expression.
int InfixLevel(Kind kind) {
    switch (kind) {
    case Kind::Power:
        return 11;
    case Kind::Times:
    case Kind::Divide:
        return 10;
    case Kind::WholeDivide:
        return 9;
    case Kind::Mod:
        return 8;
    case Kind::Plus:
    case Kind::Minus:
        return 7;
    case Kind::Equal:
    case Kind::Less:
    case Kind::Greater:
    case Kind::NotEqual:
    case Kind::LessEqual:
    case Kind::GreaterEqual:
        return 6;
    case Kind::And:
        return 5;
    case Kind::Or:
        return 4;
    case Kind::Xor:
        return 3;
    case Kind::Eqv:
        return 2;
    case Kind::Imp:
        return 1;
    default:
        return 0;
    }
}

// Operand levels of the prefix operators: unary minus binds looser than "^" only, "not" sits
// between the comparisons and "and".
constexpr int kMinusOperandLevel = 11;
constexpr int kNotOperandLevel = 6;

// Every recursion of the parser passes through ParseExpression; a run of "(" does not recurse
// (ParseBracketRun), so no formula of the game comes near this, however many brackets it has.
// What does recurse is nesting with something between the levels: "-(-(", "1+(1+(", "abs(abs(",
// "not not". Measured at this limit, one level takes at most about 0.95 KB of stack in the
// heaviest build (the fuzzers' unoptimised clang build with the address sanitizer), 0.25 KB with
// gcc and the sanitizer, 0.15 KB in the debug build and 0.17 KB in the release build; so the
// deepest evaluation stays below 1 MB, an eighth of a main thread's usual 8 MB.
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
    return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + ('a' - 'A')) : ch;
}

// Only the ASCII letters change.
std::string LowerCase(std::string_view word) {
    std::string lower(word);
    for (char& ch : lower) {
        ch = Lower(ch);
    }
    return lower;
}

// A word's kind: one of the seven keywords in any case, or else the name of a function.
Kind WordKind(std::string_view word) {
    const std::string lower = LowerCase(word);
    static constexpr std::pair<std::string_view, Kind> kKeywords[] = {
        {"and", Kind::And}, {"eqv", Kind::Eqv}, {"imp", Kind::Imp}, {"mod", Kind::Mod},
        {"not", Kind::Not}, {"or", Kind::Or},   {"xor", Kind::Xor}};
    for (const auto& [keyword, kind] : kKeywords) {
        if (lower == keyword) {
            return kind;
        }
    }
    return Kind::Name;
}

// The kind of a token of one character that starts no longer token.
Kind SingleCharKind(char ch) {
    switch (ch) {
    case '+':
        return Kind::Plus;
    case '-':
        return Kind::Minus;
    case '*':
        return Kind::Times;
    case '/':
        return Kind::Divide;
    case '^':
        return Kind::Power;
    case '=':
        return Kind::Equal;
    case '(':
        return Kind::Open;
    case ')':
        return Kind::Close;
    case '\\':
        return Kind::WholeDivide;
    default:
        return Kind::Other;
    }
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

// One evaluation: what is left of the text, the current token, and the first error.
class Parser {
public:
    Parser(std::string_view text, Random& random) : rest_(text), random_(random) {}

    EvalResult Run() {
        NextToken();
        const double value = ParseExpression(1);
        if (kind_ != Kind::End) {
            ReportSyntaxError();
        }
        return failed_ ? EvalResult::Failure(message_) : EvalResult::Success(value);
    }

private:
    // Takes the next token off the front of the remaining text.
    void NextToken() {
        std::size_t start = 0;
        while (start < rest_.size() && IsBlank(rest_[start])) {
            ++start;
        }
        rest_.remove_prefix(start);
        if (rest_.empty()) {
            kind_ = Kind::End;
            chars_ = {};
            return;
        }
        const char first = rest_[0];
        std::size_t length = 1;
        if (IsDigit(first) || first == '.') {
            while (length < rest_.size() && (IsDigit(rest_[length]) || rest_[length] == '.')) {
                ++length;
            }
            kind_ = Kind::Number;
        } else if (IsLetter(first) || first == '_') {
            while (length < rest_.size() && IsWordChar(rest_[length])) {
                ++length;
            }
            kind_ = WordKind(rest_.substr(0, length));
        } else if (first == '<' || first == '>') {
            const char second = rest_.size() > 1 ? rest_[1] : '\0';
            const bool less = first == '<';
            if (second == '=') {
                kind_ = less ? Kind::LessEqual : Kind::GreaterEqual;
                length = 2;
            } else if (second == '>') {
                kind_ = less ? Kind::NotEqual : Kind::Shift;
                length = 2;
            } else {
                kind_ = less ? Kind::Less : Kind::Greater;
            }
        } else {
            kind_ = SingleCharKind(first);
        }
        chars_ = rest_.substr(0, length);
        rest_.remove_prefix(length);
    }

    // Checks that the current token is `kind` and moves on in either case, so that a missing
    // bracket does not stop the parse from winding down.
    void ExpectToken(Kind kind, char spelling) {
        if (kind_ != kind) {
            ReportExpected(spelling);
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
        const double value = ParseOperators(ParseOperand(), minLevel);
        --depth_;
        return value;
    }

    // The loop of ParseExpression after its operand `value`: every following infix operator of
    // level `minLevel` or above, with its right operand. Each right operand is read one level
    // above its operator, so every operator groups from the left.
    double ParseOperators(double value, int minLevel) {
        while (!failed_) {
            const int level = InfixLevel(kind_);
            if (level < minLevel) {
                break;
            }
            const Kind op = kind_;
            NextToken();
            const double right = ParseExpression(level + 1);
            if (failed_) {
                break; // winding down after an error: the value is never used
            }
            value = Combine(op, value, right);
        }
        return value;
    }

    // operand := number | "-" expression(11) | "not" expression(6) | "(" expression(1) ")"
    //          | name "(" expression(1) ")"
    double ParseOperand() {
        if (kind_ == Kind::Number) {
            const double value = ReadNumber(chars_);
            NextToken();
            return value;
        }
        if (kind_ == Kind::Open) {
            NextToken();
            if (kind_ == Kind::Open) {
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
        if (kind_ == Kind::Not) {
            NextToken();
            const double operand = ParseExpression(kNotOperandLevel);
            return failed_ ? 0.0 : static_cast<double>(~ToWhole(operand));
        }
        if (kind_ == Kind::Name) {
            // A view into the caller's text: it stays valid for the whole evaluation.
            const std::string_view name = chars_;
            NextToken();
            ExpectToken(Kind::Open, '(');
            const double argument = ParseExpression(1);
            ExpectToken(Kind::Close, ')');
            return CallFunction(name, argument);
        }
        ReportSyntaxError();
        return 0.0;
    }

    // A run of "(", the first already taken. Each bracket of the run holds the next one as the
    // first operand of its expression, so the run is read in one loop: only the innermost
    // expression takes a call of its own, and then each bracket, from the inside out, goes on
    // with its expression from the value so far and expects its ")". A player who holds the "("
    // key thus costs no stack, however many brackets the formula gets.
    double ParseBracketRun() {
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

    // A number token is the digits up to its second "." (a lone "." is 0, 1.2.3 is 1.2), read
    // as the double nearest to that decimal.
    double ReadNumber(std::string_view chars) {
        // The numbers of a formula are whole and short: up to 15 digits are exact in a double,
        // read here digit by digit. from_chars, which reads the others exactly too, costs as
        // much as all the rest of a formula's evaluation.
        if (chars.size() <= 15) {
            double value = 0.0;
            std::size_t i = 0;
            for (; i < chars.size() && chars[i] != '.'; ++i) {
                value = value * 10.0 + (chars[i] - '0');
            }
            if (i == chars.size()) {
                return value;
            }
        }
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
        return result.ec == std::errc() ? value : 0.0; // only a lone "." reads as no number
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

    // The value of `left op right` for the infix operator `op`.
    double Combine(Kind op, double left, double right) {
        switch (op) {
        case Kind::Plus:
            return Finite(left + right);
        case Kind::Minus:
            return Finite(left - right);
        case Kind::Times:
            return Finite(left * right);
        case Kind::Divide:
            if (right == 0.0) {
                Report(kDivisionByZero);
                return 0.0;
            }
            return Finite(left / right);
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
        const std::string lower = LowerCase(name);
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
        Report("undefined function '" + Spelling(name) + "'");
        return 0.0;
    }

    // A word is shown with its first character as typed and the rest in lower case (FOO shows
    // as Foo).
    static std::string Spelling(std::string_view word) {
        return word.empty() ? std::string() : word[0] + LowerCase(word.substr(1));
    }

    // The current token as an error message quotes it: a word spelt as above, anything else as
    // typed, and nothing at the end of the input.
    std::string TokenText() const {
        const bool word = !chars_.empty() && (IsLetter(chars_[0]) || chars_[0] == '_');
        return word ? Spelling(chars_) : std::string(chars_);
    }

    void ReportSyntaxError() { Report("syntax error, token = '" + TokenText() + "'"); }

    void ReportExpected(char spelling) {
        Report(std::string("expected ") + spelling + ", got '" + TokenText() + "'");
    }

    // Keeps the first error of the evaluation; later ones are swallowed.
    void Report(std::string_view message) {
        if (!failed_) {
            message_ = message;
            failed_ = true;
        }
    }

    std::string_view rest_;  // the text not yet read
    Kind kind_ = Kind::End;  // the current token
    std::string_view chars_; // the current token's characters
    bool failed_ = false;
    std::string message_; // the first error's, once failed_
    int depth_ = 0;
    Random& random_;
};

// The formulas of the game (once EvaluateFormula has mapped "x" and "%") hold whole numbers,
// "+ - * /" and brackets and nothing else: for those, a parser of just that grammar takes about
// a third of the full one's time. It gives a value only where the full parser gives the same
// value: the same numbers read the same way, the same operations on them grouped the same way
// (from the left, "*" and "/" before "+" and "-") and in the same order, each result checked
// as Parser::Finite checks it. On anything else (another character, a blank, a number with a
// point or of more than 15 digits, a division by zero, a result out of range, a bracket missing
// or too many) it gives nothing, and the full parser reads the text from the start; there are
// no side effects to undo, as this parser draws no rnd().
class PlainFormula {
public:
    explicit PlainFormula(std::string_view text) : text_(text) {}

    std::optional<double> Run() {
        const double value = Sum();
        if (!plain_ || pos_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    // Bracket levels this parser recurses into before it leaves the text to the full parser,
    // which reads a run of "(" without recursing. The game's formulas have four at most; and
    // at this depth the full parser's nesting (up to three levels per bracket, as in "1+2*(")
    // stays far below its own limit, so nothing this parser accepts would be refused as too
    // deeply nested.
    static constexpr int kMaxBrackets = 64;

    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    // A value out of the double range is the full parser's error to report.
    double Finite(double x) {
        plain_ = plain_ && std::isfinite(x);
        return x;
    }

    // sum := product { ("+" | "-") product }
    double Sum() {
        double value = Product();
        for (char op = Peek(); op == '+' || op == '-'; op = Peek()) {
            ++pos_;
            const double right = Product();
            value = Finite(op == '+' ? value + right : value - right);
        }
        return value;
    }

    // product := factor { ("*" | "/") factor }
    double Product() {
        double value = Factor();
        for (char op = Peek(); op == '*' || op == '/'; op = Peek()) {
            ++pos_;
            const double right = Factor();
            if (op == '/' && right == 0.0) {
                plain_ = false; // the full parser's "division by zero"
                return value;
            }
            value = Finite(op == '*' ? value * right : value / right);
        }
        return value;
    }

    // factor := "(" sum ")" | whole number of 1 to 15 digits. Read digit by digit as
    // Parser::ReadNumber reads such a number, so that the value is the same to the bit.
    double Factor() {
        if (Peek() == '(') {
            if (++brackets_ > kMaxBrackets) {
                plain_ = false;
                return 0.0;
            }
            ++pos_;
            const double value = Sum();
            if (Peek() != ')') {
                plain_ = false;
                return value;
            }
            ++pos_;
            --brackets_;
            return value;
        }
        const std::size_t start = pos_;
        double value = 0.0;
        while (IsDigit(Peek())) {
            value = value * 10.0 + (text_[pos_++] - '0');
        }
        // Longer numbers are read by from_chars, correctly rounded; a point after the digits
        // fits no rule here and ends the shortcut anyway.
        const std::size_t digits = pos_ - start;
        if (digits == 0 || digits > 15) {
            plain_ = false;
        }
        return value;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    int brackets_ = 0; // brackets open at pos_
    bool plain_ = true;
};

} // namespace

EvalResult Evaluate(std::string_view text, Random& random) {
    if (const std::optional<double> value = PlainFormula(text).Run()) {
        return EvalResult::Success(*value);
    }
    return EvaluateInFull(text, random);
}

EvalResult EvaluateInFull(std::string_view text, Random& random) {
    return Parser(text, random).Run();
}

} // namespace quorix
