// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: Evaluate on any bytes must neither crash nor break its promises.
#include "arith/eval.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Counts messages instead of showing them.
class NullDialogs final : public quorix::Dialogs {
public:
    void MessageBox(const std::string&) override { ++messages; }
    std::string InputBox(const std::string&, const std::string&, const std::string&) override {
        return {};
    }
    int messages = 0;
};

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

} // namespace

/// One fuzz input: any bytes as the text of one evaluation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NullDialogs dialogs;
    FixedRandom random;
    double value = 0.0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool ok = quorix::Evaluate(text, value, dialogs, random);
    // A success shows nothing and gives a finite number; a failure shows exactly one message.
    if (ok ? (dialogs.messages != 0 || !std::isfinite(value)) : dialogs.messages != 1) {
        std::abort();
    }
    return 0;
}
