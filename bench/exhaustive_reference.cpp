// SPDX-License-Identifier: GPL-3.0-or-later
// The exhaustive search, compiled apart from the benchmark loops that call it.
#include "exhaustive_reference.h"

#include <cmath>

namespace quorix::bench {
namespace {

// The count of numbers is a constant at every depth, so each depth is compiled for its own
// count with its loops unrolled: the best the compiler makes of this search. Inlined into the
// benchmark loop instead, it became one constant-propagation clone for four numbers that ran
// about 1.6 times slower, which flattered the solver. The result takes the first slot, the last
// number fills the second.
template <int N> bool Reaches(double* v) {
    if constexpr (N == 1) {
        return std::fabs(v[0] - 24) < 1e-6;
    } else {
        for (int i = 0; i < N; ++i) {
            for (int j = i + 1; j < N; ++j) {
                const double a = v[i];
                const double b = v[j];
                v[j] = v[N - 1];
                const double results[6] = {a + b, a - b, b - a, a * b, a / b, b / a};
                for (int r = 0; r < 6; ++r) {
                    if ((r == 4 && b == 0) || (r == 5 && a == 0)) {
                        continue;
                    }
                    v[i] = results[r];
                    if (Reaches<N - 1>(v)) {
                        return true;
                    }
                }
                v[i] = a;
                v[j] = b;
            }
        }
        return false;
    }
}

} // namespace

bool Reaches24(double* v, int n) {
    switch (n) {
    case 1:
        return Reaches<1>(v);
    case 2:
        return Reaches<2>(v);
    case 3:
        return Reaches<3>(v);
    case 4:
        return Reaches<4>(v);
    default:
        return false;
    }
}

} // namespace quorix::bench
