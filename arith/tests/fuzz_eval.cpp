// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: Evaluate on any bytes must neither crash nor break its promises, and must
// give what the full parser alone gives.
#include "arith/eval.h"

#include <bit>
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
    double Next() override {
        ++draws_;
        return last_ = last_ < 0.5 ? last_ + 0.375 : last_ - 0.5;
    }
    double Last() const override { return last_; }
    std::uint64_t Draws() const { return draws_; }

private:
    double last_ = 0.0;
    std::uint64_t draws_ = 0;
};

// A success gives a finite number and no message; a failure gives a message and the value 0.
bool KeepsItsPromises(const quorix::EvalResult& result) {
    return result.ok() ? std::isfinite(result.value()) && result.message().empty()
                       : !result.message().empty() && result.value() == 0.0;
}

// The same outcome to the bit, after the same number of draws.
bool Same(const quorix::EvalResult& a, const FixedRandom& aRandom, const quorix::EvalResult& b,
          const FixedRandom& bRandom) {
    return a.ok() == b.ok() &&
           std::bit_cast<std::uint64_t>(a.value()) == std::bit_cast<std::uint64_t>(b.value()) &&
           a.message() == b.message() && aRandom.Draws() == bRandom.Draws();
}

} // namespace

/// One fuzz input: any bytes as the text of one evaluation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FixedRandom random;
    FixedRandom fullRandom;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quorix::EvalResult result = quorix::Evaluate(text, random);
    if (!KeepsItsPromises(result) ||
        !Same(result, random, quorix::EvaluateInFull(text, fullRandom), fullRandom)) {
        std::abort();
    }
    return 0;
}
