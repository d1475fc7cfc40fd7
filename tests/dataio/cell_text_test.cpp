// Classification of cell texts (numbers, missing values, dates, labels),
// their values and dates, and date orders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/text/na_value.h"
#include "dataio/cell_text.h"
#include "dataio/read_records.h"

namespace {

// Classification can rewrite its text in place, so each case is copied into a writable buffer. The
// copy stops at 255 characters, which leaves at least five zero bytes for the terminator and an
// appended apostrophe.
int Kind(std::string text) {
  char buffer[260] = {};
  std::strncpy(buffer, text.c_str(), 255);
  return ClassifyCellText(buffer, std::strlen(buffer));
}

TEST(CellTextTest, KindsOfTheTexts) {
  // This flag is or-ed into the kinds of numbers, dates, missing values and quoted empties. Labels
  // and unquoted blanks are expected without it, so "'  '" and "   " give different kinds.
  constexpr int T = kReadFromText;
  const struct {
    const char* text;
    int kind;
  } cases[] = {
      {"1990", kReadInteger | T},
      {"-17", kReadInteger | T},
      {"1990.3", kReadReal | T},
      {".5", kReadReal | T},
      {"1.5D3", kReadReal | T},        // FORTRAN double exponent
      {"2.5e-3", kReadReal | T},
      {"1990M3", kReadYearPeriodDate | T},
      {"1990Q3", kReadYearPeriodDate | T},
      {"1990q3", kReadYearPeriodDate | T},
      {"1990:03", kReadYearPeriodDate | T},
      {"1990-3", kReadYearPeriodDate | T},
      {"1990/3/15", kReadYearMonthDayDate | T},
      {"2000-01-03", kReadYearMonthDayDate | T},
      {"2000-01/03", kReadLabel},  // separators differ
      {"1990X3", kReadLabel},      // not a period letter
      {"'1990'", kReadYearDate | T},
      {"\"1990\"", kReadYearDate | T},
      {"\"1990Q2\"", kReadYearPeriodDate | T},
      {"'2001-02-03'", kReadYearMonthDayDate | T},
      {"#N/A", kReadMissing | T},
      {"NA", kReadMissing | T},
      {"nan", kReadMissing | T},
      {"NaN", kReadMissing | T},
      {".", kReadMissing | T},
      {".A", kReadMissing | T},
      {".NA", kReadMissing | T},
      {"\"NA\"", kReadMissing | T},
      {"'.'", kReadMissing | T},
      {"\"\"", kReadEmpty | T},
      {"'  '", kReadEmpty | T},
      {"", kReadEmptyAlt},
      {"   ", kReadEmptyAlt},
      {"GDP", kReadLabel},
      {"\"New York\"", kReadLabel},
      {"2000-01-01 00:00", kReadLabel},  // a time stamp stays a label
      {"1e", kReadLabel},
      {"inf", kReadLabel},
      {"0x1A", kReadLabel},
  };
  // The whole kind is compared, so a right base kind with a missing or extra flag fails too.
  for (const auto& c : cases) EXPECT_EQ(Kind(c.text), c.kind) << c.text;
}

TEST(CellTextTest, QuotedTextsAreNormalisedToApostrophes) {
  char a[16] = "\"abc\"";
  ClassifyCellText(a, 5);
  EXPECT_STREQ(a, "'abc'");
  // A caret opens a quoted text just as the quote marks do. The array is larger than the text
  // because closing the quote can write past the given length.
  char b[16] = "^abc  ";
  ClassifyCellText(b, 6);
  EXPECT_STREQ(b, "'abc'") << "unclosed: trailing blanks dropped, apostrophe appended";
  // A lone quote mark has nothing to close: it is turned into an apostrophe, but no second one is
  // appended.
  char c[4] = "\"";
  EXPECT_EQ(ClassifyCellText(c, 1), kReadLabel);
  EXPECT_STREQ(c, "'");
}

// The comparisons are exact, with no tolerance, so a scan that is off in the last bit fails.
TEST(CellTextTest, NumbersAreScannedExactly) {
  EXPECT_EQ(ScanCellNumber("123.456", 7), 123.456);
  EXPECT_EQ(ScanCellNumber("1.5d3", 5), 1500.0);
  EXPECT_EQ(ScanCellNumber("+0.1", 4), 0.1);
  EXPECT_EQ(ScanCellNumber("-2.5E-1", 7), -0.25);
  EXPECT_EQ(ScanCellNumber("1990:3", 6), 1990.0) << "the number at the start";
  EXPECT_TRUE(IsNA(ScanCellNumber("abc", 3)));
  // Numbers out of range are not NA: too large gives infinity, too small gives zero.
  EXPECT_TRUE(std::isinf(ScanCellNumber("1e999", 5)));
  EXPECT_EQ(ScanCellNumber("1e-400", 6), 0.0);
  double v = 0;
  bool integer = false;
  ASSERT_TRUE(ParseWholeNumber("98.765432", 9, v, integer));
  EXPECT_EQ(v, 98.765432);
  EXPECT_FALSE(integer);
  // Unlike ScanCellNumber, which takes 1990 from "1990:3", this refuses a text with anything left
  // after the number.
  EXPECT_FALSE(ParseWholeNumber("98.7x", 5, v, integer));
}

TEST(CellTextTest, DatesByTheDateOrder) {
  CalendarDate d;
  ASSERT_EQ(ScanCellDate("1990Q3", 6, DateOrder(), d), 1);
  EXPECT_EQ(d.year, 1990);
  EXPECT_EQ(d.period, 3);
  // Day 0 marks a date that has a year and period only.
  EXPECT_EQ(d.day, 0);
  ASSERT_EQ(ScanCellDate("'1990'", 6, DateOrder(), d), 1);
  EXPECT_EQ(d.year, 1990);
  EXPECT_EQ(d.period, 1) << "a year alone gets period 1";
  // A DateOrder holds the place of each part counted from 1, with 0 for a part that is absent.
  DateOrder mdy;
  ASSERT_TRUE(ParseDateOrderText("mdy", mdy));
  EXPECT_EQ(mdy.period, 1);
  EXPECT_EQ(mdy.day, 2);
  EXPECT_EQ(mdy.year, 3);
  ASSERT_EQ(ScanCellDate("12/31/1999", 10, mdy, d), 1);
  EXPECT_EQ(d.year, 1999);
  EXPECT_EQ(d.period, 12);
  EXPECT_EQ(d.day, 31);
  // The slash takes no place of its own, so q is second and fills the period.
  DateOrder yq;
  ASSERT_TRUE(ParseDateOrderText("y/q", yq));
  EXPECT_EQ(yq.year, 1);
  EXPECT_EQ(yq.period, 2);
  EXPECT_EQ(yq.day, 0);
  DateOrder none;
  EXPECT_FALSE(ParseDateOrderText("", none));
  // Either outcome passes here: a refusal, or an order whose period is still 0.
  EXPECT_FALSE(ParseDateOrderText("xyz", none) && none.period) << "only y found";
}

// Texts shaped like dates that name no day are no dates, so a date column
// never makes a calendar from them.
TEST(CellTextTest, DatesThatNameNoDayAreRefused) {
  DateOrder mdy, ymd;
  ASSERT_TRUE(ParseDateOrderText("mdy", mdy));
  ASSERT_TRUE(ParseDateOrderText("ymd", ymd));
  const struct {
    const char* text;
    DateOrder order;
    bool isDate;
  } cases[] = {
      {"2001-02-28", DateOrder(), true},   {"2001-02-29", DateOrder(), false}, {"2000-02-29", DateOrder(), true},
      {"1900-02-29", DateOrder(), false},  {"2001-02-30", DateOrder(), false}, {"2001-04-31", DateOrder(), false},
      {"2001-12-31", DateOrder(), true},   {"2001-13-01", DateOrder(), false}, {"2001-00-10", DateOrder(), false},
      {"2001-01-00", DateOrder(), false},  {"02/30/2001", mdy, false},         {"02/28/2001", mdy, true},
      {"13/01/2001", mdy, false},          {"2001/13/01", ymd, false},         {"95-02-29", DateOrder(), false},
      {"96-02-29", DateOrder(), true},     {"1990:0", DateOrder(), false},      {"1990:13", DateOrder(), true},
      {"1990Q4", DateOrder(), true},       {"9999999-01-01", DateOrder(), false},
      {"32768-01-01", DateOrder(), true},
  };
  // Leap years follow the Gregorian rule: 1900 has no 29 February, 2000 has one. Without a day,
  // the period may exceed 12, as in "1990:13", but may not be 0.
  for (const auto& c : cases) {
    CalendarDate d;
    EXPECT_EQ(ScanCellDate(c.text, std::strlen(c.text), c.order, d), c.isDate ? 1 : 0) << c.text;
  }
  CalendarDate d;
  ASSERT_EQ(ScanCellDate("32768-01-01", 11, DateOrder(), d), 1);
  EXPECT_EQ(d.year, 32768) << "a year past 16 bits is kept, not cut to 32767";
}

}  // namespace
