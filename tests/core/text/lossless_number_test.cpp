// Reals written without a picture read back as the same double.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/text/lossless_number.h"

namespace {

TEST(LosslessRealText, SixDecimalsWhereExactElseShortest) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {2.5, "2.500000"},          {-7.0, "-7.000000"},          {0.125, "0.125000"},
      {1e-7, "1e-07"},            {0.1, "0.100000"},                 {1.0 / 3.0, "0.3333333333333333"},
      {-123456.789, "-123456.789000"}, {1e300, "1e+300"},          {5e-324, "5e-324"},
      {1234567890123.0, "1234567890123.000000"}, {1e20, "1e+20"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LosslessRealText(c.value), c.text) << c.value;
    EXPECT_EQ(std::strtod(LosslessRealText(c.value).c_str(), nullptr), c.value) << c.text;
  }
}

// The rule printed and read back, value by value: "%f" when it reads back
// exactly and adds at most the point and six decimals to the shortest
// form, else the shortest form. The text for values of few decimals below
// 2^32 (most data) is made without printing: it must be the same.
std::string PrintedAndReadBack(double value) {
  char shortest[64];
  const std::string compact(shortest, std::to_chars(shortest, shortest + sizeof shortest, value).ptr);
  char plain[400];
  const int n = std::snprintf(plain, sizeof plain, "%f", value);
  if (n > 0 && static_cast<std::size_t>(n) <= compact.size() + 7 && std::strtod(plain, nullptr) == value)
    return std::string(plain, static_cast<std::size_t>(n));
  return compact;
}

TEST(LosslessRealText, TextsMadeWithoutPrintingAreThosePrinted) {
  std::mt19937_64 random(20261214);
  std::uniform_int_distribution<long long> digits(-99999999999LL, 99999999999LL);
  std::uniform_int_distribution<int> scale(0, 9);
  for (int i = 0; i < 200000; ++i) {
    const double value = static_cast<double>(digits(random)) / std::pow(10.0, scale(random));
    ASSERT_EQ(LosslessRealText(value), PrintedAndReadBack(value)) << value;
  }
  // Around 2^32, where the neighbours of a double come near 1e-6, and
  // values with binary fractions of every size.
  for (double base : {4294967296.0, -4294967296.0, 8589934592.0, 1e9})
    for (int k = -2000; k <= 2000; ++k) {
      const double value = base + k * 0.000977;
      ASSERT_EQ(LosslessRealText(value), PrintedAndReadBack(value)) << value;
    }
  for (double value : {0.0, -0.0, 0.5, -0.5, 1e-6, 4e-7, 5e-7, 4294967295.5, 4294967295.999999})
    EXPECT_EQ(LosslessRealText(value), PrintedAndReadBack(value)) << value;
}

}  // namespace
