// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers held as text and rounding.
#include "arith/numtext.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace quorix {

double LeadingNumber(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '\t')) {
        ++begin;
    }
    bool negative = false;
    if (begin < text.size() && (text[begin] == '+' || text[begin] == '-')) {
        negative = text[begin] == '-';
        ++begin;
    }
    std::size_t end = begin;
    std::size_t digits = 0;
    std::size_t integerDigitsEnd = begin;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
        ++end;
        ++digits;
    }
    integerDigitsEnd = end;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
            ++end;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    // from_chars, unlike strtod, ignores the locale the toolkit sets: the point stays a point.
    double value = 0.0;
    const auto result =
        std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Hundreds of digits: huge when the whole part has a digit other than 0, else tiny.
        const auto whole = text.substr(begin, integerDigitsEnd - begin);
        value = whole.find_first_not_of('0') == std::string_view::npos ? 0.0 : HUGE_VAL;
    } else if (result.ec != std::errc{}) {
        return 0.0;
    }
    return negative ? -value : value;
}

double RoundHalfEven(double x) {
    // x - trunc(x) is exact, so a tie is recognised exactly; half of a tie lies a quarter off a
    // whole number, and rounding that half picks the even neighbour.
    if (std::fabs(x - std::trunc(x)) == 0.5) {
        return 2.0 * std::round(x / 2.0);
    }
    return std::round(x);
}

} // namespace quorix
