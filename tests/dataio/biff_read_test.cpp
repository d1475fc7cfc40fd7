// The Excel reader over record streams built here record by record: RK
// numbers, dates of both date systems, shared strings split across
// CONTINUE records, 16-bit text, formula results, sheet selection, and
// damaged files, which are error 1819 at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "core/io/unit.h"
#include "dataio/formats/biff_read.h"
#include "dataio/shared_text.h"
#include "tests/dataio/compound_builder.h"
#include "tests/dataio/dataio_doubles.h"

namespace {

using namespace compound_test;
using Bytes = std::vector<unsigned char>;

struct Body {
  Bytes b;
  Body& U8(unsigned v) {
    b.push_back(static_cast<unsigned char>(v));
    return *this;
  }
  Body& U16(unsigned v) { return U8(v & 0xFF).U8(v >> 8 & 0xFF); }
  Body& U32(std::uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
  Body& F64(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, 8);
    return U32(static_cast<std::uint32_t>(bits)).U32(static_cast<std::uint32_t>(bits >> 32));
  }
  Body& Text(const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Body& Wide(const std::u16string& s) {
    for (char16_t c : s) U16(c);
    return *this;
  }
};

Bytes Rec(unsigned id, const Body& body = Body()) {
  Body r;
  r.U16(id).U16(static_cast<unsigned>(body.b.size()));
  r.b.insert(r.b.end(), body.b.begin(), body.b.end());
  return r.b;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Bof8(unsigned type) { return Rec(0x0809, Body().U16(0x0600).U16(type).U32(0).U32(0)); }
Bytes Eof() { return Rec(0x000A); }
Bytes Number(unsigned row, unsigned col, unsigned xf, double v) { return Rec(0x0203, Body().U16(row).U16(col).U16(xf).F64(v)); }
Bytes RK(unsigned row, unsigned col, unsigned xf, std::uint32_t w) { return Rec(0x027E, Body().U16(row).U16(col).U16(xf).U32(w)); }
Bytes XF8(unsigned format) { return Rec(0x00E0, Body().U16(0).U16(format).U32(0).U32(0).U32(0).U32(0)); }

// A BIFF8 workbook stream: globals, then each sheet (name, hidden, cells).
struct Sheet {
  std::string name;
  int hidden;
  Bytes cells;
};
Bytes Workbook8(const Bytes& globals, const std::vector<Sheet>& sheets) {
  const auto assemble = [&](const std::vector<std::uint32_t>& at) {
    Bytes g = Cat({Bof8(5), globals});
    for (std::size_t i = 0; i < sheets.size(); ++i)
      g = Cat({g, Rec(0x0085, Body().U32(at[i]).U8(sheets[i].hidden).U8(0).U8(static_cast<unsigned>(sheets[i].name.size()))
                                  .U8(0).Text(sheets[i].name))});
    return Cat({g, Eof()});
  };
  std::vector<std::uint32_t> at(sheets.size(), 0);
  std::uint32_t next = static_cast<std::uint32_t>(assemble(at).size());
  Bytes tail;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    at[i] = next;
    const Bytes s = Cat({Bof8(0x10), sheets[i].cells, Eof()});
    tail = Cat({tail, s});
    next += static_cast<std::uint32_t>(s.size());
  }
  return Cat({assemble(at), tail});
}

class BiffReadTest : public dataio_test::DataioTest {
 protected:
  // Opens the bytes as the reader's file; false when Open gives 0.
  bool Load(const Bytes& bytes, const char* sheet = nullptr) {
    unit_ = std::make_unique<UNIT>("XLSTEST");
    unit_->SetDevice(new VectorDevice(bytes));
    reader_ = std::make_unique<DataBIFF>();
    reader_->SetUnit(unit_.get());
    if (sheet) reader_->SetSheetName(sheet);
    if (!reader_->Open()) return false;
    reader_->LoadCells();
    return true;
  }
  CellView Cell(int row, int column) { return reader_->Cells().Get(row, column); }
  int Base(int row, int column) { return Cell(row, column).kind & 0xFF; }
  std::string Text(int row, int column) {
    std::string t(Cell(row, column).text);
    if (t.size() >= 2 && t.front() == '\'' && t.back() == '\'') t = t.substr(1, t.size() - 2);
    return t;
  }
  double Value(int row, int column) { return Cell(row, column).value; }

