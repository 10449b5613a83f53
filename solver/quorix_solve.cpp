// SPDX-License-Identifier: GPL-3.0-or-later
// quorix-solve: the game's 24 answer for four values, or every distinct solution, from the
// command line or a stream.
#include "arith/formula.h"
#include "solver/solutions.h"
#include "solver/solver.h"
#include "base/random.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kProgram = "quorix-solve";

constexpr std::string_view kHelp =
    R"help(Usage: quorix-solve A B C D
       quorix-solve
       quorix-solve --all A B C D
       quorix-solve --count A B C D
       quorix-solve --count
       quorix-solve --check FORMULA
       quorix-solve --help

Finds a formula that makes 24 from four values, exactly as the game's Solver does, or
every distinct solution: each value is used once, with + - x (times) % (divided by)
and brackets.

  quorix-solve A B C D   prints the game's answer for the four values in this order,
                         e.g. "quorix-solve 3 3 8 8" prints 8%(3-(8%3))=24, or No solution!
                         The order of the values decides which formula is shown.
  (no arguments)         reads lines of four values from standard input and prints one
                         answer per line; blank lines are skipped.
  --all A B C D          prints every distinct solution of the four values, one a line as
                         FORMULA=24, with " (needs a fraction)" after those that do, then
                         how many there are and the hand's difficulty, or No solution!
  --count A B C D        prints the number of distinct solutions and how many of them need
                         a fraction, as two numbers, e.g. "1 1" for 3 3 8 8.
  --count                does the same for each line of four values on standard input.
  --check FORMULA        prints the value of a formula written in the game's notation
                         (as the game writes it after " = ") and whether it makes 24.
  --help                 shows this text.

Two formulas are the same solution when they have the same form: + and - gather into
one sum and x and % into one product, in any order, with equal values alike. A card 1
that multiplies or divides in a product beside anything else drops out (but 1%5 stays
"divide by 5"), a product of cards 1 alone is one 1, and nothing else merges: 4x6+1-1
and 4x6x1x1 differ. Only formulas in which no part is below 0 count, worked out in
exact fractions; a solution needs a fraction when each of its formulas passes through
one. The order of the values does not matter. The difficulty runs from 1 (easy) to 5
(every solution needs a fraction) by the number of whole-number solutions: 4 for one,
3 for two, 2 for three or four, 1 for five or more; a hand with no solution is 3.

Values are whole numbers from 0 to 32767; the game's cards are 1 to 10. Negative values
are refused: the notation has no minus sign for a number.
A bad argument or input line gets a one-line message on standard error and exit
status 1. The message quotes at most 40 bytes of what it refuses, with anything
that is not printable ASCII written as \xHH (a backslash as \\).
)help";

/// The most of a refused argument, line or token that a message quotes.
constexpr std::size_t kQuotedMax = 40;

/// A piece of the input as a message shows it: in single quotes, at most its first 40 bytes,
/// every byte that is not printable ASCII as \xHH and a backslash as \\, so that the message
/// stays one short line whatever the input holds; "..." after the quote tells that more followed.
std::string Quote(std::string_view text) {
    constexpr char kHex[] = "0123456789abcdef";
    std::string quoted = "'";
    for (const char ch : text.substr(0, kQuotedMax)) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\\') {
            quoted += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7f) {
            quoted += ch;
        } else {
            quoted += "\\x";
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xf];
        }
    }
    quoted += '\'';
    if (text.size() > kQuotedMax) {
        quoted += "...";
    }
    return quoted;
}

/// Writes one line of error on standard error, named after the program.
void Fail(std::string_view message) {
    std::cerr << kProgram << ": " << message << '\n';
}

/// Shows the evaluator's messages on standard error, one line each.
class StderrDialogs final : public quorix::Dialogs {
public:
    void MessageBox(const std::string& text) override {
        // The evaluator's messages quote at most one token, as '...', which may be a word or
        // number as long as the whole formula: it is quoted again, shortened and escaped.
        const std::size_t open = text.find('\'');
        const std::size_t close = text.rfind('\'');
        if (open == std::string::npos || close == open) {
            Fail(text);
            return;
        }
        Fail(text.substr(0, open) +
             Quote(std::string_view(text).substr(open + 1, close - open - 1)) +
             text.substr(close + 1));
    }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
};

/// One value of a hand: a whole number 0..32767 written in decimal digits. Answers the value,
/// or nothing after writing why it was refused into `why`.
std::optional<std::int16_t> ParseValue(std::string_view word, std::string& why) {
    const auto refuse = [&](std::string_view before, std::string_view after) {
        why.assign(before).append(Quote(word)).append(after);
        return std::nullopt;
    };
    constexpr std::string_view digits = "0123456789";
    if (word.size() > 1 && word[0] == '-' && word.find_first_not_of(digits, 1) == word.npos)
        return refuse("negative value ", ": the game's notation cannot write it");
    if (word.empty() || word.find_first_not_of(digits) != word.npos)
        return refuse("", " is not a whole number");
    std::uint32_t n = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), n);
    if (error != std::errc() || end != word.data() + word.size() || n > 32767)
        return refuse("value ", " is outside 0..32767");
    return static_cast<std::int16_t>(n);
}

/// Reads the four words as one hand; answers false after writing why they were refused.
bool ParseHand(const std::vector<std::string_view>& words, std::vector<int>& hand,
               std::string& why) {
    if (words.size() != 4) {
        why = "expected four values, got " + std::to_string(words.size());
        return false;
    }
    hand.clear();
    for (const std::string_view word : words) {
        const auto value = ParseValue(word, why);
        if (!value)
            return false;
        hand.push_back(*value);
    }
    return true;
}

