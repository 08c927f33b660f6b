// Numbers must print exactly as the reference's JavaScript prints them: story
// text shows them, and the transcripts compare as text.
#include "ink/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(NumberTextTest, PrintsLikeJavaScript)
{
    struct Case {
        double value;
        const char* text;
    };
    // The rows sit on the edges of the format. Negative zero loses its sign, 0.1 + 0.2 needs all
    // 17 digits to read back as the same double, and 9007199254740992 is 2 to the power 53, beyond
    // which not every integer has a double. Plain digits reach up to 1e20 and down to 0.000001;
    // 1e21 and 1e-7 switch to an exponent, with a plus sign only for the large one.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {-1, "-1"},
        {0.5, "0.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3, "0.3333333333333333"},
        {2.0 / 3, "0.6666666666666666"},
        {-2.5, "-2.5"},
        {123.456, "123.456"},
        {1e15 + 0.5, "1000000000000000.5"},
        {9007199254740992.0, "9007199254740992"},
        {9007199254740994.0, "9007199254740994"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1e300, "1e+300"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ink::NumberToText(c.value), c.text);
    }
}

} // namespace
