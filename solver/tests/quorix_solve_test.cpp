// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the quorix-solve command, run as a real program with arguments and standard input.
#include "solver/solutions.h"
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace quorix {
namespace {

namespace fs = std::filesystem;

// Runs the quorix-solve program through the shell and compares its exit status, standard output
// and standard error with what each case expects. The fixture gives every test a temporary folder;
// its Start writes the input there as a file, runs the command with all three streams redirected
// into that folder, and hands back what it collected as an Outcome. Expected texts are either
// written out in the tables or built with the library's own FindSolution, Solutions and
// Difficulty, so those cases hold the program to the library's answers.
struct Outcome {
    // Stays -1 unless the program exits by itself, so a run ended by a signal matches neither the
    // 0 nor the 1 that the tests expect.
    int status = -1;
    std::string out;
    std::string err;
};

// Reads in binary so that bytes and line ends arrive unchanged. A file that cannot be opened reads
// as an empty string, not as an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own folder for the program's input and output.
class QuorixSolveTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable string. The name is
        // copied to the folder only once the directory exists.
        std::string name = (fs::temp_directory_path() / "quorix-solve-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override { fs::remove_all(folder); }

    /// Runs the program with `args` (already quoted for the shell) and `input` on standard input.
    Outcome Start(const std::string& args, const std::string& input = "") {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the shell opens it as standard input.
        std::ofstream(folder / "in", std::ios::binary) << input;
        // The paths are wrapped in single quotes, but args goes in bare: the shell splits it and
        // evaluates its quotes and $(...), which the tables below rely on. An empty args starts
        // the program with no arguments at all.
        const std::string command = std::string("'") + QUORIX_SOLVE_PROGRAM + "' " + args + " <'" +
                                    (folder / "in").string() + "' >'" + (folder / "out").string() +
                                    "' 2>'" + (folder / "err").string() + "'";
        const int raw = std::system(command.c_str());
        Outcome run;
        // system() returns a wait status, not the exit code, so the code has to be extracted, and
        // only when the program exited normally.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadFile(folder / "out");
        run.err = ReadFile(folder / "err");
        return run;
    }
};

TEST_F(QuorixSolveTest, AnswersAndChecksLikeTheGame) {
    // The order of the values matters here: 1 2 3 4 and 4 3 2 1 expect different formulas. Among
    // the --check rows, 5%8 is 0.625 and shows as 0.63, (1-1)x(2-3) is 0 times -1, a negative zero
    // in floating point, yet must print without a minus sign, and 24.001 must not count as 24.
    const struct {
        std::string args;
        std::string out;
    } rows[] = {
        {"3 3 8 8", "8%(3-(8%3))=24\n"},
        {"1 2 3 4", "(1x2)x(3x4)=24\n"},
        {"4 3 2 1", "((2+1)+3)x4=24\n"},
        {"1 1 1 1", "No solution!\n"},
        {"007 3 3 8", SolutionText(FindSolution(7, 3, 3, 8)) + "\n"},
        {"0 0 0 32767", "No solution!\n"},
        {"--check '8%(3-8%3)'", "8%(3-8%3) = 24, makes 24\n"},
        {"--check '(3+3%7)x7'", "(3+3%7)x7 = 24, makes 24\n"},
        {"--check '1+2+3+4'", "1+2+3+4 = 10, does not make 24\n"},
        {"--check '1%2+3+4'", "1%2+3+4 = 7.50, does not make 24\n"},
        {"--check '5%8'", "5%8 = 0.63, does not make 24\n"},
        {"--check '(1-1)x(2-3)'", "(1-1)x(2-3) = 0, does not make 24\n"},
        {"--check '24.001'", "24.001 = 24.001, does not make 24\n"},
    };
    for (const auto& row : rows) {
        const Outcome run = Start(row.args);
        EXPECT_EQ(run.status, 0) << row.args;
        EXPECT_EQ(run.out, row.out) << row.args;
        EXPECT_EQ(run.err, "") << row.args;
    }
}

TEST_F(QuorixSolveTest, RefusesBadArgumentsWithOneLineOnStandardError) {
    // The rows cover the number of values, their spelling (an empty argument and a leading plus
    // are refused), their range and the --check formula. 32768 is one past the largest value, and
    // the twenty nines exceed even 64 bits but must still be reported as out of range.
    const struct {
        std::string args;
        std::string inMessage; // a piece the message must hold
    } rows[] = {
        {"3 3 8", "four values"},
        {"3 3 8 8 8", "four values"},
        {"3 3 8 x", "'x' is not a whole number"},
        {"3 3 8 2.5", "'2.5' is not a whole number"},
        {"3 3 8 ''", "is not a whole number"},
        {"3 3 8 +8", "'+8' is not a whole number"},
        {"3 -3 8 8", "negative"},
        {"3 3 8 32768", "outside 0..32767"},
        {"3 3 8 99999999999999999999", "outside 0..32767"},
        {"--check", "one formula"},
        {"--check 1 2", "one formula"},
        {"--check '4X6'", "X6"},
        {"--check '3+'", "syntax error"},
        {"--check '1%(2-2)'", "zero"},
        {"--frobnicate", "unknown option"},
    };
    for (const auto& row : rows) {
        const Outcome run = Start(row.args);
        EXPECT_EQ(run.status, 1) << row.args;
        EXPECT_EQ(run.out, "") << row.args;
        EXPECT_NE(run.err.find(row.inMessage), std::string::npos) << row.args << ": " << run.err;
        // The first newline must be the last character, which means exactly one line. With empty
        // output both sides would be npos and agree, so the search for the message above is what
        // proves that something was printed.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << row.args << ": " << run.err;
    }
}

// Whatever a bad argument, line or token holds, the message quotes at most 40 bytes of it, with
// every byte that is not printable ASCII escaped, and stays one short line.
TEST_F(QuorixSolveTest, MessagesQuoteAShortEscapedPieceOfWhatTheyRefuse) {
    const std::string forty(40, 'y');
    // The quoted piece is cut at 40 bytes: forty characters appear whole, while forty-one gain the
    // dots after the closing quote. A leading minus or the two dashes count towards the 40, hence
    // 39 sevens and 38 o's. system() passes the whole command to the shell as one argument, which
    // Linux with 4 KiB pages limits to 128 KiB, so the 100000-byte rows still fit.
    const struct {
        std::string argument; // one argument, after "3 3 8", or an option or formula
        bool afterThree;
        std::string message;
    } rows[] = {
        {forty, true, "'" + forty + "' is not a whole number"},
        {forty + "z", true, "'" + forty + "'... is not a whole number"},
        {std::string(100000, '7'), true, "value '" + std::string(40, '7') + "'... is outside"},
        {"-" + std::string(100000, '7'), true, "negative value '-" + std::string(39, '7') + "'..."},
        {"\x01\x7f\xc3\xa9\\", true, "'\\x01\\x7f\\xc3\\xa9\\\\' is not"},
        {"--" + std::string(100000, 'o'), false,
         "unknown option '--" + std::string(38, 'o') + "'..."},
        {"--check '" + std::string(100000, 'a') + "(1)'", false,
         "undefined function '" + std::string(40, 'a') + "'..."},
        {"--check '1+\x01'", false, "syntax error, token = '\\x01'"},
        {"--check '" + std::string(100000, '(') + "\x02'", false, "syntax error, token = '\\x02'"},
    };
    for (const auto& row : rows) {
        // printf turns the escapes into the bytes; the shell hands them over as they are.
        const std::string value = "\"$(printf '%b' '" + row.argument + "')\"";
        // Dropping the 8 characters of "--check " leaves the formula in its single quotes as
        // printf's argument. The double quotes around $(...) keep the result one argument,
        // whatever it contains.
        const std::string args = row.argument.starts_with("--check ")
                                     ? "--check \"$(printf '%b' " + row.argument.substr(8) + ")\""
                                     : (row.afterThree ? "3 3 8 " : "") + value;
        const Outcome run = Start(args);
        // Keeps a failure report readable, since the arguments themselves can be 100000 bytes
        // long.
        const std::string shown = row.message.substr(0, 60);
        EXPECT_EQ(run.status, 1) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_NE(run.err.find(row.message), std::string::npos) << shown << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_LE(run.err.size(), 256u) << run.err;
    }
}

TEST_F(QuorixSolveTest, TenMegabytesOfJunkOnStandardInputGiveOneShortLine) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 bytes(11);
    std::string junk(10 << 20, '\0');
    for (char& ch : junk) {
        // The conversion keeps the low 8 bits, so any byte value can occur, including NUL and
        // newline.
        ch = static_cast<char>(bytes());
    }
    std::string oneWord(10 << 20, '\0');
    for (char& ch : oneWord) {
        // The remainder is 0 to 0x5d, so the characters run from 0x21 to 0x7e, leaving out the
        // space and DEL.
        ch = static_cast<char>(0x21 + bytes() % 0x5e); // printable, never a blank
    }
    const struct {
        const char* name;
        std::string input;
    } rows[] = {
        {"random bytes", junk},
        {"one word", oneWord},
        {"one number", std::string(10 << 20, '9')},
        {"a hand, then junk", "1 2 3 4\n" + std::string(10 << 20, '\x01')},
    };
    // Standard output is not compared here, because the last row starts with a valid hand that may
    // be answered before the junk is refused.
    for (const auto& row : rows) {
        const Outcome run = Start("", row.input);
        EXPECT_EQ(run.status, 1) << row.name;
        // rfind with position 0 can match only at the start, so this checks the prefix without
        // searching the rest.
        EXPECT_EQ(run.err.rfind("quorix-solve: line ", 0), 0u) << row.name << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << row.name << ": " << run.err;
        EXPECT_LE(run.err.size(), 256u) << row.name << ": " << run.err;
        // The final newline is left out, since it is the one character allowed outside printable
        // ASCII.
        for (const char ch : run.err.substr(0, run.err.size() - 1)) {
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << row.name << ": " << run.err;
        }
    }
}

TEST_F(QuorixSolveTest, HelpDescribesEveryForm) {
    const Outcome run = Start("--help");
    EXPECT_EQ(run.status, 0);
    for (const char* piece : {"quorix-solve A B C D", "--check FORMULA", "standard input"})
        EXPECT_NE(run.out.find(piece), std::string::npos) << piece;
}

TEST_F(QuorixSolveTest, StandardInputGetsOneAnswerPerLineSameAsTheGame) {
    // Every ordered hand of card values, in a shuffled order so that the answers are not simply
    // the same run every time, with varied blanks between the values.
    std::vector<std::array<int, 4>> hands;
    // The four decimal digits of i, each plus 1, are the values: 0 gives 1 1 1 1, 2507 gives 3 6 1
    // 8 and 9999 gives 10 10 10 10. Each ordered hand of 1 to 10 thus occurs once.
    for (int i = 0; i < 10000; ++i)
        hands.push_back({i / 1000 + 1, i / 100 % 10 + 1, i / 10 % 10 + 1, i % 10 + 1});
    std::shuffle(hands.begin(), hands.end(), std::mt19937(7));
    std::string input, expected;
    const char* blanks[] = {" ", "\t", "  "};
    // The blank repeats every 3 hands and the CRLF ending every 5, so each kind of blank meets
    // both line endings.
    for (std::size_t i = 0; i < hands.size(); ++i) {
        const auto& h = hands[i];
        const char* blank = blanks[i % 3];
        input += std::to_string(h[0]) + blank + std::to_string(h[1]) + blank +
                 std::to_string(h[2]) + blank + std::to_string(h[3]) + (i % 5 ? "\n" : "\r\n");
        if (i % 1000 == 0)
            input += "\n"; // blank lines are skipped
        // Built in the same loop as the input, so the answers follow the shuffled order. The blank
        // lines add nothing here.
        expected += SolutionText(FindSolution(
                        static_cast<std::int16_t>(h[0]), static_cast<std::int16_t>(h[1]),
                        static_cast<std::int16_t>(h[2]), static_cast<std::int16_t>(h[3]))) +
                    "\n";
    }
    const Outcome run = Start("", input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected);
}

TEST_F(QuorixSolveTest, StandardInputStopsAtTheFirstBadLineNamingIt) {
    const Outcome run = Start("", "1 2 3 4\n\n3 3 8\n1 1 1 1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "(1x2)x(3x4)=24\n");
    EXPECT_NE(run.err.find("line 3"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST_F(QuorixSolveTest, EmptyStandardInputGivesNoAnswers) {
    // With no hands to answer the program must succeed silently, not print "No solution!".
    const Outcome run = Start("", "");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

// ---- every distinct solution: --all and --count

/// What --all prints for a hand, built from the library's list.
std::string AllText(const std::array<int, 4>& hand) {
    const auto solutions = Solutions(hand);
    std::string text;
    for (const Solution& s : solutions)
        text += s.formula + "=24" + (s.needsFraction ? " (needs a fraction)" : "") + "\n";
    // A hand without solutions gets this line alone, with no count or difficulty after it.
    if (solutions.empty())
        return "No solution!\n";
    // The plural is fixed, while the program writes "1 solution" for a single one, so this helper
    // suits only hands with no solution or at least two.
    return text + std::to_string(solutions.size()) + " solutions, difficulty " +
           std::to_string(Difficulty(solutions)) + " of 5\n";
}

TEST_F(QuorixSolveTest, AllPrintsEverySolutionThenHowManyInAnyOrderOfTheValues) {
    // 6%(10%8-1) needs a fraction because 10%8 is 1.25, leaving 0.25, and 6%0.25 is 24;
    // (10x10-4)%4 is 96%4 and stays whole. The 32767 row gives the program and the library the
    // same values in different orders, and the lists must still agree.
    const struct {
        std::string args;
        std::string out;
    } rows[] = {
        {"--all 1 6 8 10", "1x6+8+10=24\n(10-1-6)x8=24\n6%(10%8-1)=24 (needs a fraction)\n"
                           "3 solutions, difficulty 3 of 5\n"},
        {"--all 10 1 8 6", "1x6+8+10=24\n(10-1-6)x8=24\n6%(10%8-1)=24 (needs a fraction)\n"
                           "3 solutions, difficulty 3 of 5\n"},
        {"--all 8 3 8 3", "8%(3-8%3)=24 (needs a fraction)\n1 solution, difficulty 5 of 5\n"},
        {"--all 4 10 4 10", "(10x10-4)%4=24\n1 solution, difficulty 4 of 5\n"},
        {"--all 1 1 1 9", "No solution!\n"},
        {"--all 0 0 0 0", "No solution!\n"},
        {"--all 2 4 8 10", AllText({2, 4, 8, 10})},
        {"--all 24 32767 32767 1", AllText({1, 24, 32767, 32767})},
    };
    for (const auto& row : rows) {
        const Outcome run = Start(row.args);
        EXPECT_EQ(run.status, 0) << row.args;
        EXPECT_EQ(run.out, row.out) << row.args;
        EXPECT_EQ(run.err, "") << row.args;
    }
}

TEST_F(QuorixSolveTest, CountGivesTheSolutionsAndThoseNeedingAFractionPerHand) {
    // The first number counts all distinct solutions and the second those among them that need a
    // fraction: 1 6 8 10 has three, one of which does.
    const struct {
        std::string args;
        std::string out;
    } rows[] = {
        {"--count 3 3 8 8", "1 1\n"},
        {"--count 8 8 3 3", "1 1\n"},
        {"--count 1 6 8 10", "3 1\n"},
        {"--count 1 1 1 9", "0 0\n"},
    };
    for (const auto& row : rows) {
        const Outcome run = Start(row.args);
        EXPECT_EQ(run.status, 0) << row.args;
        EXPECT_EQ(run.out, row.out) << row.args;
        EXPECT_EQ(run.err, "") << row.args;
    }

    // Every set of card values in a shuffled order of sets and of values, blank lines between.
    std::vector<std::array<int, 4>> hands;
    // Each value starts at the one before it, so every set appears once, in ascending order: 715
    // hands instead of the 10000 ordered ones.
    for (int a = 1; a <= 10; ++a)
        for (int b = a; b <= 10; ++b)
            for (int c = b; c <= 10; ++c)
                for (int d = c; d <= 10; ++d)
                    hands.push_back({a, b, c, d});
    std::mt19937 shuffle(17);
    std::shuffle(hands.begin(), hands.end(), shuffle);
    std::string input, expected;
    for (std::size_t i = 0; i < hands.size(); ++i) {
        // A copy, because the values are shuffled below. The library sees them in ascending order
        // and the program in a shuffled one, so equal counts also show that the order does not
        // matter.
        std::array<int, 4> h = hands[i];
        const auto solutions = Solutions(h);
        expected +=
            std::to_string(solutions.size()) + " " +
            std::to_string(std::count_if(solutions.begin(), solutions.end(),
                                         [](const Solution& s) { return s.needsFraction; })) +
            "\n";
        std::shuffle(h.begin(), h.end(), shuffle);
        input += std::to_string(h[0]) + " " + std::to_string(h[1]) + "\t" + std::to_string(h[2]) +
                 "  " + std::to_string(h[3]) + (i % 7 ? "\n" : "\n\n");
    }
    const Outcome run = Start("--count", input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected);
}

TEST_F(QuorixSolveTest, AllAndCountRefuseBadValuesWithTheSameOneLineMessages) {
    // --all without values is refused with "got 0", whereas --count without values reads hands
    // from standard input. In that mode the message also names the line, blank lines included, and
    // the counts of earlier hands stay on standard output.
    const struct {
        std::string args;
        std::string input;
        std::string out;       // what was answered before the refusal
        std::string inMessage; // a piece the message must hold
    } rows[] = {
        {"--all", "", "", "expected four values, got 0"},
        {"--all 3 3 8", "", "", "expected four values, got 3"},
        {"--all 3 3 8 8 8", "", "", "expected four values, got 5"},
        {"--all 3 3 8 x", "", "", "'x' is not a whole number"},
        {"--all 3 -3 8 8", "", "", "negative value '-3'"},
        {"--count 3 3 8 32768", "", "", "value '32768' is outside 0..32767"},
        {"--count 3 3 8", "", "", "expected four values, got 3"},
        {"--count", "1 2 3 4\n\n3 3 8\n1 1 1 1\n", "3 0\n", "line 3: expected four values"},
        {"--count", "3 3 8 8\n1 2 3 2.5\n", "1 1\n", "line 2: '2.5' is not a whole number"},
    };
    for (const auto& row : rows) {
        const Outcome run = Start(row.args, row.input);
        EXPECT_EQ(run.status, 1) << row.args;
        EXPECT_EQ(run.out, row.out) << row.args;
        EXPECT_EQ(run.err.rfind("quorix-solve: ", 0), 0u) << row.args << ": " << run.err;
        EXPECT_NE(run.err.find(row.inMessage), std::string::npos) << row.args << ": " << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << row.args << ": " << run.err;
    }
}

TEST_F(QuorixSolveTest, HelpDescribesTheDistinctSolutionsAndTheirRule) {
    const Outcome run = Start("--help");
    EXPECT_EQ(run.status, 0);
    // The newline after the second --count pins the form without values; without it, the form with
    // A B C D would match as well.
    for (const char* piece :
         {"quorix-solve --all A B C D", "quorix-solve --count A B C D", "quorix-solve --count\n",
          "(needs a fraction)", "4x6x1x1", "\"divide by 5\"", "difficulty"})
        EXPECT_NE(run.out.find(piece), std::string::npos) << piece;
}

} // namespace
} // namespace quorix
