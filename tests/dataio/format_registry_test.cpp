// FORMAT= keywords, the capability table and the factories.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "tests/dataio/dataio_doubles.h"

namespace {

using dataio_test::DataioTest;

// Checks how a FORMAT= text becomes a numeric code, what four capability questions answer for a
// code, and what the factories give where a code has no reader or writer. The cases call free
// functions directly; RaisedNumber turns a raised error into its number, and printed messages
// collect in `sink`. A case that searches `sink` clears it first, since messages of earlier errors
// could otherwise satisfy the search.
class FormatRegistryTest : public DataioTest {};

TEST_F(FormatRegistryTest, KeywordsFindTheirCodesByFourLettersThenThree) {
  const struct {
    const char* text;
    int code;
  } cases[] = {
      {"fred", 108},      {"FRED", 108},       {"Fre", 141},      {"FREE", 141},     {"PORTABLE", 102},
      {"EXCEL", 125},     {"XLSX", 126},       {"xls", 125},      {"wk3", 127},      {"WK1 ", 127},
      {"(10F8.2)", 143},  {"(", 143},          {"   x", 143},     {"ZOLT", 101},     {"cdf", 122},
      {"DRI", 106},       {"TSD\t", 123},      {"dta", 134},      {"matlab", 144},   {"ODBC", 135},
      {"BINARY", 142},    {"xml", 131},        {"WRK", 127},      {"Haver", 107},    {"rtf", 136},
  };
  // FRED is 108 while Fre and FREE are 141, so the four-letter match must win over the
  // three-letter one. Case and a trailing blank or tab make no difference.
  for (const auto& c : cases) EXPECT_EQ(ParseFormatKeyword(c.text), c.code) << '"' << c.text << '"';
}

TEST_F(FormatRegistryTest, UnknownOrBlankKeywordsRaise1843WithTheText) {
  for (const char* text : {"ABC", "    ", "", "XL", "FR", "CSV"}) {
    // XL and FR begin known keywords but are too short for a three-letter match.
    EXPECT_EQ(RaisedNumber([&] { ParseFormatKeyword(text); }), 1843) << '"' << text << '"';
  }
  sink.lines.clear();
  EXPECT_EQ(RaisedNumber([] { ParseFormatKeyword("ABC"); }), 1843);
  EXPECT_NE(sink.All().find("ABC"), std::string::npos) << sink.All();
  // A text longer than the buffer is cut, never overflows.
  EXPECT_EQ(RaisedNumber([] { ParseFormatKeyword(std::string(400, 'Q').c_str()); }), 1843);
  EXPECT_EQ(RaisedNumber([] { ReportUnknownFormat(std::string(400, 'Q').c_str()); }), 1843);
  // A null pointer must raise the same error as a text does.
  EXPECT_EQ(RaisedNumber([] { ReportUnknownFormat(nullptr); }), 1843);
}

TEST_F(FormatRegistryTest, CapabilitiesFollowTheFlagTable) {
  const struct {
    int code, openUnit, refusesInput, notFile, binary;
  } cases[] = {
      {101, 0, 1, 0, 1}, {102, 0, 1, 0, 0}, {103, 1, 1, 0, 1}, {104, 0, 1, 1, 1}, {105, 0, 0, 1, 0},
      {108, 1, 1, 1, 1}, {121, 0, 1, 0, 0}, {122, 0, 0, 0, 0}, {124, 0, 1, 0, 0}, {129, 0, 0, 0, 0},
      {131, 0, 1, 0, 1}, {135, 0, 1, 1, 1}, {141, 0, 0, 0, 0}, {143, 0, 0, 0, 0}, {2, 0, 0, 1, 0},
      {110, 0, 0, 1, 0},
  };
  // Code 108 answers 1 to all four questions; 105, 2 and 110 are marked only as not being files.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatNeedsOpenUnit(c.code), c.openUnit) << c.code;
    EXPECT_EQ(FormatRefusesInputUnit(c.code), c.refusesInput) << c.code;
    EXPECT_EQ(FormatIsNotFile(c.code), c.notFile) << c.code;
    EXPECT_EQ(FormatIsBinary(c.code), c.binary) << c.code;
  }
}

TEST_F(FormatRegistryTest, FactoriesAnswerNullAndTheRequiringFormsRaise1551) {
  // The unique_ptr owns whatever comes back, so an object returned against expectation is still
  // freed.
  EXPECT_EQ(std::unique_ptr<EBaseRead>(MakeDataReader(129)), nullptr);
  EXPECT_EQ(std::unique_ptr<EBaseCopy>(MakeDataWriter(104)), nullptr);
  sink.lines.clear();
  // TSP files are written, never read.
  EXPECT_EQ(RaisedNumber([] { RequireDataReader(105, "TSP"); }), 1551);
  // The format has no reader by design: nothing says one is coming.
  EXPECT_NE(sink.All().find("Reading is not possible in the data format TSP"), std::string::npos) << sink.All();
  EXPECT_EQ(RaisedNumber([] { RequireDataWriter(104, "CRS"); }), 1551);
}

}  // namespace
