// SPDX-License-Identifier: GPL-3.0-or-later
// FindSolution over all 10,000 ordered hands of card values, beside an exhaustive search. Each
// answer is made into its text, as every caller shows it.
#include "exhaustive_reference.h"
#include "solver/solver.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

namespace {

using Hand = std::array<std::int16_t, 4>;

std::vector<Hand> AllHands() {
    std::vector<Hand> hands;
    for (int i = 0; i < 10000; ++i)
        hands.push_back(
            {static_cast<std::int16_t>(i / 1000 + 1), static_cast<std::int16_t>(i / 100 % 10 + 1),
             static_cast<std::int16_t>(i / 10 % 10 + 1), static_cast<std::int16_t>(i % 10 + 1)});
    return hands;
}

using quorix::bench::Reaches24;

void BM_FindSolution(benchmark::State& state) {
    const auto hands = AllHands();
    for (auto _ : state)
        for (const Hand& h : hands)
            benchmark::DoNotOptimize(
                quorix::SolutionText(quorix::FindSolution(h[0], h[1], h[2], h[3])));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(hands.size()));
}

void BM_ExhaustiveReference(benchmark::State& state) {
    const auto hands = AllHands();
    for (auto _ : state)
        for (const Hand& h : hands) {
            double v[4] = {double(h[0]), double(h[1]), double(h[2]), double(h[3])};
            benchmark::DoNotOptimize(Reaches24(v, 4));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(hands.size()));
}

// Both over the same hands in one loop, one after the other, so that a busy machine slows both
// alike; the counter is how many times faster FindSolution is (goal: at least 1, never slower).
void BM_SpeedupOverReference(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const auto hands = AllHands();
    Clock::duration solver{};
    Clock::duration reference{};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (const Hand& h : hands) {
            benchmark::DoNotOptimize(
                quorix::SolutionText(quorix::FindSolution(h[0], h[1], h[2], h[3])));
        }
        const auto middle = Clock::now();
        for (const Hand& h : hands) {
            double v[4] = {double(h[0]), double(h[1]), double(h[2]), double(h[3])};
            benchmark::DoNotOptimize(Reaches24(v, 4));
        }
        const auto end = Clock::now();
        solver += middle - start;
        reference += end - middle;
    }
    state.counters["speedup"] = std::chrono::duration<double>(reference).count() /
                                std::chrono::duration<double>(solver).count();
}

} // namespace

BENCHMARK(BM_FindSolution)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExhaustiveReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpeedupOverReference)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
