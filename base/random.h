// SPDX-License-Identifier: GPL-3.0-or-later
// The real shared generator behind the Random port: a 64-bit Mersenne twister.
#pragma once

#include "base/ports.h"

#include <random>

namespace quorix {

/// Uniform numbers in [0, 1) from std::mt19937_64, each the top 53 bits of one output times
/// 2^-53: both the engine and the conversion are exactly defined, so a seed gives the same
/// numbers on every machine, which the deal numbers promise. `SeedFromClock` mixes the steady
/// clock and the random device so two runs started in the same second still differ.
class SharedRandom final : public Random {
public:
    /// A generator starting from `seed` until it is seeded from the clock (a fixed seed gives
    /// tests and benchmarks a sequence they can replay).
    explicit SharedRandom(std::uint64_t seed = 0) : engine_(seed) {}
    /// Starts a new sequence from the steady clock mixed with the random device.
    void SeedFromClock() override;
    void Seed(std::uint64_t seed) override { engine_.seed(seed); }
    std::int32_t DealFromClock() override;
    /// The next number, uniform in [0, 1) on the 2^-53 grid.
    double Next() override;
    /// The number that `Next` returned last (0 before the first draw).
    double Last() const override { return last_; }

private:
    std::mt19937_64 engine_;
    double last_ = 0.0;
};

} // namespace quorix
