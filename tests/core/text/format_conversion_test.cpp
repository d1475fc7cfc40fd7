// Conversions of the formatter's printf dialect, formatted into a buffer.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <complex>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/format.h"

namespace {

std::string Formatted(const char* format, const std::vector<FormatArg>& args) {
  char out[600];
  const std::size_t n = FormatToBufferArgs(out, sizeof out, format, FormatArgs(args.data(), args.size()));
  EXPECT_EQ(n, std::string(out).size());
  return out;
}

struct Case {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
};

void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(Formatted(c.format, c.args), c.expected) << c.format;
}

TEST(FormatConversion, IntegersAsPrintfWithThirtyTwoBitLanguageIntegers) {
  RunCases({
      {"%d", {42}, "42"},
      {"%ld", {-7}, "-7"},
      {"%5d|", {42}, "   42|"},
      {"%-5d|", {42}, "42   |"},
      {"%+d", {42}, "+42"},
      {"%05d", {42}, "00042"},
      {"%x %X %o", {255, 255, 8}, "ff FF 10"},
      {"%u", {-1}, "4294967295"},
      {"%c%c", {'O', 'K'}, "OK"},
      // %ld is 32 bits: 5e9 wraps to 5e9 - 2^32.
      {"%ld", {std::int64_t{5000000000}}, "705032704"},
      {"%hd", {70000}, "4464"},
      {"%Ld", {std::int64_t{5000000000}}, "5000000000"},
      {"%*d|", {6, 1}, "     1|"},
      {"%%d", {}, "%d"},
      {"%d and %d", {1}, "1 and 0"},  // a missing argument reads as zero
  });
}

TEST(FormatConversion, TextsPaddedCutAndCentred) {
  RunCases({
      {"%s", {"ABC"}, "ABC"},
      {"%6s|", {"ABC"}, "   ABC|"},
      {"%-6s|", {"ABC"}, "ABC   |"},
      {"%.2s", {"ABCDE"}, "AB"},
      {"%^10s|", {"ABC"}, "   ABC    |"},
      {"%^9s|", {"ABC"}, "   ABC   |"},
      {"%^2s|", {"ABC"}, "ABC|"},
      {"%s", {std::string_view("ABCDEF", 3)}, "ABC"},  // not NUL-terminated
  });
}

TEST(FormatConversion, ColumnFillsAndRepeats) {
  RunCases({
      {"%3T|", {}, "   |"},
      {"%5R*", {}, "*****"},
      {"%0T%T|", {}, "|"},  // no width: nothing
      {"abcde%20t|", {}, "abcde               |"},
      {"abcdefghijklmnopqrstuvwxy%20t|", {}, "abcdefghijklmnopqrstuvwxy|"},
      {"ab%6r-|", {}, "ab----|"},
      {"ab\ncd%5t|", {}, "ab\ncd   |"},  // columns count from the line start
      {"%*R=", {4}, "===="},
  });
}

TEST(FormatConversion, NestedFormatSharesTheArgumentCursor) {
  RunCases({
      {"%Y/%d", {"%d-%d", 1, 2, 3}, "1-2/3"},
      {"[%Y]", {"%5.1lf"}, "[  0.0]"},
  });
}

TEST(FormatConversion, DoublesChooseFixedOrExponentNotation) {
  RunCases({
      {"%10.2lf", {3.14159}, "      3.14"},
      {"%lf", {3.14159}, "3.141590"},
      {"%lg", {0.0001}, "0.0001"},  // no width: the runtime's g
      {"%lg", {1234567.0}, "1.23457e+06"},
      // d = 8 is not above 10 - 2: fixed, overflowing the width.
      {"%10.2lf", {123456789.0}, "123456789.00"},
      // d = 9 is above 8: exponent.
      {"%10.2lf", {1234567890.0}, "  1.23e+09"},
      // Negative numbers below -1 need a column for the sign.
      {"%6.2lf", {12345.6}, "12345.60"},
      {"%6.2lf", {123456.7}, "1.23e+05"},
      {"%6.2lf", {-1234.5}, "-1234.50"},
      {"%6.2lf", {-12345.6}, "-1.23e+04"},
      {"%6.2lf", {-0.5}, " -0.50"},
      // g and G: exponent also when d < 3 - precision.
      {"%12.4lg", {0.0001}, "  1.0000e-04"},
      {"%12.4lg", {12.5}, "     12.5000"},
      {"%12.4lg", {0.05}, "      0.0500"},  // d = -1 is not below -1
      {"%10.2lg", {5.0}, "  5.00e+00"},     // d = 0 < 1
      {"%10.2lg", {12.0}, "     12.00"},    // d = 1 is not below 1
      {"%10.2lG", {5.0}, "  5.00e+00"},     // the chosen letter is lower case
      {"%10.2lG", {12.0}, "     12.00"},
      {"%12.4lg", {0.0}, "      0.0000"},
      // Exact powers of ten sit on the boundaries.
      {"%10.2lf", {1e8}, "100000000.00"},
      {"%10.2lf", {1e9}, "  1.00e+09"},
      {"%12.4lg", {0.1}, "      0.1000"},
      {"%12.4lg", {0.099}, "      0.0990"},  // integer part of -1.004 is -1
      {"%12.4lg", {0.01}, "  1.0000e-02"},
      // Only 0 counts as d = 0: a g conversion shows the digits of a value
      // however small (down to the smallest subnormal); f prints its zeros.
      {"%12.4lg", {1e-201}, " 1.0000e-201"},
      {"%12.5lg", {2.92105e-300}, "2.92105e-300"},
      {"%12.4lg", {-5e-324}, "-4.9407e-324"},
      {"%12.5lf", {2.92105e-300}, "     0.00000"},
      {"%10.2lF", {3.14159}, "      3.14"},
      {"%.2lE", {5.0}, "5.00E+00"},
      {"%10.3le", {12345.678}, " 1.235e+04"},
      {"%le", {1e-5}, "1.000000e-05"},   // exponents have two digits at least
      {"%+8.2lf", {2.5}, "   +2.50"},
      {"%-8.2lf|", {2.5}, "2.50    |"},
      {"%08.2lf", {2.5}, "00002.50"},
      {"%^8.2lf|", {2.5}, "  2.50  |"},
      {"%*.*lf", {8, 3, 3.14159}, "   3.142"},
      {"%8.2lf", {7}, "    7.00"},  // an integer argument is converted
      {"%Lf", {0.5}, "0.500000"},
  });
}