  std::unique_ptr<UNIT> unit_;
  std::unique_ptr<DataBIFF> reader_;
};

// RK words and serial day numbers, each in a cell of its own row: numbers
// where the cell's format is no date, dates where it is, NA where a date
// cell's number names no day.
TEST_F(BiffReadTest, RKNumbersAndSerialDatesInBothSystems) {
  struct NumberCase {
    std::uint32_t rk;
    double want;
  };
  const std::vector<NumberCase> numbers = {
      {10, 2.0}, {407, 1.01}, {(static_cast<std::uint32_t>(-5) << 2) | 2, -5.0},
      {0x3FF80000, 1.5}, {0x3FF80001, 0.015}, {(536870911u << 2) | 2, 536870911.0}};
  struct DateCase {
    bool system1904;
    double serial;
    const char* want;  // null: stays a number; empty: no day, NA
  };
  // Serial 60 of the 1900 system is the 29 February 1900 that never was.
  const std::vector<DateCase> dates = {
      {false, 59, "1900:02:28"}, {false, 60, ""}, {false, 60.5, ""}, {false, 61, "1900:03:01"},
      {false, 36526.75, "2000:01:01"}, {false, 73110, "2100:03:01"}, {false, 73109, "2100:02:28"},
      {false, 2958465, "9999:12:31"}, {false, 2958466, nullptr}, {false, -1, nullptr}, {false, -2e159, nullptr},
      {true, 0, "1904:01:01"}, {true, 1, "1904:01:02"}, {true, 1462, "1908:01:02"}};
  for (bool system1904 : {false, true}) {
    Bytes cells;
    unsigned row = 0;
    if (!system1904)
      for (const NumberCase& c : numbers) cells = Cat({cells, RK(row++, 0, 0, c.rk)});
    for (const DateCase& c : dates)
      if (c.system1904 == system1904) cells = Cat({cells, Number(row++, 0, 1, c.serial)});
    const Bytes globals = Cat({system1904 ? Rec(0x0022, Body().U16(1)) : Bytes(), XF8(0), XF8(14)});
    ASSERT_TRUE(Load(Workbook8(globals, {{"S", 0, cells}})));
    row = 0;
    if (!system1904)
      for (const NumberCase& c : numbers) {
        EXPECT_EQ(Base(static_cast<int>(row), 0), kReadReal) << c.rk;
        EXPECT_EQ(Value(static_cast<int>(row++), 0), c.want) << c.rk;
      }
    for (const DateCase& c : dates) {
      if (c.system1904 != system1904) continue;
      const int r = static_cast<int>(row++);
      if (c.want && !*c.want) {
        EXPECT_EQ(Base(r, 0), kReadMissing) << c.serial;
        EXPECT_TRUE(std::isnan(Value(r, 0))) << c.serial;
      } else if (c.want) {
        EXPECT_EQ(Text(r, 0), c.want) << c.serial;
        EXPECT_EQ(Base(r, 0), kReadYearMonthDayDate) << c.serial;
      } else {
        EXPECT_EQ(Base(r, 0), kReadReal) << c.serial;
        EXPECT_EQ(Value(r, 0), c.serial);
      }
    }
  }
}

// Shared strings: one split between the SST and a CONTINUE record that
// switches to 16-bit characters, one with rich-text runs and an extension
// block split across the next CONTINUE; LABEL cells with 8-bit and
// 16-bit characters; an index past the table is an unreadable cell.
TEST_F(BiffReadTest, SharedStringsAcrossContinueRecordsAnd16BitText) {
  const Bytes sst = Rec(0x00FC, Body().U32(4).U32(3).U16(5).U8(0).Text("alpha").U16(8).U8(0).Text("Gr"));
  const Bytes cont1 = Rec(0x003C, Body().U8(1).Wide(u"\u00fc\u00dfe \u20ac!").U16(4).U8(0x0C).U16(1).U32(6).Text("rich")
                                      .U32(0x00010002).U8(1).U8(2));
  const Bytes cont2 = Rec(0x003C, Body().U8(3).U8(4).U8(5).U8(6));
  const Bytes cells = Cat({Rec(0x00FD, Body().U16(0).U16(0).U16(0).U32(0)),
                           Rec(0x00FD, Body().U16(0).U16(1).U16(0).U32(1)),
                           Rec(0x00FD, Body().U16(0).U16(2).U16(0).U32(2)),
                           Rec(0x00FD, Body().U16(0).U16(3).U16(0).U32(7)),
                           Rec(0x0204, Body().U16(1).U16(0).U16(0).U16(2).U8(1).Wide(u"\u03a9x")),
                           Rec(0x0204, Body().U16(1).U16(1).U16(0).U16(4).U8(0).Text("caf\xe9"))});
  ASSERT_TRUE(Load(Workbook8(Cat({sst, cont1, cont2}), {{"S", 0, cells}})));
  EXPECT_EQ(Text(0, 0), "alpha");
  EXPECT_EQ(Text(0, 1), "Gr\u00fc\u00dfe \u20ac!");
  EXPECT_EQ(Text(0, 2), "rich");
  EXPECT_EQ(Base(0, 3), kReadUnreadable);
  EXPECT_EQ(Text(1, 0), "\u03a9x");
  EXPECT_EQ(Text(1, 1), "caf\u00e9");
  EXPECT_EQ(Base(0, 0), kReadLabel);
}

// Cached formula results, BOOLERR cells and a MULRK run.
TEST_F(BiffReadTest, FormulaResultsBooleansErrorsAndRuns) {
  const auto formula = [](unsigned col, Bytes result) {
    Body b;
    b.U16(0).U16(col).U16(0);
    b.b.insert(b.b.end(), result.begin(), result.end());
    b.U16(0).U32(0).U16(0);
    return Rec(0x0006, b);
  };
  const auto special = [](unsigned kind, unsigned v) { return Bytes{static_cast<unsigned char>(kind), 0, static_cast<unsigned char>(v), 0, 0, 0, 0xFF, 0xFF}; };
  Body number;
  number.F64(-2.75);
  const Bytes cells = Cat({formula(0, number.b),
                           formula(1, special(0, 0)), Rec(0x04BC, Body().U32(0)),  // a shared formula between
                           Rec(0x0207, Body().U16(3).U8(0).Text("abc")),
                           formula(2, special(1, 1)), formula(3, special(2, 7)), formula(4, special(3, 0)),
                           Rec(0x0205, Body().U16(0).U16(5).U16(0).U8(1).U8(0)),
                           Rec(0x0205, Body().U16(0).U16(6).U16(0).U8(0x2A).U8(1)),
                           Rec(0x00BD, Body().U16(1).U16(2).U16(0).U32(10).U16(0).U32(407).U16(0).U32(0x3FF80000).U16(4)),
                           // A formula whose STRING never comes: the next cell is still read.
                           formula(7, special(0, 0)), RK(0, 8, 0, 14)});
  ASSERT_TRUE(Load(Workbook8(Bytes(), {{"S", 0, cells}})));
  EXPECT_EQ(Value(0, 0), -2.75);
  EXPECT_EQ(Text(0, 1), "abc");
  EXPECT_EQ(Value(0, 2), 1.0);
  EXPECT_TRUE(std::isnan(Value(0, 3)));
  EXPECT_EQ(Base(0, 4), kReadEmpty);
  EXPECT_EQ(Value(0, 5), 1.0);
  EXPECT_TRUE(std::isnan(Value(0, 6)));
  EXPECT_EQ(Value(1, 2), 2.0);
  EXPECT_EQ(Value(1, 3), 1.01);
  EXPECT_EQ(Value(1, 4), 1.5);
  EXPECT_EQ(Base(0, 7), kReadEmpty);
  EXPECT_EQ(Value(0, 8), 3.0);
}

// Only visible worksheets are listed; SHEET= picks among them, and a name
// among them that is not there is refused with its message.
TEST_F(BiffReadTest, VisibleSheetsAreListedAndSelectedByName) {
  const Bytes book = Workbook8(Bytes(), {{"Hidden", 1, RK(0, 0, 0, (1 << 2) | 2)},
                                         {"One", 0, RK(0, 0, 0, (2 << 2) | 2)},
                                         {"Two", 0, RK(0, 0, 0, (3 << 2) | 2)}});
  ASSERT_TRUE(Load(book));
  ASSERT_EQ(reader_->SheetCount(), 2);
  EXPECT_STREQ(reader_->SheetName(0), "One");
  EXPECT_EQ(Value(0, 0), 2.0);
  ASSERT_TRUE(Load(book, "two"));
  EXPECT_EQ(Value(0, 0), 3.0);
  EXPECT_FALSE(Load(book, "Hidden"));
  EXPECT_NE(sink.All().find("Can't find worksheet Hidden"), std::string::npos);
}

// A workbook stream after a deleted one in a compound document, and a
// stream that ends before its EOF record: the cells up to there.
TEST_F(BiffReadTest, WorkbookInACompoundDocumentAndAStreamCutBeforeEOF) {
  Bytes book = Workbook8(Bytes(), {{"S", 0, Cat({RK(0, 0, 0, 10), RK(1, 0, 0, 407)})}});
  book.resize(book.size() - 4);  // no EOF
  StreamSpec deleted{"Workbook", {}, 0};
  Document doc = BuildDocument(9, {deleted, {"Workbook", book}});
  ASSERT_TRUE(Load(doc.bytes));
  EXPECT_EQ(Value(0, 0), 2.0);
  EXPECT_EQ(Value(1, 0), 1.01);
  EXPECT_FALSE(Load(BuildDocument(9, {{"Other", book}}).bytes));
}

// Rewinding the unit and the reader reads the sheet again from its start,
// also when the workbook stream is longer than what the reader holds.
TEST_F(BiffReadTest, RewindReadsTheSheetAgain) {
  Bytes cells;
  for (unsigned i = 0; i < 30000; ++i) {
    const Bytes cell = RK(i, 0, 0, (i << 2) | 2);
    cells.insert(cells.end(), cell.begin(), cell.end());
  }
  ASSERT_TRUE(Load(BuildDocument(9, {{"Workbook", Workbook8(Bytes(), {{"S", 0, cells}})}}).bytes));
  EXPECT_EQ(Value(29999, 0), 29999.0);
  reader_->Rewind();
  for (int i = 0; i < 3; ++i) {
    int kind = 0, row = -1, column = -1;
    reader_->NextCell(kind, row, column);
    EXPECT_EQ(kind, kReadReal);
    EXPECT_EQ(row, i);
    EXPECT_EQ(reader_->value, i);
  }
}

// Damaged files stop at once with error 1819 naming Excel.
TEST_F(BiffReadTest, DamagedFilesAreError1819) {
  const Bytes good = Workbook8(Bytes(), {{"S", 0, RK(0, 0, 0, 10)}});
  Bytes truncated = good;
  truncated.resize(truncated.size() - 9);  // inside the RK record
  Bytes sheetOutside = good;
  // The BOUNDSHEET position: after the 16-byte BOF and its own header.
  Put32(sheetOutside, 20, 100000);
  const Bytes sstPastItsBytes = Workbook8(Rec(0x00FC, Body().U32(1).U32(1).U16(50).U8(0).Text("short")),
                                          {{"S", 0, RK(0, 0, 0, 10)}});
  const Bytes notBof = Cat({Rec(0x0203, Body().U16(0).U16(0).U16(0).F64(1)), good});
  // A BIFF4 workbook whose first bundle reaches back before its own end.
  const Bytes bof4w = Rec(0x0409, Body().U16(0).U16(0x100).U16(0));
  Bytes biff4w = Cat({bof4w, Rec(0x008E, Body().U32(18)), Rec(0x008F, Body().U32(4).U8(0)),
                      Rec(0x0409, Body().U16(0).U16(0x20).U16(0)), Eof()});
  Document loopingDirectory = BuildDocument(9, {{"Workbook", good}});
  Put32(loopingDirectory.bytes, loopingDirectory.LinkOffset(loopingDirectory.directorySector),
        loopingDirectory.directorySector);
  Bytes bigGood = good;
  bigGood.resize(6000, 0);
  Document loopingStream = BuildDocument(9, {{"Workbook", bigGood}});
  Put32(loopingStream.bytes, loopingStream.LinkOffset(loopingStream.chains[0][1]), loopingStream.chains[0][0]);
  Document linkPastEnd = BuildDocument(9, {{"Workbook", bigGood}});
  Put32(linkPastEnd.bytes, linkPastEnd.LinkOffset(linkPastEnd.chains[0][0]), 123456);
  Document noRoot = BuildDocument(9, {{"Workbook", good}});
  noRoot.bytes[noRoot.SectorOffset(noRoot.directorySector) + 66] = 0;  // the root entry unused
  Document shift40 = BuildDocument(9, {{"Workbook", good}});
  shift40.bytes[30] = 40;
  const std::vector<std::pair<const char*, Bytes>> cases = {
      {"record past the end", truncated},         {"sheet outside the stream", sheetOutside},
      {"SST past its bytes", sstPastItsBytes},    {"first record not BOF", notBof},
      {"BIFF4 bundle going back", biff4w},        {"looping directory", loopingDirectory.bytes},
      {"looping stream chain", loopingStream.bytes}, {"link past the end", linkPastEnd.bytes},
      {"small stream without root", noRoot.bytes}, {"sector shift 40", shift40.bytes},
  };
  for (const auto& [what, bytes] : cases) {
    sink.lines.clear();
    EXPECT_EQ(RaisedNumber([&] { Load(bytes); }), 1819) << what;
    EXPECT_NE(sink.All().find("1819 The file is not a Excel file"), std::string::npos) << what << sink.All();
  }
}

}  // namespace
