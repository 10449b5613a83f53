// SPDX-License-Identifier: GPL-3.0-or-later
// Every distinct solution of all 715 sets of card values, beside every tree canonicalised alone.
#include "solver/solutions.h"
#include "solver/tests/every_tree.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Hand = std::array<int, 4>;

// Each loop starts at the value of the one outside it, so a hand is listed once, in rising order:
// {1, 1, 2, 3} is there, {3, 2, 1, 1} is not. That gives the 715 multisets of four values from 1
// to 10. The list is built on the first call and shared by every later one.
const std::vector<Hand>& AllSets() {
    static const std::vector<Hand> sets = [] {
        std::vector<Hand> all;
        for (int a = 1; a <= 10; ++a)
            for (int b = a; b <= 10; ++b)
                for (int c = b; c <= 10; ++c)
                    for (int d = c; d <= 10; ++d)
                        all.push_back({a, b, c, d});
        return all;
    }();
    return sets;
}

/// What the run found, printed at the end: both methods must agree on it.
struct Totals {
    long solutions = 0;
    long needFraction = 0;
    long reference = 0;
    // The longest list found for one hand; mostHand is the hand it belongs to.
    std::size_t most = 0;
    Hand mostHand{};
};
// Carries the counts from BM_SpeedupOverReference to the reporter, since a benchmark function
// returns nothing.
Totals totals;

void BM_Solutions(benchmark::State& state) {
    for (auto _ : state)
        for (const Hand& h : AllSets())
            benchmark::DoNotOptimize(quorix::Solutions(h));
    // One item is one hand, so the reported rate is hands per second, not solutions per second.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(AllSets().size()));
}

void BM_EveryTreeReference(benchmark::State& state) {
    for (auto _ : state)
        for (const Hand& h : AllSets())
            benchmark::DoNotOptimize(quorix::every_tree::EveryForm(h));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(AllSets().size()));
}

// Both over all sets within each iteration, one after the other, so that a busy machine slows
// both alike; the counter is how many times faster Solutions is (goal: at least 10).
void BM_SpeedupOverReference(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration solutions{}, reference{};
    for (auto _ : state) {
        // Starts from zero in each iteration, so the counts cover one pass over the sets however
        // many iterations run.
        Totals found;
        const auto start = Clock::now();
        for (const Hand& h : AllSets()) {
            const auto list = quorix::Solutions(h);
            found.solutions += static_cast<long>(list.size());
            for (const auto& s : list)
                found.needFraction += s.needsFraction;
            // Strictly greater, so on a tie the earliest hand in AllSets order stays.
            if (list.size() > found.most) {
                found.most = list.size();
                found.mostHand = h;
            }
        }
        // Ends the first span and starts the second; the counting above is timed as part of
        // Solutions' share.
        const auto middle = Clock::now();
        for (const Hand& h : AllSets())
            found.reference += static_cast<long>(quorix::every_tree::EveryForm(h).size());
        const auto end = Clock::now();
        solutions += middle - start;
        reference += end - middle;
        totals = found;
    }
    // Reference time over Solutions time, both summed over the iterations: 300 ms against 20 ms
    // gives 15.
    state.counters["speedup"] = std::chrono::duration<double>(reference).count() /
                                std::chrono::duration<double>(solutions).count();
}

BENCHMARK(BM_Solutions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryTreeReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeedupOverReference)->Unit(benchmark::kMillisecond);

/// Prints the usual table, then the totals over all sets and whether the goal holds.
class TotalsReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Only BM_SpeedupOverReference sets this counter, so runs of the other two leave speedup_
        // alone.
        for (const auto& run : runs)
            if (const auto it = run.counters.find("speedup"); it != run.counters.end())
                speedup_ = it->second.value;
    }
    // Runs after the benchmarks have finished, when totals holds the counts of the last iteration.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const Hand& h = totals.mostHand;
        std::printf("All %zu sets of card values: %ld distinct solutions (every tree: %ld), %ld of "
                    "them need a fraction; the most, %zu, for %d %d %d %d\n",
                    AllSets().size(), totals.solutions, totals.reference, totals.needFraction,
                    totals.most, h[0], h[1], h[2], h[3]);
        std::printf("Solutions %.2fx as fast as every tree (goal >= 10: %s)\n", speedup_,
                    speedup_ >= 10 ? "holds" : "MISSED");
        // Compares the two sums over all hands, not the solutions themselves.
        agree_ = totals.solutions == totals.reference;
    }
    bool Agree() const { return agree_; }

private:
    double speedup_ = 0.0;
    // False until Finalize has compared the sums, so main reports success only after that
    // comparison.
    bool agree_ = false;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TotalsReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Only the agreement decides the exit status; a missed speed goal is printed but still returns
    // 0.
    if (!reporter.Agree()) {
        std::fprintf(stderr, "bench-solutions: the two methods disagree on the total\n");
        return 1;
    }
    return 0;
}
