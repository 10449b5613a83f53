// SPDX-License-Identifier: GPL-3.0-or-later
// The real shared generator.
#include "ui/random.h"

#include <chrono>

namespace quorix {

void SharedRandom::SeedFromClock() {
    std::random_device device;
    auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine_.seed(now ^ (static_cast<std::uint64_t>(device()) << 32));
}

double SharedRandom::Next() {
    // 53 random bits give every double in [0, 1) on the 2^-53 grid; never 1.0.
    last_ = static_cast<double>(engine_() >> 11) * 0x1.0p-53;
    return last_;
}

} // namespace quorix
