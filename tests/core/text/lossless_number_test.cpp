// Reals written without a picture read back as the same double.
#include <gtest/gtest.h>

#include <cstdlib>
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

}  // namespace
