// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: Evaluate on any bytes must neither crash nor break its promises.
#include "arith/eval.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// A fixed, cheap sequence so that a finding replays exactly.
class FixedRandom final : public quorix::Random {
public:
    void SeedFromClock() override {}
    void Seed(std::uint64_t) override {}
    std::int32_t DealFromClock() override { return 1; }
    double Next() override { return last_ = last_ < 0.5 ? last_ + 0.375 : last_ - 0.5; }
    double Last() const override { return last_; }

private:
    double last_ = 0.0;
};

// A success gives a finite number and no message; a failure gives a message and the value 0.
bool KeepsItsPromises(const quorix::EvalResult& result) {
    return result.ok() ? std::isfinite(result.value()) && result.message().empty()
                       : !result.message().empty() && result.value() == 0.0;
}

} // namespace

/// One fuzz input: any bytes as the text of one evaluation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FixedRandom random;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!KeepsItsPromises(quorix::Evaluate(text, random))) {
        std::abort();
    }
    return 0;
}
