/*
 * Compares FormatNumber's text for floats with a table of exact strings, covering rounding,
 * exponents and values that are not finite.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/NumberFormat.h"

namespace pandal::test {
namespace {

TEST(NumberFormatTest, GeneralFormatOfFloats)
{
    struct Case { float value; const char* text; };
    // At most seven significant digits: 1234567 fits and stays plain, 123456789 becomes
    // 1.234568E+08. Negative zero loses its sign.
    const Case cases[] = {
        {380.0f, "380"},       {37.5f, "37.5"},          {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"}, {-2.5f, "-2.5"},     {123456789.0f, "1.234568E+08"},
        {0.00001f, "1E-05"},   {0.0f, "0"},              {-0.0f, "0"},
        {1234567.0f, "1234567"}, {2401.0f, "2401"},      {-1200.75f, "-1200.75"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

} // namespace
} // namespace pandal::test
