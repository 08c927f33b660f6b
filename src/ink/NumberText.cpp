/*
 * A double is printed by trying ever more significant digits until the text parses back to the
 * same value, then laying those digits out as a whole number, a decimal or an exponent form
 * according to where the decimal point falls.
 */
#include "ink/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ink {

std::string NumberToText(double value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also compares equal to 0, so it prints without a sign.
    if (value == 0) return "0";
    // Whole numbers below 2^53 are the common case and need no search.
    if (std::fabs(value) < 9007199254740992.0 && value == std::floor(value)) return std::to_string((long long)value);
    char buffer[40];
    int precision = 1;
    // Seventeen significant digits identify any double, so the loop leaves a matching text in
    // buffer.
    for (; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    // buffer is [-]d[.ddd]e[+-]xx: split into digits and exponent.
    std::string text = buffer;
    bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    size_t e = text.find('e');
    int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') digits += text[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    int k = int(digits.size());
    // The value is 0.digits times 10^n. For 1.5e-7 the digits are 15, k is 2 and n is -6, just
    // outside the decimal range, so it prints as 1.5e-7.
    int n = exponent + 1;
    std::string out = negative ? "-" : "";
    if (k <= n && n <= 21) {
        out += digits;
        out.append(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n));
        out += '.';
        out += digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(size_t(-n), '0');
        out += digits;
    } else {
        out += digits.substr(0, 1);
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += n - 1 >= 0 ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

} // namespace ink