/// The plain answer for the hand in `words`: a solution, or "No solution!".
bool SolveWords(const std::vector<std::string_view>& words, std::string& answer, std::string& why) {
    std::vector<int> hand;
    if (!ParseHand(words, hand, why))
        return false;
    // ParseValue has kept every value within a short.
    const auto v = [&hand](std::size_t i) { return static_cast<std::int16_t>(hand[i]); };
    answer = quorix::SolutionText(quorix::FindSolution(v(0), v(1), v(2), v(3)));
    return true;
}

/// The --count answer for a hand: the number of its distinct solutions and how many of them
/// need a fraction.
std::string CountLine(const std::vector<int>& hand) {
    const auto solutions = quorix::Solutions(hand);
    const auto fractions = std::count_if(solutions.begin(), solutions.end(),
                                         [](const quorix::Solution& s) { return s.needsFraction; });
    return std::to_string(solutions.size()) + " " + std::to_string(fractions);
}

/// The --count answer for the hand in `words`.
bool CountWords(const std::vector<std::string_view>& words, std::string& answer, std::string& why) {
    std::vector<int> hand;
    if (!ParseHand(words, hand, why))
        return false;
    answer = CountLine(hand);
    return true;
}

/// The blank-separated words of a line.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    constexpr std::string_view blanks = " \t\r\n\v\f";
    for (std::size_t i = line.find_first_not_of(blanks); i != std::string_view::npos;
         i = line.find_first_not_of(blanks, i)) {
        const std::size_t end = std::min(line.find_first_of(blanks, i), line.size());
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

using LineAnswer = bool (*)(const std::vector<std::string_view>& words, std::string& answer,
                            std::string& why);

/// Answers every line of standard input that is not blank; stops at the first line that is not
/// a hand, after the answers to the lines before it, so that they still line up with the lines
/// read.
int AnswerEachLine(LineAnswer answerLine) {
    std::ios::sync_with_stdio(false);
    std::string line, answer, why, out;
    for (long number = 1; std::getline(std::cin, line); ++number) {
        const auto words = SplitWords(line);
        if (words.empty())
            continue;
        if (!answerLine(words, answer, why)) {
            std::cout << out << std::flush;
            Fail("line " + std::to_string(number) + ": " + why);
            return 1;
        }
        out += answer;
        out += '\n';
        if (out.size() > 1 << 16) {
            std::cout << out;
            out.clear();
        }
    }
    std::cout << out << std::flush;
    return 0;
}

/// Prints every distinct solution of the hand in `words`, then how many there are.
int PrintAllSolutions(const std::vector<std::string_view>& words) {
    std::vector<int> hand;
    std::string why;
    if (!ParseHand(words, hand, why)) {
        Fail(why + " (see --help)");
        return 1;
    }
    const auto solutions = quorix::Solutions(hand);
    for (const quorix::Solution& s : solutions)
        std::cout << s.formula << "=24" << (s.needsFraction ? " (needs a fraction)" : "") << '\n';
    if (solutions.empty()) {
        std::cout << "No solution!\n";
    } else {
        std::cout << solutions.size() << (solutions.size() == 1 ? " solution" : " solutions")
                  << ", difficulty " << quorix::Difficulty(solutions) << " of 5\n";
    }
    return 0;
}

/// The value as the game writes it after " = ": "24" for a formula that makes 24, otherwise as
/// after a wrong formula.
std::string GameValueText(double value) {
    return quorix::NearlyEqual(value, 24) ? "24" : quorix::ShownValue(value);
}

/// Prints the value of a display formula and whether it makes 24; a formula the evaluator
/// rejects gets the evaluator's message on standard error and exit status 1.
int CheckFormula(const std::string& formula) {
    quorix::SharedRandom random;
    random.SeedFromClock();
    const quorix::EvalResult result = quorix::EvaluateFormula(formula, random);
    if (!result.ok()) {
        StderrDialogs dialogs;
        dialogs.MessageBox(result.message());
        return 1;
    }
    const double value = result.value();
    std::cout << formula << " = " << GameValueText(value)
              << (quorix::NearlyEqual(value, 24) ? ", makes 24" : ", does not make 24") << '\n';
    return 0;
}

} // namespace

/// Chooses the form by the arguments: four values, none (a stream of hands), --all, --count,
/// --check or --help.
int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty())
        return AnswerEachLine(SolveWords);
    if (args[0] == "--help" || args[0] == "-h") {
        std::cout << kHelp;
        return 0;
    }
    if (args[0] == "--all")
        return PrintAllSolutions({args.begin() + 1, args.end()});
    if (args[0] == "--count") {
        if (args.size() == 1)
            return AnswerEachLine(CountWords);
        std::vector<int> hand;
        std::string why;
        if (!ParseHand({args.begin() + 1, args.end()}, hand, why)) {
            Fail(why + " (see --help)");
            return 1;
        }
        std::cout << CountLine(hand) << '\n';
        return 0;
    }
    if (args[0] == "--check") {
        if (args.size() != 2) {
            Fail("--check takes one formula, e.g. --check '8%(3-8%3)'");
            return 1;
        }
        return CheckFormula(std::string(args[1]));
    }
    if (args[0].size() > 1 && args[0][0] == '-' && args[0][1] == '-') {
        Fail("unknown option " + Quote(args[0]) + " (see --help)");
        return 1;
    }
    std::string answer, why;
    if (!SolveWords(args, answer, why)) {
        Fail(why + " (see --help)");
        return 1;
    }
    std::cout << answer << '\n';
    return 0;
}
