// Stata files beyond the pandas fixtures of the program tests: the missing
// codes at their edges, long strings, and headers whose data the file does
// not hold.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "core/text/na_value.h"
#include "dataio/formats/stata_dta.h"
#include "tests/dataio/dataio_doubles.h"
#include "tests/dataio/foreign_file_helpers.h"

namespace dataio_test {
namespace {

// Builds Stata files byte by byte in memory and checks how the reader decodes them, and how the
// helpers for missing codes and dates treat their edge values. Tagged117 lays out a whole tagged
// file, which tests read as it is or damage in one place first. AllCells runs a reader over the
// bytes and returns the cells, variable names first and then the values. Damaged files must raise
// 1819 rather than yield cells.
class StataTest : public DataioTest {};

// A release-117 file (little-endian) of one observation with the given
// types and values, the data right after the names.
Bytes Tagged117(const std::vector<std::uint16_t>& types, const Bytes& record, std::uint32_t observations = 1) {
  Bytes b;
  b.Text("<stata_dta><header><release>117</release><byteorder>LSF</byteorder><K>")
      .Put<std::uint16_t>(static_cast<std::uint16_t>(types.size()))
      .Text("</K><N>")
      .Put<std::uint32_t>(observations)
      .Text("</N><label>")
      .Put<std::uint8_t>(0)
      .Text("</label><timestamp>")
      .Put<std::uint8_t>(0)
      .Text("</timestamp></header><map>");
  // Remembers where the map starts, because the offset of the data is known only after the types
  // and names have been written.
  const std::size_t mapAt = b.Size();
  b.Zeros(14 * 8).Text("</map><variable_types>");
  for (std::uint16_t t : types) b.Put(t);
  b.Text("</variable_types><varnames>");
  for (std::size_t i = 0; i < types.size(); ++i) {
    std::string name = "V" + std::to_string(i + 1);
    // Names take 33 bytes each whatever their length, padded with nulls, so the reader can step
    // from one to the next by a fixed width.
    name.resize(33, '\0');
    b.Text(name);
  }
  b.Text("</varnames>");
  const auto dataAt = static_cast<std::uint64_t>(b.Size());
  // Entry 9 of the map's 14 eight-byte offsets points at the <data> tag itself, not at the first
  // record byte. The other entries stay zero.
  std::memcpy(b.data.data() + mapAt + 9 * 8, &dataAt, 8);
  b.Text("<data>");
  b.data.insert(b.data.end(), record.data.begin(), record.data.end());
  b.Text("</data></stata_dta>");
  return b;
}

TEST_F(StataTest, MissingCodesAndTheValuesJustBelowThem) {
  struct Case {
    int type;
    double missing, below;
  };
  // Each pair straddles the point where missing codes begin. For float and double, nextafter gives
  // the closest representable value below, so a limit that is off by a single step fails.
  const Case cases[] = {
      {kStataByte, 101, 100},
      {kStataInt, 32741, 32740},
      {kStataLong, 2147483621.0, 2147483620.0},
      {kStataFloat, 1e38f, std::nextafter(1e38f, 0.0f)},
      {kStataDouble, 1e307, std::nextafter(1e307, 0.0)},
  };
  for (const Case& c : cases) {
    for (const bool bigEndian : {false, true}) {
      const auto stored = [&](double x) {
        Bytes b;
        switch (c.type) {
          case kStataByte: b.Put(static_cast<std::int8_t>(x), bigEndian); break;
          case kStataInt: b.Put(static_cast<std::int16_t>(x), bigEndian); break;
          case kStataLong: b.Put(static_cast<std::int32_t>(x), bigEndian); break;
          case kStataFloat: b.Put(static_cast<float>(x), bigEndian); break;
          default: b.Put(x, bigEndian);
        }
        return b;
      };
      // True when the stored byte order differs from the machine's: on a little-endian machine,
      // only for the big-endian round.
      const bool swap = bigEndian != (std::endian::native == std::endian::big);
      EXPECT_TRUE(IsStataMissing(c.type, stored(c.missing).data.data(), swap, 118)) << c.type << " " << bigEndian;
      EXPECT_FALSE(IsStataMissing(c.type, stored(c.below).data.data(), swap, 118)) << c.type << " " << bigEndian;
    }
  }
  // Before release 113 only each integer type's largest value is missing.
  struct OldCase {
    int type;
    std::int64_t missing, data;
  };
  // The data values here are the very codes that count as missing for release 118 above, so the
  // release argument alone must change the answer.
  for (const OldCase& c : {OldCase{kStataByte, 127, 101}, OldCase{kStataInt, 32767, 32741},
                           OldCase{kStataLong, 2147483647, 2147483621}}) {
    const auto stored = [&](std::int64_t x) {
      Bytes b;
      if (c.type == kStataByte) b.Put(static_cast<std::int8_t>(x), false);
      else if (c.type == kStataInt) b.Put(static_cast<std::int16_t>(x), false);
      else b.Put(static_cast<std::int32_t>(x), false);
      return b;
    };
    const bool swap = std::endian::native == std::endian::big;
    EXPECT_TRUE(IsStataMissing(c.type, stored(c.missing).data.data(), swap, 105)) << c.type;
    EXPECT_FALSE(IsStataMissing(c.type, stored(c.data).data.data(), swap, 105)) << c.type;
  }
}

TEST_F(StataTest, ValuesOfEachTypeFromATaggedFile) {
  Bytes record;
  // 32740 lies just below the missing codes and stays a number, while 2147483621 and 1e38f are the
  // first missing codes of their types and must arrive as NA.
  record.Put<std::int8_t>(-5).Put<std::int16_t>(32740).Put<std::int32_t>(2147483621).Put(1e38f).Put(0.25);
  DataDTA reader;
  const std::vector<ReadCell> cells =
      AllCells(reader, Tagged117({kStataByte, kStataInt, kStataLong, kStataFloat, kStataDouble}, record).data);
  // Five names come first, then the five values of the one observation. Value rows count from 1
  // and columns from 0.
  ASSERT_EQ(cells.size(), 10u);
  EXPECT_EQ(cells[0].text, "V1");
  EXPECT_EQ(cells[4].text, "V5");
  const double wanted[] = {-5, 32740, NAValue, NAValue, 0.25};
  for (int i = 0; i < 5; ++i) {
    const ReadCell& cell = cells[static_cast<std::size_t>(5 + i)];
    EXPECT_EQ(cell.row, 1);
    EXPECT_EQ(cell.column, i);
    EXPECT_EQ(cell.kind, kReadReal);
    // NA is a NaN, which compares unequal even to itself, so it needs its own test.
    if (IsNA(wanted[i])) EXPECT_TRUE(IsNA(cell.value)) << i;
    else EXPECT_EQ(cell.value, wanted[i]) << i;
  }
}

TEST_F(StataTest, StringsLongerThanTheSharedTextAreCutThere) {
  // A str300 and a double after it: the string is cut to 255 characters
  // and the double is read from its own place.
  Bytes record;
  // Type 300 means a string 300 bytes wide. A reader that moved on by the 255 characters it keeps
  // would take the double from among the q's.
  record.Text(std::string(300, 'q')).Put(-7.5);
  DataDTA reader;
  const std::vector<ReadCell> cells = AllCells(reader, Tagged117({300, kStataDouble}, record).data);
  ASSERT_EQ(cells.size(), 4u);
  EXPECT_EQ(cells[2].kind, kReadLabel);
  EXPECT_EQ(cells[2].text, std::string(255, 'q'));
  EXPECT_EQ(cells[3].value, -7.5);
}

TEST_F(StataTest, HeadersWhoseDataTheFileDoesNotHoldAreRefused) {
  Bytes record;
  record.Put(1.0).Put(2.0);
  struct Case {
    const char* what;
    Bytes file;
  };
  Bytes truncated = Tagged117({kStataDouble, kStataDouble}, record);
  // The closing tags after the record take 19 bytes, so cutting 30 also removes 11 of the record's
  // 16 bytes.
  truncated.data.resize(truncated.Size() - 30);
  Bytes unknownType = Tagged117({kStataDouble, 40000}, record);
  Bytes missingData = Tagged117({kStataDouble, kStataDouble}, record);
  const std::string text(missingData.data.begin(), missingData.data.end());
  // The map still points at this place, so the fault shows only if the reader checks the tag it
  // finds there.
  missingData.data[text.find("<data>") + 1] = 'D';
  // 2^31 observations of 16 bytes: more than 64 bits' worth of a product
  // of 32-bit counts would hide.
  Bytes many = Tagged117({kStataDouble, kStataDouble}, record, 0x80000000u);
  Bytes binary;
  // An untagged header: release 114, little-endian byte order, file type and a filler byte, then
  // the variable and observation counts. Those 10 bytes are the whole file.
  binary.Put<std::uint8_t>(114).Put<std::uint8_t>(2).Put<std::uint8_t>(1).Put<std::uint8_t>(0);
  binary.Put<std::uint16_t>(60000).Put<std::uint32_t>(1);
  const Case cases[] = {{"data cut short", truncated},
                        {"unknown type", unknownType},
                        {"no data tag", missingData},
                        {"2^31 observations", many},
                        {"60000 variables in 10 bytes", binary}};
  // For 2^31 observations of 16 bytes the size is 2^35, whose low 32 bits are all zero, so a
  // 32-bit product would look like no data at all.
  for (const Case& c : cases) {
    DataDTA reader;
    EXPECT_EQ(RaisedNumber([&] { AllCells(reader, c.file.data); }), 1819) << c.what;
  }
  // The whole file reads.
  DataDTA reader;
  // The undamaged counterpart gives two names and two values, which shows that the damage caused
  // the refusals above.
  EXPECT_EQ(AllCells(reader, Tagged117({kStataDouble, kStataDouble}, record).data).size(), 4u);
}

// Display formats and date values against the calendar: days, months and
// quarters count from 1 January 1960 (Python's date arithmetic gives
// 15049 days to 15 March 2001, -679350 to 1 January 100 and 2936549 to 31
// December 9999).
TEST_F(StataTest, DateFormatsAndTheirValuesAsDateTexts) {
  // The leading % is required, a minus flag may stand before the t, and a layout after the unit
  // letter changes nothing. %tc yields no date.
  const std::pair<const char*, StataDates> formats[] = {
      {"%td", kStataDays},       {"%tdDD/NN/CCYY", kStataDays}, {"%-tm", kStataMonths}, {"%tq", kStataQuarters},
      {"%tyCCYY", kStataYears},  {"%10.0g", kStataNoDate},     {"%tc", kStataNoDate},   {"%9s", kStataNoDate},
      {"td", kStataNoDate},      {"%t", kStataNoDate},         {"", kStataNoDate}};
  for (const auto& [format, dates] : formats) EXPECT_EQ(StataDatesOfFormat(format), dates) << format;
  // Month 502 is 41 years and 10 months after January 1960, so 2001:11; quarter 166 is 41 years
  // and 2 quarters, so 2001Q3. Negative counts go back into 1959, a fraction of a day is dropped,
  // and year values are the year itself. Dates outside the years 100 to 9999 give no text.
  struct Case {
    StataDates dates;
    double value;
    const char* text;  // null: no date
  } cases[] = {
      {kStataDays, 0, "'1960:01:01'"},      {kStataDays, -1, "'1959:12:31'"},
      {kStataDays, 15049, "'2001:03:15'"},  {kStataDays, 15049.75, "'2001:03:15'"},
      {kStataDays, -679350, "'0100:01:01'"}, {kStataDays, -679351, nullptr},
      {kStataDays, 2936549, "'9999:12:31'"}, {kStataDays, 2936550, nullptr},
      {kStataDays, 1e300, nullptr},         {kStataMonths, 0, "'1960:01'"},
      {kStataMonths, -1, "'1959:12'"},      {kStataMonths, 502, "'2001:11'"},
      {kStataQuarters, -1, "'1959Q4'"},     {kStataQuarters, 166, "'2001Q3'"},
      {kStataYears, 2001, "'2001'"},        {kStataYears, 99, nullptr},
  };
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(StataDateText(c.dates, c.value, text), c.text != nullptr) << c.dates << " " << c.value;
    if (c.text) {
      EXPECT_EQ(text, c.text) << c.dates << " " << c.value;
    }
  }
}

}  // namespace
}  // namespace dataio_test
