#include "dataio/formats/spreadsheet_dates.h"

#include <gtest/gtest.h>

namespace {

struct SerialCase {
  long long serial;
  bool system1904;
  int year, month, day;
};

// Values as the spreadsheets themselves show them (1900 system with its
// 29 February 1900), and Gregorian from 1 March 2100 on.
TEST(SpreadsheetDates, SerialsInBothSystems) {
  const SerialCase cases[] = {
      {1, false, 1900, 1, 1},     {59, false, 1900, 2, 28},  {60, false, 1900, 2, 29},
      {61, false, 1900, 3, 1},    {0, false, 1899, 12, 31},  {36965, false, 2001, 3, 15},
      {73109, false, 2100, 2, 28}, {73110, false, 2100, 3, 1}, {2958465, false, 9999, 12, 31},
      {0, true, 1904, 1, 1},      {1, true, 1904, 1, 2},     {35503, true, 2001, 3, 15},
  };
  for (const SerialCase& c : cases) {
    YearMonthDay d;
    ASSERT_TRUE(SpreadsheetSerialToDate(c.serial, c.system1904, d)) << c.serial;
    EXPECT_EQ(d.year, c.year) << c.serial;
    EXPECT_EQ(d.month, c.month) << c.serial;
    EXPECT_EQ(d.day, c.day) << c.serial;
  }
}

TEST(SpreadsheetDates, SerialsOutsideTheRangeStayNumbers) {
  for (long long serial : {-1LL, 2958466LL, 1LL << 40}) {
    YearMonthDay d{7, 7, 7};
    EXPECT_FALSE(SpreadsheetSerialToDate(serial, false, d)) << serial;
    EXPECT_EQ(d.year, 7);
  }
}

// The writers' serials read back as the same dates, the fictitious
// 29 February 1900 passed over; no serial for a date that names no day.
TEST(SpreadsheetDates, DatesToSerialsAndBack) {
  const SerialCase cases[] = {
      {1, false, 1900, 1, 1},      {59, false, 1900, 2, 28},   {61, false, 1900, 3, 1},
      {36965, false, 2001, 3, 15}, {73110, false, 2100, 3, 1}, {2958465, false, 9999, 12, 31},
  };
  for (const SerialCase& c : cases) {
    long long serial = 0;
    ASSERT_TRUE(DateToSpreadsheetSerial(c.year, c.month, c.day, serial)) << c.serial;
    EXPECT_EQ(serial, c.serial);
    YearMonthDay d;
    ASSERT_TRUE(SpreadsheetSerialToDate(serial, false, d));
    EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, c.year * 10000 + c.month * 100 + c.day);
  }
  for (const YearMonthDay& bad : {YearMonthDay{2001, 13, 1}, YearMonthDay{2001, 2, 29}, YearMonthDay{1899, 12, 31},
                                  YearMonthDay{10000, 1, 1}, YearMonthDay{2001, 4, 0}}) {
    long long serial = -7;
    EXPECT_FALSE(DateToSpreadsheetSerial(bad.year, bad.month, bad.day, serial)) << bad.year << "-" << bad.month;
  }
}

// What number format codes show rather than format: quoted text, escaped
// characters, fill and space characters, colours and locales.
TEST(SpreadsheetDates, FormatCodeLettersLeaveShownText) {
  const std::pair<const char*, const char*> cases[] = {
      {"yyyy-mm-dd", "yyyy-mm-dd"}, {"0.0 \"days\"", "0.0 "},   {"[Red]#,##0", "#,##0"},
      {"[$-409]mmm", "mmm"},        {"0\\d_y*m", "0"},          {"\"a\"yy\"b", "yy"},
  };
  for (const auto& [code, letters] : cases) EXPECT_EQ(FormatCodeLetters(code), letters) << code;
}

}  // namespace
