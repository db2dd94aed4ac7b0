// The fixed and trimmed texts of reals: the rounding to 18 significant
// digits from the exact value, the cut with its carry, signs and zeros.
#include "export/real_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct RealCase {
  const char* what;
  long double x;
  const char* fixed;
  const char* trimmed;
};

const long double kNegativeZero = -0.0L;
const long double kDenormal = std::numeric_limits<long double>::denorm_min();

const RealCase kRealCases[] = {
    {"-2", -2.0L, "-2.000000000000000000", "-2.0"},
    {"2", 2.0L, "2.000000000000000000", "2.0"},
    {"0.5", 0.5L, "0.500000000000000000", "0.5"},
    {"-0.75", -0.75L, "-0.750000000000000000", "-0.75"},
    {"0", 0.0L, "0.000000000000000000", "0.0"},
    {"negative zero", kNegativeZero, "-0.000000000000000000", "-0.0"},
    {"1/3", 1.0L / 3, "0.333333333333333333", "0.333333333333333333"},
    {"4/3", 4.0L / 3, "1.333333333333333330", "1.33333333333333333"},
    {"1/30", 1.0L / 30, "0.033333333333333333", "0.033333333333333333"},
    {"1e-20", 1e-20L, "0.000000000000000000", "0.0"},
    // The 19th significant digit rounds the 18th up, not off.
    {"2/3", 2.0L / 3, "0.666666666666666667", "0.666666666666666667"},
    {"123.456", 123.456L, "123.456000000000000000", "123.456"},
    {"1e-7", 1e-7L, "0.000000100000000000", "0.0000001"},
    // Carries: through all 18 digits at the rounding, and at the cut.
    {"just below 1e6", 1e6L - std::ldexp(1.0L, -44), "1000000.000000000000000000",
     "1000000.0"},
    {"just below 0.1", std::nextafter(0.1L, 0.0L), "0.100000000000000000", "0.1"},
    {"6e-19 carries into the last decimal", 6e-19L, "0.000000000000000001",
     "0.000000000000000001"},
    {"5e-19 carries too", 5e-19L, "0.000000000000000001", "0.000000000000000001"},
    {"4.9e-19 falls away", 4.9e-19L, "0.000000000000000000", "0.0"},
    {"-4e-19 keeps its sign", -4e-19L, "-0.000000000000000000", "-0.0"},
    {"denormal", kDenormal, "0.000000000000000000", "0.0"},
    {"negative denormal", -kDenormal, "-0.000000000000000000", "-0.0"},
    // Large values: 18 digits, then zeros.
    {"1e20", 1e20L, "100000000000000000000.000000000000000000", "100000000000000000000.0"},
    {"2^64", std::ldexp(1.0L, 64), "18446744073709551600.000000000000000000",
     "18446744073709551600.0"},
    // Exact ties at the 19th digit go to the even 18th.
    {"1e18 + 5", 1e18L + 5, "1000000000000000000.000000000000000000",
     "1000000000000000000.0"},
    {"1e18 + 15", 1e18L + 15, "1000000000000000020.000000000000000000",
     "1000000000000000020.0"},
};

TEST(RealFormat, FixedAndTrimmedForms) {
  for (const RealCase& c : kRealCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FormatFixedReal(c.x), c.fixed);
    EXPECT_EQ(FormatTrimmedReal(c.x), c.trimmed);
  }
}

struct CutCase {
  long double x;
  int decimals;
  const char* text;
};

// At few decimals the cut rounds half up (away from zero) and carries
// leftwards through 9s, also into a new first digit.
const CutCase kCutCases[] = {
    {0.999999L, 3, "1.000"},
    {0.9999999999999999999L, 2, "1.00"},
    {999999.9999L, 2, "1000000.00"},
    {9.96L, 1, "10.0"},
    {0.05L, 1, "0.1"},
    {0.04L, 1, "0.0"},
    {-0.04L, 1, "-0.0"},
    {2.5L, 0, "3"},
    {0.5L, 0, "1"},
    {0.4L, 0, "0"},
    {-0.5L, 0, "-1"},
    {1234.5L, 0, "1235"},
    {-0.0L, 0, "-0"},
    {0.0L, 4, "0.0000"},
    {0.00123L, 4, "0.0012"},
};

TEST(RealFormat, CutAtFewerDecimals) {
  for (const CutCase& c : kCutCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatReal(c.x, c.decimals), c.text);
  }
}

TEST(RealFormat, InfinityAndNanHaveWords) {
  const long double inf = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(FormatFixedReal(inf), "INF");
  EXPECT_EQ(FormatTrimmedReal(-inf), "-INF");
  EXPECT_EQ(FormatFixedReal(std::numeric_limits<long double>::quiet_NaN()), "NAN");
}

TEST(RealFormat, ExtremeMagnitudesAreExact) {
  // The smallest normal value still has no digit within 18 decimals; the
  // largest has 4933 integer digits, its first 18 rounded.
  EXPECT_EQ(FormatTrimmedReal(std::numeric_limits<long double>::min()), "0.0");
  const std::string largest = FormatTrimmedReal(std::numeric_limits<long double>::max());
  EXPECT_EQ(largest.size(), 4933u + 2);
  EXPECT_EQ(largest.substr(0, 18), "118973149535723177");
  EXPECT_EQ(largest.substr(18, 4), "0000");
}

}  // namespace
