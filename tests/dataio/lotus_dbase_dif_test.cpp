// Lotus worksheets, dBase tables and DIF files: the numbers of the Lotus
// records, the limits the readers keep against damaged files, and the
// bytes the writers put down (python3-dbf reads the dBase ones).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/io/unit.h"
#include "core/io/unit_table.h"
#include "core/text/na_value.h"
#include "dataio/formats/dbase_table.h"
#include "dataio/formats/dif_format.h"
#include "dataio/formats/lotus_worksheet.h"
#include "dataio/shared_text.h"
#include "tests/core/io/unit_fixture.h"
#include "tests/dataio/dataio_doubles.h"
#include "tests/support/program_run.h"

namespace {

using namespace dataio_test;
using LotusBytes = std::string;

void Put16(LotusBytes& b, unsigned v) {
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>(v >> 8 & 0xFF);
}

LotusBytes Record(unsigned type, const LotusBytes& body) {
  LotusBytes b;
  Put16(b, type);
  Put16(b, static_cast<unsigned>(body.size()));
  return b + body;
}

std::vector<unsigned char> Extended(std::uint64_t mantissa, unsigned word) {
  std::vector<unsigned char> b(10);
  for (int i = 0; i < 8; ++i) b[static_cast<std::size_t>(i)] = static_cast<unsigned char>(mantissa >> (8 * i));
  b[8] = static_cast<unsigned char>(word & 0xFF);
  b[9] = static_cast<unsigned char>(word >> 8);
  return b;
}

TEST(LotusNumbers, ExtendedValuesAsDoubles) {
  struct Case {
    std::uint64_t mantissa;
    unsigned word;
    double want;  // NaN: NA
  };
  // -2/3 is 0.101010...b: its 64-bit mantissa, cut to a double's 53 bits,
  // is the double nearest below it, -2/3 as a double is nearest.
  const double twoThirds = 2.0 / 3.0;
  const std::uint64_t twoThirdsMantissa = ((std::bit_cast<std::uint64_t>(twoThirds) & ((1ULL << 52) - 1)) | 1ULL << 52) << 11;
  const Case cases[] = {
      {0xC000000000000000ULL, 0x3FFF, 1.5},
      {twoThirdsMantissa | 0x7FF, 0xBFFE, -twoThirds},  // bits beyond the double's dropped
      {0x8000000000000000ULL, 0x3FFF + 1023, std::ldexp(1.0, 1023)},
      {0, 0, 0.0},
      {0x4000000000000000ULL, 0x8000, 0.0},  // exponent 0, top bit clear
      {0x8000000000000000ULL, 0xFFFF, NAN},  // the NA word
      {0x8000000000000000ULL, 0x3FFF + 1024, NAN},  // beyond the double range
      {0xC000000000000000ULL, 0x7FFE, NAN},
      {0x8000000000000000ULL, 0x7FFF, NAN},  // an infinity
  };
  for (const Case& c : cases) {
    const double got = LotusExtendedToDouble(Extended(c.mantissa, c.word).data());
    if (std::isnan(c.want))
      EXPECT_TRUE(IsNA(got)) << std::hex << c.word;
    else
      EXPECT_EQ(got, c.want) << std::hex << c.word;
  }
}

TEST(LotusNumbers, SmallNumbers) {
  const std::pair<std::uint16_t, double> cases[] = {
      {0x0010, 8}, {0x0029, 0.001}, {0x0023, 1000}, {0xFFFE, -1}, {0x0031, 15000}, {0xFFF1, -5000},
      {0x002F, 2 * 0.015625}};
  for (const auto& [packed, want] : cases)
    EXPECT_EQ(LotusSmallNumber(static_cast<std::int16_t>(packed)), want) << std::hex << packed;
}

class TableFormatsTest : public UnitTest {
 protected:
  UNIT* OpenRead(const std::string& name, const LotusBytes& contents) {
    const std::string path = dir.Write(name, contents);
    AssignUnit("DATA", path, unitmode::kBinary);
    return UnitTable::OpenUnit("DATA", unitmode::kBinary, 0);
  }
  UNIT* OpenWrite(const std::string& name) {
    const int mode = unitmode::kWrite | unitmode::kCreate | unitmode::kBinary;
    AssignUnit("COPY", PathOf(name), mode);
    return UnitTable::OpenUnit("COPY", mode, 0);
  }
  // Every cell a reader gives: "row,column kind text-or-value".
  static std::vector<std::string> Cells(ETableRead& reader) {
    std::vector<std::string> out;
    for (;;) {
      int kind = 0, row = 0, column = 0;
      reader.NextCell(kind, row, column);
      if (kind == kReadEndOfData) break;
      char value[40];
      std::snprintf(value, sizeof value, "%.17g", reader.value);
      const int base = kind & 0xFF;
      const bool number = base == kReadInteger || base == kReadReal;
      out.push_back(std::to_string(row) + "," + std::to_string(column) + " " + std::to_string(base) + " " +
                    (base == kReadMissing ? "NA" : number ? value : SharedText()));
    }
    return out;
  }
};

TEST_F(TableFormatsTest, LotusLabelLongerThanTheTextBufferIsCut) {
  const LotusBytes bof = Record(0, LotusBytes("\x06\x04", 2));
  LotusBytes label("\xF5\x00\x00\x00\x00", 5);
  label += '\'' + LotusBytes(400, 'A') + '\0';
  LotusBytes number("\x02\x01\x00\x00\x00", 5);
  number += LotusBytes("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8);  // 1.5
  UNIT* unit = OpenRead("long.wk1", bof + Record(15, label) + Record(14, number) + Record(1, ""));
  ASSERT_NE(unit, nullptr);
  DataWKS reader;
  reader.SetUnit(unit);
  ASSERT_EQ(reader.Open(), 1);
  const std::vector<std::string> cells = Cells(reader);
  ASSERT_EQ(cells.size(), 2u);
  // The prefix and 254 characters, and the closing quote classification adds.
  EXPECT_EQ(cells[0], "0,0 7 '" + LotusBytes(253, 'A') + "'");
  EXPECT_EQ(cells[1], "0,1 2 1.5");
}

// Date cells are serials of the 1900 system; serial 60, the 29 February
// 1900 that never was, is no day: NA, as every spreadsheet reader has it.
TEST_F(TableFormatsTest, LotusDateSerial60IsNoDay) {
  const LotusBytes bof = Record(0, LotusBytes("\x06\x04", 2));
  const auto date = [](unsigned char row, const char* bits) {
    LotusBytes number("\x72\x00\x00\x00\x00", 5);  // a date format, column 0
    number[3] = static_cast<char>(row);
    return Record(14, number + LotusBytes(bits, 8));
  };
  UNIT* unit = OpenRead("serials.wk1", bof + date(0, "\x00\x00\x00\x00\x00\x80\x4D\x40") +  // 59
                                           date(1, "\x00\x00\x00\x00\x00\x00\x4E\x40") +  // 60
                                           date(2, "\x00\x00\x00\x00\x00\x80\x4E\x40") +  // 61
                                           Record(1, ""));
  ASSERT_NE(unit, nullptr);
  DataWKS reader;
  reader.SetUnit(unit);
  ASSERT_EQ(reader.Open(), 1);
  EXPECT_EQ(Cells(reader), (std::vector<std::string>{"0,0 6 '1900:02:28'", "1,0 3 NA", "2,0 6 '1900:03:01'"}));
}

// A record the file cuts short, in its header or its body, is damage;
// records ending at the file's end without EOF are the sheet's end.
TEST_F(TableFormatsTest, LotusRecordsCutShortAre1819) {
  const LotusBytes bof = Record(0, LotusBytes("\x06\x04", 2));
  LotusBytes number("\x02\x01\x00\x00\x00", 5);
  number += LotusBytes("\x00\x00\x00\x00\x00\x00\xF8\x3F", 8);  // 1.5
  const LotusBytes whole = bof + Record(14, number);
  struct Case {
    const char* name;
    LotusBytes bytes;
    int error;
  };
  const Case cases[] = {
      {"whole.wk1", whole, 0},
      {"body.wk1", whole.substr(0, whole.size() - 3), 1819},
      {"header.wk1", whole + LotusBytes("\x0E\x00", 2), 1819},
  };
  for (const Case& c : cases) {
    UNIT* unit = OpenRead(c.name, c.bytes);
    ASSERT_NE(unit, nullptr);
    DataWKS reader;
    reader.SetUnit(unit);
    ASSERT_EQ(reader.Open(), 1) << c.name;
    EXPECT_EQ(RaisedNumber([&] { Cells(reader); }), c.error) << c.name;
    unit->Close();
  }
}

TEST_F(TableFormatsTest, LotusWriterRecords) {
  UNIT* unit = OpenWrite("out.wks");
  ASSERT_NE(unit, nullptr);
  CopyWKS writer;
  writer.unit = unit;
  writer.calendar = DaysPerWeek(5, 2001, 3, 15);
  writer.BeginFile(1, 1);
  writer.WriteInteger(0, 0, 12);
  writer.WriteInteger(1, 0, 100000);
  writer.WriteReal(2, 0, NAValue, nullptr);
  writer.WriteLabel(3, 1, (LotusBytes(250, 'x') + "   ").c_str());
  writer.WriteDate(4, 0, "2001:03:15");
  writer.EndFile();
  writer.CloseOutput();
  const LotusBytes got = testsupport::ReadFile(PathOf("out.wks"));
  LotusBytes want = Record(0, LotusBytes("\x04\x04", 2));
  LotusBytes range;
  for (unsigned v : {0u, 0u, 1u, 4u}) Put16(range, v);  // A1 to B5: the cells raised the size
  want += Record(6, range);
  want += Record(13, LotusBytes("\x00\x00\x00\x00\x00\x0C\x00", 7));
  // Numbers in the General format (0x71), which shows every digit.
  want += Record(14, LotusBytes("\x71\x00\x00\x01\x00", 5) + LotusBytes("\x00\x00\x00\x00\x00\x6A\xF8\x40", 8));
  want += Record(14, LotusBytes("\x71\x00\x00\x02\x00", 5) + LotusBytes("\x00\x00\x00\x00\x00\x00\xF0\xFF", 8));
  want += Record(15, LotusBytes("\xF5\x01\x00\x03\x00'", 6) + LotusBytes(240, 'x') + LotusBytes(1, '\0'));
  // 15 March 2001 is day 36965 from 30 December 1899.
  want += Record(14, LotusBytes("\x72\x00\x00\x04\x00", 5) + LotusBytes("\x00\x00\x00\x00\xA0\x0C\xE2\x40", 8));
  want += Record(1, "");
  EXPECT_EQ(got, want);
}

TEST_F(TableFormatsTest, DBaseHeaderMustFitItsFieldsAndTheFile) {
  const LotusBytes good = testsupport::ReadFile(testsupport::SourceDir() + "/tests/programs/dbase/prices.dbf");
  ASSERT_GT(good.size(), 200u);
  struct Case {
    const char* what;
    std::size_t at;
    char byte;
  };
  const Case cases[] = {
      {"one record more than the file holds", 4, 4},
      {"a record shorter than its fields", 10, 20},
      {"a header with room for no field", 8, 33},
      {"version 0x30", 0, 0x30},
  };
  for (const Case& c : cases) {
    LotusBytes bad = good;
    bad[c.at] = c.byte;
    if (c.at == 8) bad[9] = 0;
    UNIT* unit = OpenRead("bad.dbf", bad);
    ASSERT_NE(unit, nullptr);
    DataDBF reader;
    reader.SetUnit(unit);
    EXPECT_EQ(RaisedNumber([&] { reader.Open(); }), 1819) << c.what;
    unit->Close();
  }
  UNIT* unit = OpenRead("good.dbf", good);
  DataDBF reader;
  reader.SetUnit(unit);
  ASSERT_EQ(reader.Open(), 1);
  const std::vector<std::string> cells = Cells(reader);
  ASSERT_EQ(cells.size(), 16u);
  EXPECT_EQ(cells[0], "0,0 7 DAY");
  EXPECT_EQ(cells[4], "1,0 6 2001/03/15");
  EXPECT_EQ(cells[5], "1,1 2 101.25");
  EXPECT_EQ(cells[6], "1,2 7 first");
  EXPECT_EQ(cells[11], "2,3 8 ");  // a blank numeric field is empty
}

TEST_F(TableFormatsTest, DBaseNumbersTooWideForAPictureFieldAreLeftBlankWithOneWarning) {
  UNIT* unit = OpenWrite("t.dbf");
  ASSERT_NE(unit, nullptr);
  VectorSource source({{"LONGSERIESNAME", CalendarScheme(), {1.5, 123456789.126, -0.5, 1e20, NAValue, -2e20}}});
  CopyDBF writer;
  writer.unit = unit;
  writer.numberFormat = "%12.2lf";
  writer.Copy(source);
  const LotusBytes got = testsupport::ReadFile(PathOf("t.dbf"));
  ASSERT_EQ(got.size(), 32u + 32u + 1u + 6u * 13u + 1u);
  EXPECT_EQ(got.substr(32, 11), LotusBytes("LONGSERIES\0", 11));
  EXPECT_EQ(got[32 + 11], 'N');
  EXPECT_EQ(got[32 + 16], 12);  // the picture's width
  EXPECT_EQ(got[32 + 17], 6);
  const LotusBytes records = got.substr(65, 6 * 13);
  // Each record flagged with a blank, as dBase does. Six decimals where
  // they fit, fewer (rounded) where the whole part needs the room, blank
  // where not even it fits.
  EXPECT_EQ(records, " " + LotusBytes("    1.500000") + " 123456789.13" + " " + "   -0.500000" + " " + LotusBytes(12, ' ') +
                         " " + LotusBytes(12, ' ') + " " + LotusBytes(12, ' '));
  EXPECT_EQ(got.back(), '\x1A');
  // One warning for each loss, whatever the number of values.
  EXPECT_EQ(sink.All(),
            "## 1865 1 of the values of dBase field LONGSERIES keep fewer than 15 significant digits in its 12 "
            "characters\n"
            "## 1854 2 of the values of dBase field LONGSERIES do not fit its 12 characters (the first is 1e+20): "
            "they are left blank\n");
}

// A field of numbers takes the width and decimals its values need to read
// back to 15 significant digits, in the fixed form or with an exponent:
// 1.5e-7 is no longer 0, 1e15 no longer blank. Values that fit the former
// 14 characters with six decimals keep them, byte for byte.
TEST_F(TableFormatsTest, DBaseNumericFieldsFitTheirValues) {
  struct Case {
    std::vector<double> values;
    char length, decimals;
    LotusBytes first;  // the first value as written
  };
  const Case cases[] = {
      {{1.5, -2.25, 1000}, 14, 6, "      1.500000"},
      {{1.5e-7, 4.5e-7}, 10, 8, "0.00000015"},
      {{1e15, -4e15}, 17, 0, " 1000000000000000"},
      {{1.0 / 3, 2}, 17, 15, "0.333333333333333"},
      {{1e15, 1.5e-7, 1.0 / 3}, 20, 14, "1.00000000000000E+15"},
      {{}, 14, 6, LotusBytes(14, ' ')},
  };
  for (const Case& c : cases) {
    UNIT* unit = OpenWrite("t.dbf");
    ASSERT_NE(unit, nullptr);
    std::vector<double> values = c.values;
    if (values.empty()) values.push_back(NAValue);
    VectorSource source({{"X", CalendarScheme(), values}});
    CopyDBF writer;
    writer.unit = unit;
    writer.Copy(source);
    unit->Close();
    const LotusBytes got = testsupport::ReadFile(PathOf("t.dbf"));
    ASSERT_GT(got.size(), 66u);
    EXPECT_EQ(got[32 + 16], c.length) << c.first;
    EXPECT_EQ(got[32 + 17], c.decimals) << c.first;
    EXPECT_EQ(got.substr(65, 1 + static_cast<std::size_t>(c.length)), " " + c.first);
  }
  EXPECT_EQ(sink.All(), "");
}

TEST_F(TableFormatsTest, DifValuesMarkedNotAvailableAreMissing) {
  const LotusBytes text =
      "TABLE\n0,1\n\"x\"\nVECTORS\n0,3\n\"\"\nLABEL\n1,0\n\"skipped\"\nTUPLES\n0,1\n\"\"\nDATA\n0,0\n\"\"\n"
      "-1,0\nBOT\n0,1.5\nV\n0,0\nNA\n1,0\n\"a b\"\n-1,0\nEOD\n";
  const std::string path = dir.Write("t.dif", text);
  AssignUnit("DATA", path, 0);
  UNIT* unit = UnitTable::OpenUnit("DATA", 0, 0);
  ASSERT_NE(unit, nullptr);
  DataDIF reader;
  reader.SetUnit(unit);
  ASSERT_EQ(reader.Open(), 1);
  EXPECT_EQ(Cells(reader), (std::vector<std::string>{"0,0 2 1.5", "0,1 3 NA", "0,2 7 'a b'"}));
}

TEST_F(TableFormatsTest, DifFileEndingInsideItsHeaderIsAnError) {
  const std::pair<const char*, const char*> cases[] = {
      {"TABLE\n0,1\n\"x\"\nVECTORS\n0,3\n\"\"\n", "Expected DATA"},
      {"TABLE\n0,1\n\"x\"\nVECTORS\n0,3\n\"\"\nTUPLES\n0,1\n\"\"\nDATA\n0,0\n\"\"\n", "Expected -1,0 record"},
      {"", "Expected TABLE"},
  };
  for (const auto& [text, message] : cases) {
    const std::string path = dir.Write("t.dif", text);
    AssignUnit("DATA", path, 0);
    UNIT* unit = UnitTable::OpenUnit("DATA", 0, 0);
    ASSERT_NE(unit, nullptr);
    DataDIF reader;
    reader.SetUnit(unit);
    sink.lines.clear();
    EXPECT_EQ(RaisedNumber([&] { reader.Open(); }), 1840) << text;
    EXPECT_NE(sink.All().find(message), std::string::npos) << sink.All();
    unit->Close();
  }
}

// 15 significant digits where they give the value back exactly, 16 or 17
// where it needs them.
TEST_F(TableFormatsTest, DifNumbersReadBackExactly) {
  const std::pair<double, const char*> cases[] = {
      {1.5, "1.5"}, {0.1 * 3, "0.30000000000000004"}, {1.0 / 3, "0.3333333333333333"}, {-2.5e-7, "-2.5e-07"},
      {1e300, "1e+300"}, {0.1, "0.1"}};
  for (const auto& [value, text] : cases) {
    CaptureSink out;
    CopyDIF writer;
    writer.unit = &out;
    writer.BeginFile(1, 1);
    writer.BeginRow(0);
    writer.WriteReal(0, 0, value, nullptr);
    writer.EndFile();
    const std::string line = "\n0," + std::string(22 - std::strlen(text), ' ') + text + "\nV\n";
    EXPECT_NE(out.All().find(line), std::string::npos) << out.All();
    EXPECT_EQ(std::strtod(text, nullptr), value) << text;
  }
}

TEST_F(TableFormatsTest, DifWriterLines) {
  CaptureSink out;
  CopyDIF writer;
  writer.unit = &out;
  writer.BeginFile(1, 3);
  writer.BeginRow(0);
  writer.WriteReal(0, 0, 1.5, nullptr);
  writer.WriteNA(0, 1);
  writer.WriteLabel(0, 2, "P  ");
  writer.EndFile();
  EXPECT_EQ(out.All(),
            "TABLE\n0,1\n\"Quenmark Software\"\nVECTORS\n0,3\n\"\"\nTUPLES\n0,1\n\"\"\nDATA\n0,0\n\"\"\n"
            "-1,0\nBOT\n0,                   1.5\nV\n1,0\n\"\"\n1,0\n\"P\"\n-1,0\nEOD\n");
}

// python3-dbf, an independent reader, takes the table COPY writes: the
// numbers to the six decimals written, a blank for NA, dates from the D
// field on a day calendar.
TEST(DBaseByPython, Python3DbfReadsTheCopy) {
  if (!testsupport::PythonHas({"dbf"})) GTEST_SKIP() << "python3-dbf is not installed";
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult run = folder.Run(
      "CALENDAR(D) 2001 3 15\nALLOCATE 4\nSET P 1 4 = 1.0/T-1000.0\nSET P 3 3 = %NA\n"
      "OPEN COPY t.dbf\nCOPY(FORMAT=DBF,ORG=COL,DATES) 1 4 P\nCLOSE COPY\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const std::vector<double> got = testsupport::PythonInFolder(
      folder,
      "import dbf\nt = dbf.Table('t.dbf')\nt.open()\n"
      "print(' '.join(str(ord(f.split()[1][0])) for f in t.structure()))\n"
      "for r in t:\n"
      "    print(r[0].toordinal() - 730558, 'nan' if r[1] is None else r[1])\n"
      "t.close()\n");
  // The field types (D and N as character codes), then day offsets from
  // 14 March 2001 and values: Thursday 15 to Tuesday 20 on business days.
  const std::vector<double> want = {'D', 'N', 1, -999, 2, -999.5, 5, NAN, 6, -999.75};
  testsupport::ExpectAllNear(got, want, 0, 5e-7, "python3-dbf rows");
}

// python3-dbf reads every value of a COPY back to 15 significant digits,
// in fields named apart though their names share their first ten
// characters; one field cannot hold 15 digits and draws one warning.
TEST(DBaseByPython, FieldsKeepFifteenDigitsUnderDistinctNames) {
  if (!testsupport::PythonHas({"dbf"})) GTEST_SKIP() << "python3-dbf is not installed";
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult run = folder.Run(
      "ALLOCATE 4\nSET SMALL = 1.5E-7*T\nSET LARGE = 1E15*T\nSET THIRD = 1.0/(3*T)\n"
      "SET PRODUCTION_US = T\nSET PRODUCTION_EU = -T\n"
      "SET MIXED 1 1 = 1E15\nSET MIXED 2 2 = 1.5E-7\nSET MIXED 3 3 = 1.0/3\nSET MIXED 4 4 = -2\n"
      "SET WIDE = -1.23456789012345E-200*T\n"
      "OPEN COPY t.dbf\nCOPY(FORMAT=DBF,ORG=COL) 1 4 SMALL LARGE THIRD PRODUCTION_US PRODUCTION_EU MIXED WIDE\n"
      "CLOSE COPY\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_NE(run.output.find("## 1866 Series PRODUCTION_US and PRODUCTION_EU are both cut to the dBase field name "
                            "PRODUCTION: the second is named PRODUCTIO1\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("## 1865 4 of the values of dBase field WIDE keep fewer than 15 significant digits in "
                            "its 20 characters\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("## 1854"), std::string::npos) << run.output;
  const std::vector<double> got = testsupport::PythonInFolder(
      folder,
      "import dbf\nt = dbf.Table('t.dbf')\nt.open()\n"
      "print(int([n.upper() for n in t.field_names] == ['SMALL', 'LARGE', 'THIRD', 'PRODUCTION', 'PRODUCTIO1', 'MIXED', 'WIDE']))\n"
      "for r in t:\n"
      "    print(*r)\n"
      "t.close()\n");
  std::vector<double> want = {1};
  std::vector<double> wide;
  for (int t = 1; t <= 4; ++t) {
    const double mixed[] = {1e15, 1.5e-7, 1.0 / 3, -2};
    for (double v : {1.5e-7 * t, 1e15 * t, 1.0 / (3 * t), 1.0 * t, -1.0 * t, mixed[t - 1]}) want.push_back(v);
    want.push_back(-1.23456789012345e-200 * t);
  }
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    // Half a unit in the 15th digit; WIDE, the last of each record, keeps
    // 13 digits in its 20 characters.
    const bool isWide = i > 0 && i % 7 == 0;
    EXPECT_NEAR(got[i], want[i], std::fabs(want[i]) * (isWide ? 5e-13 : 5e-15)) << i;
  }
}

}  // namespace