TEST(FormatConversion, EveryMissingValuePatternPrintsNA) {
  const std::uint64_t patterns[] = {0x7FF0000000000000ULL, 0x7FF8000000000000ULL, 0xFFF0000000000000ULL,
                                    0xFFF4000000000000ULL, 0xFFF8000000000000ULL, 0x7FF0123400000000ULL};
  for (const std::uint64_t bits : patterns) {
    const double na = std::bit_cast<double>(bits);
    EXPECT_TRUE(IsNA(na)) << std::hex << bits;
    EXPECT_EQ(IsNotNA(na), 0);
    EXPECT_EQ(Formatted("%8.2lf|", {na}), "   NA   |") << std::hex << bits;
    EXPECT_EQ(Formatted("%lf|", {na}), "NA|");
    EXPECT_EQ(Formatted("%9.3lg|", {na}), "   NA    |");
    EXPECT_EQ(Formatted("%le|", {na}), "NA|");
  }
  // Other NaNs are not missing values.
  for (const std::uint64_t bits : {0x7FF4000000000000ULL, 0xFFFC000000000000ULL, 0x3FF0000000000000ULL}) {
    EXPECT_FALSE(IsNA(std::bit_cast<double>(bits))) << std::hex << bits;
    EXPECT_EQ(IsNotNA(std::bit_cast<double>(bits)), 1);
  }
  EXPECT_EQ(std::bit_cast<std::uint64_t>(NAValue), 0xFFF8000000000000ULL);
}

TEST(FormatConversion, ComplexNumbers) {
  RunCases({
      {"%10.3Zf", {std::complex<double>(1, -2)}, "(     1.000,    -2.000)"},
      {"%10.3Zf", {1.0, -2.0}, "(     1.000,    -2.000)"},  // two real parts
      {"%6.1Zf", {FormatArg::Complex(NAValue, 2)}, "(  NA  ,   2.0)"},
      // The modulus chooses the notation for both parts.
      {"%8.2Zf", {FormatArg::Complex(3e6, 4e6)}, "(3000000.00,4000000.00)"},  // d = 6
      {"%8.2Zf", {FormatArg::Complex(3e7, 4e7)}, "(3.00e+07,4.00e+07)"},      // d = 7 > 6
      {"%8.2Zf", {FormatArg::Complex(3, 4)}, "(    3.00,    4.00)"},
      {"%.1Zf", {FormatArg::Complex(0.25, 1)}, "(0.2,1.0)"},
      {"%Zf", {FormatArg::Complex(0.5, 1)}, "(0.500000,1.000000)"},
  });
}

TEST(FormatConversion, BufferIsCutAtItsCapacityAndTerminated) {
  char out[8];
  EXPECT_EQ(FormatToBuffer(out, sizeof out, "%s-%d", "ABCDEF", 12345), 7u);
  EXPECT_STREQ(out, "ABCDEF-");
}

// Every power of ten is a boundary of the notation, and the number just
// beside it falls on the other side: 10^k has k + 1 integer digits where
// its predecessor has k, and below one 10^k is the last value of k's
// decade where its successor begins the next. The powers come from strtod,
// apart from the formatter's own table of them.
TEST(FormatConversion, EveryPowerOfTenIsABoundaryOfTheNotation) {
  const auto exponent = [](const std::string& s) { return s.find('e') != std::string::npos; };
  for (int k = 2; k <= 256; ++k) {
    const double power = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    // f chooses the exponent when the integer digits outrun the width.
    EXPECT_TRUE(exponent(Formatted("%*.0lf", {k - 1, power}))) << k;
    EXPECT_FALSE(exponent(Formatted("%*.0lf", {k - 1, std::nextafter(power, 0.0)}))) << k;
  }
  for (int k = -200; k <= -1; ++k) {
    const double power = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
    // g chooses the exponent when k < 3 - precision.
    EXPECT_TRUE(exponent(Formatted("%3.*lg", {2 - k, power}))) << k;
    EXPECT_FALSE(exponent(Formatted("%3.*lg", {2 - k, std::nextafter(power, 1.0)}))) << k;
  }
}

TEST(FormatConversion, WidthsAboveTwoHundredFiftySixAreCapped) {
  EXPECT_EQ(Formatted("%300T|", {}), std::string(256, ' ') + "|");
  EXPECT_EQ(Formatted("%300d", {1}).size(), 256u);
}

TEST(FormatConversionDeathTest, UnknownCombinationsAreProgramBugs) {
  for (const char* format : {"%n", "%lc", "%hf", "%Zd", "%ls", "%k"}) {
    EXPECT_EXIT(Formatted(format, {1}), testing::ExitedWithCode(3), "Program Bug:\\\\formatio Line 431")
        << format;
  }
}

}  // namespace
