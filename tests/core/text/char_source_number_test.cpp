// The numeric-literal reader: whole and real results, exponents, dotted
// operators after a number and malformed numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/messages/errors.h"
#include "core/text/char_source.h"
#include "core/text/char_source_number.h"

namespace {

std::string Rest(TextSource& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += static_cast<char>(s.GetChar());
  return out;
}

TEST(ReadNumber, WholeAndRealLiterals) {
  struct Case {
    const char* text;
    int mode;
    int result;
    double real;
    std::int32_t integer;  // checked for whole results
    const char* rest;      // the next characters, unread by the reader
  };
  const Case cases[] = {
      {"42 ", 0, 1, 42.0, 42, " "},
      {"-7)", 0, 1, -7.0, -7, ")"},
      {"1.5E-3+", 0, 2, 0.0015, 0, "+"},
      {"2.5d2,", 0, 2, 250.0, 0, ","},
      {"+.5 ", 0, 2, 0.5, 0, " "},
      {"1.EQ.X", 0, 1, 1.0, 1, ".EQ.X"},
      {"3.AND.", 1, 1, 3.0, 3, ".AND"},  // any mode: a letter after a bare point
      {"1.E3 ", 1, 2, 1000.0, 0, " "},   // outside mode 0 E after a point is an exponent
      {"1E5.5", 0, 2, 1e5, 0, ".5"},
      {"12..", 0, 2, 12.0, 0, "."},
      {"5-3", 0, 1, 5.0, 5, "-3"},
      {"7X", 0, 1, 7.0, 7, "X"},
      {"3000000000 ", 0, 2, 3e9, 0, " "},  // beyond the 32-bit integers
      {"12345678901234567890123456789012345678901234567890123 ", 0, 2,
       1.2345678901234567890123456789012345678901234567890123e52, 0, " "},
  };
  for (const Case& c : cases) {
    StringSource s(c.text);
    double real = -1;
    std::int32_t integer = -1;
    EXPECT_EQ(ReadNumber(s, real, integer, c.mode), c.result) << c.text;
    EXPECT_NEAR(real, c.real, std::fabs(c.real) * 1e-15) << c.text;
    if (c.result == 1) {
      EXPECT_EQ(integer, c.integer) << c.text;
    }
    EXPECT_EQ(Rest(s, static_cast<int>(std::string(c.rest).size())), c.rest) << c.text;
  }
}

TEST(ReadNumber, MalformedNumbersAreInputError114OrZeroInMode2) {
  const char* texts[] = {"E5", ".x", "+-1", "1EX", "."};
  for (const char* text : texts) {
    StringSource s(text);
    double real;
    std::int32_t integer;
    bool raised = false;
    try {
      ReadNumber(s, real, integer, 0);
    } catch (const InterruptException& e) {
      raised = e.code == 0 && LastMessageNumber() == 114;
    }
    EXPECT_TRUE(raised) << text;
    StringSource quiet(text);
    EXPECT_EQ(ReadNumber(quiet, real, integer, 2), 0) << text;
  }
}

}  // namespace
