// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark: the evaluation of a player's formulas beside a minimal recursive-descent evaluator.
#include "arith/eval.h"
#include "arith/formula.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The reference: what a player's formula can hold and nothing more. Whole numbers, "+" "-" "x"
// (times) "%" (divided by), brackets, two levels of precedence grouping from the left; no
// blanks, no unary minus and no error checks, for the formulas below are all well formed and
// divide by no zero.
class Reference {
public:
    explicit Reference(std::string_view text) : text_(text) {}

    double Run() { return Sum(); }

private:
    char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

    // sum := product { ("+" | "-") product }
    double Sum() {
        double value = Product();
        for (;;) {
            const char op = Peek();
            if (op != '+' && op != '-') {
                return value;
            }
            ++pos_;
            const double right = Product();
            value = op == '+' ? value + right : value - right;
        }
    }

    // product := factor { ("x" | "%") factor }
    double Product() {
        double value = Factor();
        for (;;) {
            const char op = Peek();
            if (op != 'x' && op != '%') {
                return value;
            }
            ++pos_;
            const double right = Factor();
            value = op == 'x' ? value * right : value / right;
        }
    }

    // factor := "(" sum ")" | digits
    double Factor() {
        if (Peek() == '(') {
            ++pos_;
            const double value = Sum();
            ++pos_; // the ")"
            return value;
        }
        double value = 0.0;
        while (Peek() >= '0' && Peek() <= '9') {
            value = value * 10.0 + (text_[pos_++] - '0');
        }
        return value;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

class NoRandom final : public quorix::Random {
public:
    void SeedFromClock() override {}
    void Seed(std::uint64_t) override {}
    std::int32_t DealFromClock() override { return 1; }
    double Next() override { return 0.0; }
    double Last() const override { return 0.0; }
};

// Formulas as a player enters them: four card values from 1 to 10, the operator buttons' "x"
// and "%", the brackets where players put them (around a pair, around a pair and a third card,
// both pairs, or none), right answers and wrong ones. They go through EvaluateFormula, as the
// table's check does, so the mapping of "x" and "%" is measured with the evaluator.
std::vector<std::string> MakeFormulas() {
    std::vector<std::string> formulas = {
        "(3+4)x(5-6)",   "((7-3)x4)+8", "10x(2+1)-6",  "(10-4)x(3+1)", "8%(3-(8%3))",
        "((10%5)+10)x2", "(1x2)x(3x4)", "6x4x(9-8)",   "(5+7)x(10-8)", "9+(6x(5-3))",
        "(10+2)%(3%6)",  "4x((7+1)-2)", "(9-(2x3))x8", "((6-1)x5)-1",  "(8-2)x(1+3)",
        "7x(3+(9%9))",   "2x3x4x1",     "10+10+2+2",
    };
    NoRandom random;
    for (const auto& text : formulas) {
        const quorix::EvalResult result = quorix::EvaluateFormula(text, random);
        if (!result.ok() || result.value() != Reference(text).Run()) {
            std::fprintf(stderr, "evaluators disagree on %s\n", text.c_str());
            std::abort();
        }
    }
    return formulas;
}

const std::vector<std::string>& Formulas() {
    static const std::vector<std::string> formulas = MakeFormulas();
    return formulas;
}

// What the table's check runs on a finished formula.
void BM_Evaluate(benchmark::State& state) {
    const auto& formulas = Formulas();
    NoRandom random;
    for (auto _ : state) {
        for (const auto& text : formulas) {
            benchmark::DoNotOptimize(quorix::EvaluateFormula(text, random).value());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formulas.size()));
}
BENCHMARK(BM_Evaluate);

// Evaluate alone, on the texts as EvaluateFormula hands them over ("*" and "/"), to tell the
// evaluator's share from that of the mapping.
void BM_EvaluateAlone(benchmark::State& state) {
    std::vector<std::string> mapped = Formulas();
    for (std::string& text : mapped) {
        std::replace(text.begin(), text.end(), 'x', '*');
        std::replace(text.begin(), text.end(), '%', '/');
    }
    NoRandom random;
    for (auto _ : state) {
        for (const auto& text : mapped) {
            benchmark::DoNotOptimize(quorix::Evaluate(text, random).value());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(mapped.size()));
}
BENCHMARK(BM_EvaluateAlone);

void BM_Reference(benchmark::State& state) {
    const auto& formulas = Formulas();
    for (auto _ : state) {
        for (const auto& text : formulas) {
            benchmark::DoNotOptimize(Reference(text).Run());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formulas.size()));
}
BENCHMARK(BM_Reference);

// Both evaluators in turn within each iteration, so that the load of a shared machine falls on
// both alike; the ratio of their summed times is the figure the goal is about. Each takes the
// formulas several times over between two readings of the clock, so that the readings, which
// cost about as much as a formula, weigh on neither side.
void BM_EvaluateOverReference(benchmark::State& state) {
    constexpr int kPasses = 32;
    const auto& formulas = Formulas();
    NoRandom random;
    using Clock = std::chrono::steady_clock;
    Clock::duration evaluateTime{};
    Clock::duration referenceTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int pass = 0; pass < kPasses; ++pass) {
            for (const auto& text : formulas) {
                benchmark::DoNotOptimize(quorix::EvaluateFormula(text, random).value());
            }
        }
        const auto middle = Clock::now();
        for (int pass = 0; pass < kPasses; ++pass) {
            for (const auto& text : formulas) {
                benchmark::DoNotOptimize(Reference(text).Run());
            }
        }
        const auto end = Clock::now();
        evaluateTime += middle - start;
        referenceTime += end - middle;
    }
    state.counters["ratio"] = std::chrono::duration<double>(evaluateTime).count() /
                              std::chrono::duration<double>(referenceTime).count();
}
BENCHMARK(BM_EvaluateOverReference);

// Prints the usual table, then one line with the times per formula and the interleaved ratio:
// of the single run, or with --benchmark_repetitions the medians of the repetitions.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!(median || single) || run.iterations == 0) {
                continue;
            }
            if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end()) {
                ratio_ = ratio->second.value;
            } else {
                perFormula_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / static_cast<double>(Formulas().size());
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("EvaluateFormula %.1f ns (Evaluate alone %.1f ns), reference %.1f ns per "
                    "formula over %zu formulas; interleaved ratio %.2f (goal <= 3)\n",
                    perFormula_["BM_Evaluate"], perFormula_["BM_EvaluateAlone"],
                    perFormula_["BM_Reference"], Formulas().size(), ratio_);
    }

private:
    std::map<std::string, double> perFormula_;
    double ratio_ = 0.0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
