// SPDX-License-Identifier: GPL-3.0-or-later
// The real shared generator.
#include "base/random.h"

#include <chrono>

namespace quorix {

namespace {

std::uint64_t ClockSeed() {
    std::random_device device;
    auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return now ^ (static_cast<std::uint64_t>(device()) << 32);
}

} // namespace

void SharedRandom::SeedFromClock() {
    engine_.seed(ClockSeed());
}

std::int32_t SharedRandom::DealFromClock() {
    // Its own engine, so that drawing a number leaves the shared sequence where it was.
    std::mt19937_64 engine(ClockSeed());
    return static_cast<std::int32_t>(engine() % 2147483647u) + 1;
}

double SharedRandom::Next() {
    // 53 random bits give every double in [0, 1) on the 2^-53 grid; never 1.0.
    last_ = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    return last_;
}

} // namespace quorix
