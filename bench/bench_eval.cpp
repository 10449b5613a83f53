// SPDX-License-Identifier: GPL-3.0-or-later
// Benchmark: Evaluate on display formulas beside a minimal recursive-descent evaluator.
#include "arith/eval.h"

#include <benchmark/benchmark.h>

#include <array>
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

// The reference: doubles, + - * /, brackets, unary minus, precedence climbing, nothing else.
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

    // product := factor { ("*" | "/") factor }
    double Product() {
        double value = Factor();
        for (;;) {
            const char op = Peek();
            if (op != '*' && op != '/') {
                return value;
            }
            ++pos_;
            const double right = Factor();
            value = op == '*' ? value * right : value / right;
        }
    }

    // factor := "-" factor | "(" sum ")" | digits
    double Factor() {
        const char ch = Peek();
        if (ch == '-') {
            ++pos_;
            return -Factor();
        }
        if (ch == '(') {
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

// Formulas in the shapes the solver writes, ((a.b).c).d, (a.b).(c.d), (a.(b.c)).d,
// a.((b.c).d) and a.(b.(c.d)), over values 1..10 and all four operators, drawn by a fixed
// linear congruential generator so every run measures the same texts. Formulas that divide
// by zero are left out: the reference would carry on with infinity where Evaluate stops.
std::vector<std::string> MakeFormulas() {
    std::uint32_t state = 12345;
    auto draw = [&state](std::uint32_t n) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % n;
    };
    constexpr std::array<char, 4> ops = {'+', '-', '*', '/'};
    constexpr std::array<const char*, 5> shapes = {"((a#b)#c)#d", "(a#b)#(c#d)", "(a#(b#c))#d",
                                                   "a#((b#c)#d)", "a#(b#(c#d))"};
    NoRandom random;
    std::vector<std::string> formulas;
    while (formulas.size() < 500) {
        std::string text;
        for (const char* p = shapes[draw(shapes.size())]; *p != '\0'; ++p) {
            if (*p >= 'a' && *p <= 'd') {
                text += std::to_string(draw(10) + 1);
            } else if (*p == '#') {
                text += ops[draw(ops.size())];
            } else {
                text += *p;
            }
        }
        const quorix::EvalResult result = quorix::Evaluate(text, random);
        if (!result.ok()) {
            continue; // a division by zero somewhere inside
        }
        if (result.value() != Reference(text).Run()) {
            std::fprintf(stderr, "evaluators disagree on %s\n", text.c_str());
            std::abort();
        }
        formulas.push_back(text);
    }
    // The examples of the solver's own answers, so they are measured too.
    formulas.insert(formulas.end(), {"(1*2)*(3*4)", "8/(3-(8/3))", "((10/5)+10)*2"});
    return formulas;
}

const std::vector<std::string>& Formulas() {
    static const std::vector<std::string> formulas = MakeFormulas();
    return formulas;
}

void BM_Evaluate(benchmark::State& state) {
    const auto& formulas = Formulas();
    NoRandom random;
    for (auto _ : state) {
        for (const auto& text : formulas) {
            benchmark::DoNotOptimize(quorix::Evaluate(text, random).value());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formulas.size()));
}
BENCHMARK(BM_Evaluate);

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
// both alike; the ratio of their summed times is the figure the goal is about.
void BM_EvaluateOverReference(benchmark::State& state) {
    const auto& formulas = Formulas();
    NoRandom random;
    using Clock = std::chrono::steady_clock;
    Clock::duration evaluateTime{};
    Clock::duration referenceTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const auto& text : formulas) {
            benchmark::DoNotOptimize(quorix::Evaluate(text, random).value());
        }
        const auto middle = Clock::now();
        for (const auto& text : formulas) {
            benchmark::DoNotOptimize(Reference(text).Run());
        }
        const auto end = Clock::now();
        evaluateTime += middle - start;
        referenceTime += end - middle;
    }
    state.counters["ratio"] = std::chrono::duration<double>(evaluateTime).count() /
                              std::chrono::duration<double>(referenceTime).count();
}
BENCHMARK(BM_EvaluateOverReference);

// Prints the usual table, then one line with the times per formula and the interleaved ratio.
class RatioReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) {
                continue;
            }
            const std::string name = run.benchmark_name();
            if (const auto ratio = run.counters.find("ratio"); ratio != run.counters.end()) {
                ratio_ = ratio->second.value;
            } else {
                perFormula_[name] =
                    run.GetAdjustedRealTime() / static_cast<double>(Formulas().size());
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("Evaluate %.1f ns, reference %.1f ns per formula over %zu formulas; "
                    "interleaved ratio %.2f (goal <= 3)\n",
                    perFormula_["BM_Evaluate"], perFormula_["BM_Reference"], Formulas().size(),
                    ratio_);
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
