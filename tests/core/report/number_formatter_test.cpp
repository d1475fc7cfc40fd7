// Format choosers: the exact-decimals formatter, the fixed-width chooser
// and the relative tolerance they share.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "core/report/number_formatter.h"
#include "core/precision/relative_precision.h"
#include "core/text/na_value.h"

namespace {

class Formats : public ::testing::Test {
 protected:
  void SetUp() override { MeasureRelativePrecision(); }
};

TEST_F(Formats, ToleranceIsTheMachinePrecision) {
  EXPECT_EQ(RelativePrecision, std::numeric_limits<double>::epsilon());
  EXPECT_EQ(RelativePrecision, std::ldexp(1.0, -52));
}

struct ExactCase {
  std::vector<double> values;
  int maximumWidth;
  const char* format;
  int width;
};

TEST_F(Formats, ExactFormatOfGroups) {
  const ExactCase cases[] = {
      {{1.5, -2.25, 10}, 10, "%5.2lf", 5},        // 10 is not above the limit 10
      {{1.0 / 3.0}, 10, "%10.8lf", 10},           // 9 decimals searched, cut to fit
      {{1e20}, 10, "%10lg", 10},                  // too many digits for a fixed format
      {{0.0, NAValue}, 10, "%2.0lf", 2},          // nothing counted
      {{123, 4567}, 10, "%5.0lf", 5},
      {{-0.125, 3}, 12, "%6.3lf", 6},
      {{99.99, 100.5}, 8, "%6.2lf", 6},           // 100.5 needs 3 digits
      {{2.5}, 3, "%3.1lf", 3},
      {{1234.5}, 4, "%4lg", 4},                   // a + 1 = 5 > 4
      {{0.1, 0.2, 0.3}, 999, "%2.0lf", 2},        // no limit: no decimal search
  };
  for (const auto& c : cases) {
    char buffer[16];
    ChooseExactFormat(c.values.data(), static_cast<int>(c.values.size()), c.maximumWidth, buffer);
    EXPECT_STREQ(buffer, c.format) << c.values[0] << " width " << c.maximumWidth;
    NumberFormatter f;
    f.Init(c.maximumWidth);
    for (double v : c.values) f.AddValue(v);
    EXPECT_STREQ(f.BuildFormat(nullptr), c.format);
    EXPECT_EQ(f.Width(), c.width);
  }
  char v[16];
  ChooseExactFormatV(10, v, 1.5, -2.25, 10);
  EXPECT_STREQ(v, "%5.2lf");
}

TEST_F(Formats, ExactFormatStateAfterTheExamples) {
  NumberFormatter f;
  f.Init(10);
  EXPECT_EQ(f.AddValue(0.0), 0);
  EXPECT_EQ(f.AddValue(1.5), 1);
  EXPECT_EQ(f.AddValue(-2.25), 1);
  EXPECT_EQ(f.AddValue(10), 0) << "10 changes nothing";
  EXPECT_EQ(f.Limit(), 10.0);
  EXPECT_EQ(f.Digits(), 1);
  EXPECT_EQ(f.Decimals(), 2);
  EXPECT_TRUE(f.Negative());
  f.InitFixed(3);
  EXPECT_EQ(f.Width(), 5);
  EXPECT_EQ(f.Decimals(), 3);
  EXPECT_TRUE(f.Negative());
}

// Second method: the fewest decimals d for which the value printed with d
// decimals reads back as the same double.
int FewestDecimals(double v) {
  for (int d = 0; d < 12; ++d) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", d, v);
    if (std::stod(text) == v) return d;
  }
  return 12;
}

TEST_F(Formats, DecimalsAreTheFewestThatShowEveryValue) {
  const double values[] = {0.5, 0.25, 0.125, 3.75, 12.0625, -7.1, 0.003, 45.67, -0.0001, 2.000001};
  for (double v : values) {
    NumberFormatter f;
    f.Init(30);
    f.AddValue(v);
    EXPECT_EQ(f.Decimals(), FewestDecimals(v)) << v;
    char format[16], printed[64];
    f.BuildFormat(format);
    std::snprintf(printed, sizeof printed, format, v);
    EXPECT_EQ(std::stod(printed), v) << format;
    EXPECT_EQ(static_cast<int>(std::string(printed).size()), f.Width()) << format;
  }
}

struct FixedCase {
  std::vector<double> values;
  std::vector<double> references;  // empty: none
  int relative;
  int width;
  const char* format;
};

TEST_F(Formats, FixedFormatByPowersOfTen) {
  const FixedCase cases[] = {
      {{0.0, NAValue}, {}, 1, 12, "%12lf"},             // no nonzero value
      {{0.5, 0.25}, {}, 1, 8, "%8.6lf"},                // all below 1: w - s - 2 decimals
      {{-0.5, 0.25}, {}, 1, 8, "%8.5lf"},               // a sign takes one
      {{123.4, 5.5}, {}, 1, 10, "%10.6lf"},             // largest 2: 10 - 2 - 2
      {{123.4, 5.5}, {}, 0, 4, "%4lf"},                 // too narrow for the smallest exponent
      {{1e15}, {}, 1, 10, "%10.3lg"},                   // too wide: general, w - 7 digits
      {{-1e15}, {}, 1, 6, "%8.0lg"},                    // width raised to s + 7
      {{1.5, 2.5}, {100.0, 1000.0}, 0, 10, "%10.5lf"},  // references set the exponents
  };
  for (const auto& c : cases) {
    char buffer[16];
    ChooseFixedFormat(c.values.data(), c.references.empty() ? nullptr : c.references.data(), c.relative,
                      static_cast<int>(c.values.size()), c.width, buffer);
    EXPECT_STREQ(buffer, c.format) << c.values[0] << " width " << c.width;
  }
  char v[16];
  ChooseFixedFormatV(8, v, -0.5, 0.25);
  EXPECT_STREQ(v, "%8.5lf");
}

}  // namespace
