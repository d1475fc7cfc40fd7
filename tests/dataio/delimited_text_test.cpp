// The delimited-text reader (its tokenizer, sniff, bulk loader and the
// table drive over real files) and the PRN, CSV and TSD writers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "core/text/format.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/formats/delimited_text.h"
#include "dataio/text_data_source.h"
#include "tests/dataio/dataio_doubles.h"
#include "tests/support/oracle.h"

namespace {

using namespace dataio_test;

// A text-data source over a string, ending where the string ends.
class StringData : public TextDataSource, public ETempObject {
 public:
  explicit StringData(std::string text) : text_(std::move(text)) { Reset(); }
  int ReadRawChar() override {
    return next_ < text_.size() ? static_cast<unsigned char>(text_[next_++]) : kEndOfInput;
  }

 private:
  std::string text_;
  std::size_t next_ = 0;
};

// Every field of a source: text and result, until the end of input.
std::vector<std::pair<std::string, int>> Fields(TextDataSource& source, int lines) {
  std::vector<std::pair<std::string, int>> out;
  for (int line = 0; line < lines;) {
    const int read = source.ReadField(0);
    out.emplace_back(SharedText(), read);
    if (!read) {
      source.SkipLine();
      ++line;
    }
  }
  return out;
}

using FieldList = std::vector<std::pair<std::string, int>>;

class DelimitedTextTest : public DataioTest {
 protected:
  void SetUp() override {
    DataioTest::SetUp();
    SetTextRepeatFlag(false);
  }
  std::string Printed() {
    FlushOutputLine();
    return sink.All();
  }
  // A unit reading a file written with these bytes.
  UNIT& FileUnit(const std::string& bytes) {
    // Tests run in parallel processes: the process id keeps their files apart.
    path_ = testing::TempDir() + "/delimited_" + std::to_string(::getpid()) + "_" + std::to_string(++files_) + ".txt";
    std::ofstream(path_, std::ios::binary) << bytes;
    unit_ = std::make_unique<UNIT>("DATA");
    auto* device = new FILEDEVICE;
    device->SetHandle(std::fopen(path_.c_str(), "rb"));
    unit_->SetDevice(device);
    return *unit_;
  }
  // The bytes of a file loaded whole by the bulk loader `bulk` and by
  // `serial` cell by cell.
  void LoadBoth(const std::string& bytes, DataPRN& bulk, DataPRN& serial) {
    bulk.SetUnit(&FileUnit(bytes));
    ASSERT_EQ(bulk.Open(), 1);
    bulk.LoadCells();
    serial.SetUnit(unit_.get());
    ASSERT_EQ(serial.Open(), 1);
    serial.ETableRead::LoadCells();
  }
  void TearDown() override {
    unit_.reset();
    for (int i = 1; i <= files_; ++i)
      std::remove((testing::TempDir() + "/delimited_" + std::to_string(::getpid()) + "_" + std::to_string(i) + ".txt").c_str());
    DataioTest::TearDown();
  }
  std::string path_;
  int files_ = 0;
  std::unique_ptr<UNIT> unit_;
};

TEST_F(DelimitedTextTest, QuotedFieldsEmptyFieldsAndLineEnds) {
  StringData source("1,\"a b\",,3\n  x\ty \"p\tq\"\n\t\tlead , next\n");
  const FieldList expected = {
      {"1", 1}, {"\"a b\"", 1}, {"", 1}, {"3", 1}, {"", 0},
      {"x", 1}, {"y", 1}, {"\"p\tq\"", 1}, {"", 0},
      {"lead", 1}, {"next", 1}, {"", 0},
  };
  EXPECT_EQ(Fields(source, 3), expected);
}

TEST_F(DelimitedTextTest, SplittingAtOneSeparatorKeepsBlanksInsideFields) {
  StringData source("2000-01-01 00:00 , New York,,\"a,b\" ,3\n");
  source.SetSplitting(FieldSplitting{','});
  const FieldList expected = {{"2000-01-01 00:00", 1}, {"New York", 1}, {"", 1}, {"\"a,b\"", 1}, {"3", 1}, {"", 0}};
  EXPECT_EQ(Fields(source, 1), expected);
  StringData tabs("a b\t\tc\n");
  tabs.SetSplitting(FieldSplitting{'\t'});
  EXPECT_EQ(Fields(tabs, 1), (FieldList{{"a b", 1}, {"", 1}, {"c", 1}, {"", 0}}));
}

// A long field is one field: the shared buffer holds its first 255
// characters (cut before a character), the source the whole of it.
TEST_F(DelimitedTextTest, ALongFieldIsOneFieldWhoseTextTheBufferCuts) {
  std::string accents;
  for (int i = 0; i < 150; ++i) accents += "\xC3\xA9";
  StringData source(std::string(300, 'a') + "," + accents + " b\n");
  ASSERT_EQ(source.ReadField(0), 1);
  EXPECT_EQ(std::string(SharedText()), std::string(255, 'a'));
  EXPECT_EQ(source.Field(), std::string(300, 'a'));
  ASSERT_EQ(source.ReadField(0), 1);
  EXPECT_EQ(std::string(SharedText()), accents.substr(0, 254)) << "127 whole characters";
  EXPECT_EQ(source.Field(), accents);
  ASSERT_EQ(source.ReadField(0), 1);
  EXPECT_STREQ(SharedText(), "b");
  EXPECT_EQ(source.ReadField(0), 0);
}

TEST_F(DelimitedTextTest, TheRepeatFlagReturnsTheFieldAgain) {
  StringData source("alpha beta\n");
  ASSERT_EQ(source.NextField(), 1);
  SetTextRepeatFlag(true);
  ASSERT_EQ(source.NextField(), 1);
  EXPECT_STREQ(SharedText(), "alpha");
  EXPECT_FALSE(TextRepeatFlag());
  ASSERT_EQ(source.NextField(), 1);
  EXPECT_STREQ(SharedText(), "beta");
  EXPECT_EQ(source.NextField(), 0);
}

TEST_F(DelimitedTextTest, LinesAndLineFieldCounts) {
  StringData source("1 2 3,4\nrest of a line\n");
  EXPECT_EQ(source.CountLineFields(), 4);
  source.SkipLine();
  ASSERT_EQ(source.ReadLineField(), 1);
  EXPECT_STREQ(SharedText(), "rest of a line");
}

TEST_F(DelimitedTextTest, TheTextSniff) {
  const auto sniff = [](std::string s) {
    return SampleLooksLikeText(reinterpret_cast<const unsigned char*>(s.data()), s.size());
  };
  EXPECT_FALSE(sniff(std::string(6, '\x01') + "abc")) << "six control characters";
  EXPECT_TRUE(sniff(std::string(5, '\x01') + "abc\t\r\n"));
  EXPECT_FALSE(sniff(std::string(4, '\0'))) << "a file of NUL bytes is no text";
  EXPECT_FALSE(sniff("1,2\n" + std::string(1, '\0') + "3,4\n")) << "nor is one NUL among text";
  EXPECT_TRUE(sniff(std::string(20, '\x80'))) << "score 5.0";
  EXPECT_FALSE(sniff(std::string(21, '\x80')));
  std::string accented;
  for (int i = 0; i < 21; ++i) accented += "\xC3\xA9";
  EXPECT_TRUE(sniff("name," + accented)) << "UTF-8 letters are text";
}

TEST_F(DelimitedTextTest, OpenRefusesBinaryFilesAndSkipsAByteOrderMark) {
  DataPRN reader(kFormatCDF);
  reader.SetUnit(&FileUnit(std::string("\x01\x02\x03\x04\x05\x06\x07 binary", 14)));
  EXPECT_EQ(reader.Open(), 0);
  reader.SetUnit(&FileUnit("\xEF\xBB\xBF" "a,b\r\n1,2\r\n"));
  ASSERT_EQ(reader.Open(), 1);
  EXPECT_EQ(reader.Splitting().only, ',');
  int kind, row, column;
  EXPECT_EQ(reader.NextCell(kind, row, column) & 0xFF, kReadLabel);
  EXPECT_STREQ(SharedText(), "a") << "the byte-order mark is not part of the first cell";
  reader.LoadCells();
  EXPECT_EQ(reader.Cells().Get(0, 0).text, "a");
  EXPECT_EQ(reader.Cells().Get(1, 1).value, 2.0);
  EXPECT_EQ(reader.rows, 2);
}

TEST_F(DelimitedTextTest, CommaFilesWithBlanksInFieldsStayInTheirColumns) {
  const std::string file = "stamp,city,A,B\n2000-01-01 00:00,New York,1.5,2\n2000-01-01 00:01,San Jose,NA,4\n";
  DataPRN csv(kFormatCDF);
  csv.SetUnit(&FileUnit(file));
  ASSERT_EQ(csv.Open(), 1);
  csv.LoadCells();
  EXPECT_EQ(csv.columns, 4);
  EXPECT_EQ(csv.Cells().Get(1, 1).text, "New York");
  EXPECT_EQ(csv.Cells().Get(1, 2).value, 1.5);
  EXPECT_EQ(csv.Cells().Get(2, 2).kind & 0xFF, kReadMissing);
  EXPECT_EQ(csv.Cells().Get(1, 0).kind & 0xFF, kReadLabel) << "a stamp is a label";
  DataPRN prn(kFormatPRN);
  prn.SetUnit(&FileUnit(file));
  ASSERT_EQ(prn.Open(), 1);
  prn.LoadCells();
  EXPECT_EQ(prn.columns, 6) << "blank-separated text splits at every blank";
}

// The bulk loader, over blocks and threads, gives the cells that reading
// cell by cell gives.
class SmallBlocksPRN : public DataPRN {
 public:
  explicit SmallBlocksPRN(int code) : DataPRN(code) {
    blockBytes_ = 997;
    threadBytes_ = 64;
    tableBlockRows_ = 37;  // pieces cross the table's blocks
  }
  // Blocks after the first parsed straight into the table's rows however
  // narrow the table.
  void ParseStraight() { straightColumns_ = 1; }
};

// doubleQuotes: false leaves out the fields in double quotes, so that the
// loader's blocks after the first go straight into the table's rows, and
// now and then makes a line wider than the lines before it.
std::string RandomDelimitedText(std::mt19937& rng, bool commas, bool doubleQuotes = true) {
  // Quoted fields over lines, with doubled quotes and separators inside,
  // cross the loader's blocks and pieces.
  const std::string quoted[] = {"1",   "-2.5",  "1.5D2", "\"a b\"", "'q r'", "NA",     "#N/A", ".",    "1990Q3",
                          "x y", "  ",    "\t",    ",",       "2000-01-03", "\"\"", "^c^", "abc", "\xC3\xA9",
                          "\"m\nl\"", "\"p,\r\n\"\"q\"\"\r\"", "\"" + std::string(1200, 'w') + "\n\""};
  const std::string unquoted[] = {"1", "-2.5", "1.5D2", "'q r'", "NA", "#N/A", ".", "1990Q3", "x y", "  ",
                                  "\t", ",", "2000-01-03", "^c^", "abc", "\xC3\xA9", "1e400", "nan", "7"};
  const std::string* pieces = doubleQuotes ? quoted : unquoted;
  std::string text;
  std::uniform_int_distribution<int> piece(0, doubleQuotes ? 20 : 18), ending(0, 9), length(0, 7);
  for (int line = 0; line < 400; ++line) {
    const int n = !doubleQuotes && line % 61 == 30 ? 8 + line / 61 : length(rng);
    for (int i = 0; i < n; ++i) {
      text += pieces[piece(rng)];
      text += commas ? "," : " ";
    }
    if (line % 97 == 5) text += std::string(300, 'z');
    const int e = ending(rng);
    text += e == 0 ? "\r\n" : e == 1 ? "\r" : "\n";
  }
  return text;
}

TEST_F(DelimitedTextTest, BulkLoadEqualsCellByCellReading) {
  std::mt19937 rng(20251212);
  for (int trial = 0; trial < 10; ++trial) {
    const bool commas = trial % 2 == 0;
    std::string text = RandomDelimitedText(rng, commas, trial < 6);
    if (trial == 2) text = "\xEF\xBB\xBF" + text;
    if (trial == 4 || trial == 7) text.pop_back();  // no line end at the end
    const int code = trial < 3 || trial == 6 ? kFormatCDF : trial == 8 ? kFormatTSD : kFormatPRN;
    SmallBlocksPRN bulk(code);
    if (trial >= 6) bulk.ParseStraight();
    DataPRN serial(code);
    ASSERT_NO_FATAL_FAILURE(LoadBoth(text, bulk, serial));
    ASSERT_GT(serial.rows, 390) << trial;
    ASSERT_EQ(bulk.rows, serial.rows) << trial;
    ASSERT_EQ(bulk.columns, serial.columns) << trial;
    for (int r = 0; r < serial.rows; ++r)
      for (int c = 0; c < serial.columns; ++c) {
        const CellView a = bulk.Cells().Get(r, c), b = serial.Cells().Get(r, c);
        ASSERT_EQ(a.kind, b.kind) << trial << " at " << r << "," << c;
        ASSERT_EQ(a.text, b.text) << trial << " at " << r << "," << c;
        if (!IsNA(b.value)) {
          ASSERT_EQ(a.value, b.value) << trial << " at " << r << "," << c;
        }
      }
  }
}

// A wide file read in many blocks, each split among threads, holds every
// cell where pandas puts it: numbers of many sizes, integers, a few empty
// cells (NA to pandas), and a short last line without a line end.
class WideBlocksPRN : public DataPRN {
 public:
  WideBlocksPRN() : DataPRN(kFormatCDF) {
    blockBytes_ = 256u << 10;
    threadBytes_ = 16u << 10;
  }
};

TEST_F(DelimitedTextTest, AWideFileReadInBlocksHoldsEveryCellAsPandasReadsIt) {
  if (!testsupport::PythonHas({"numpy", "pandas"})) GTEST_SKIP() << "no python3 with pandas";
  constexpr int kRows = 300, kColumns = 2000;
  const std::string text = testsupport::RunPython(
      "import sys\n"
      "import numpy as np\n"
      "rng = np.random.default_rng(2060)\n"
      "rows, cols = 300, 2000\n"
      "x = rng.normal(size=(rows, cols)) * 10.0 ** rng.integers(-4, 6, size=(rows, cols))\n"
      "lines = [','.join('V%d' % (j + 1) for j in range(cols))]\n"
      "for i in range(rows):\n"
      "    cells = ['%d' % round(v) if j % 7 == 3 else '%.6f' % v for j, v in enumerate(x[i])]\n"
      "    for j in rng.integers(0, cols, size=3): cells[j] = ''\n"
      "    lines.append(','.join(cells[:1500] if i == rows - 1 else cells))\n"
      "sys.stdout.write('\\n'.join(lines))\n");
  ASSERT_GT(text.size(), 4u << 20);
  ASSERT_NE(text.back(), '\n');
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import sys\n"
      "import pandas\n"
      "d = pandas.read_csv(sys.stdin, float_precision='round_trip')\n"
      "assert list(d.columns) == ['V%d' % (j + 1) for j in range(2000)]\n"
      "print(' '.join(repr(float(v)) for v in d.to_numpy(dtype=float).ravel()))\n",
      text));
  ASSERT_EQ(want.size(), static_cast<std::size_t>(kRows) * kColumns);
  WideBlocksPRN prn;
  prn.SetUnit(&FileUnit(text));
  ASSERT_EQ(prn.Open(), 1);
  prn.LoadCells();
  ASSERT_EQ(prn.rows, kRows + 1);
  ASSERT_EQ(prn.columns, kColumns);
  int empty = 0;
  for (int c = 0; c < kColumns; ++c) ASSERT_EQ(prn.Cells().Get(0, c).text, "V" + std::to_string(c + 1));
  for (int r = 1; r <= kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const CellView cell = prn.Cells().Get(r, c);
      const double x = want[static_cast<std::size_t>(r - 1) * kColumns + static_cast<std::size_t>(c)];
      const int base = cell.kind & 0xFF;
      const bool number = base == kReadInteger || base == kReadReal;
      if (std::isnan(x)) {
        ASSERT_FALSE(number) << r << "," << c;
        ++empty;
      } else {
        ASSERT_TRUE(number) << r << "," << c;
        ASSERT_EQ(cell.value, x) << r << "," << c;
      }
    }
  EXPECT_GT(empty, kColumns - 1500 + kRows);
}

// A field in double quotes runs over line ends (CR LF, CR or LF, kept as
// LF) and holds doubled quotes and separators, in the bulk loader over
// blocks and pieces as cell by cell; the rows after it stay where they
// are. A quote the file ends inside is error 2080, a field over lines that
// goes on after its closing quote 2081, each naming the line its field
// begins on; a UTF-16 file is error 2082.
TEST_F(DelimitedTextTest, QuotedFieldsRunOverLinesOrStopTheReadNamingTheLine) {
  for (const int code : {kFormatCDF, kFormatTSD, kFormatPRN}) {
    const char s = code == kFormatTSD ? '\t' : code == kFormatCDF ? ',' : ' ';
    std::string file = std::string("A") + s + "B" + s + "C\n";
    for (int i = 1; i <= 300; ++i) {
      file += std::to_string(i) + s;
      file += i % 7 == 3 ? "\"x\r\ny" + std::string(i, 'z') + "\"\"q\"" : std::string("w");
      file += s + std::to_string(-i) + "\n";
    }
    SmallBlocksPRN bulk(code);
    DataPRN serial(code);
    ASSERT_NO_FATAL_FAILURE(LoadBoth(file, bulk, serial));
    for (DataPRN* reader : {static_cast<DataPRN*>(&bulk), &serial}) {
      ASSERT_EQ(reader->rows, 301) << code;
      ASSERT_EQ(reader->columns, 3) << code;
      for (int i = 1; i <= 300; ++i) {
        const ReadCellTable& cells = reader->Cells();
        ASSERT_EQ(cells.Get(i, 0).value, i) << code << " row " << i;
        ASSERT_EQ(cells.Get(i, 2).value, -i) << code << " row " << i;
        // The quotes made apostrophes, cut to the 255 bytes a text keeps.
        if (i % 7 == 3) {
          ASSERT_EQ(cells.Get(i, 1).text, ("'x\ny" + std::string(i, 'z') + "\"\"q'").substr(0, 255)) << i;
        }
      }
    }
  }
  struct Bad {
    std::string text;
    int number;
    long line;
  };
  std::string longer = "A,B\n";
  for (int i = 0; i < 200; ++i) longer += "1,2\n";
  const Bad bad[] = {
      {"A,B\n1,\"a\n2,3\n4,5\n", 2080, 2},
      {"A,B\n1,2\n3,\"a\n\nb", 2080, 3},
      {longer + "1,\"a\nb\"c,2\n3,4\n", 2081, 202},
      {longer + "\"x\ny\",1\n" + longer + "1,\"open\n" + longer, 2080, 405},
      {"A,B\n1,\"a\nb\" ,2\n3,\"c\n\" x\n", 2081, 4},
  };
  // The number raised, and whether the message it printed names the line.
  const auto raises = [&](const std::function<void()>& call, int number, long line) {
    const std::size_t before = Printed().size();
    EXPECT_EQ(RaisedNumber(call), number);
    const std::string told = Printed().substr(before);
    EXPECT_NE(told.find(" line " + std::to_string(line) + " "), std::string::npos) << told;
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text.substr(b.text.size() > 40 ? b.text.size() - 40 : 0));
    SmallBlocksPRN bulk(kFormatCDF);
    bulk.SetUnit(&FileUnit(b.text));
    ASSERT_EQ(bulk.Open(), 1);
    raises([&] { bulk.LoadCells(); }, b.number, b.line);
    DataPRN serial(kFormatCDF);
    serial.SetUnit(unit_.get());
    ASSERT_EQ(serial.Open(), 1);
    raises([&] { serial.ETableRead::LoadCells(); }, b.number, b.line);
  }
  for (const char* mark : {"\xFF\xFE", "\xFE\xFF"}) {
    DataPRN reader(kFormatCDF);
    reader.SetUnit(&FileUnit(std::string(mark, 2) + std::string("A\0,\0B\0\n\0", 8)));
    const std::size_t before = Printed().size();
    EXPECT_EQ(RaisedNumber([&] { reader.Open(); }), 2082);
    EXPECT_NE(Printed().substr(before).find(mark[0] == '\xFF' ? "UTF-16LE text" : "UTF-16BE text"), std::string::npos);
  }
}

// In blank-separated text a field that opens with an apostrophe or a
// caret is quoted to the same character on its line. One whose quote
// takes in what follows a separator (its line ends first, or the field
// goes on after the closing quote, as ^A ^B) is told by warning 2070,
// once a read, naming the first such line, in the bulk loader over blocks
// and pieces as cell by cell; a closed one ('shut' 'a b'), or one that
// takes in only blanks, says nothing. Split at commas alone, only a
// double quote quotes: ^GSPC and 'open are characters, every value is read.
TEST_F(DelimitedTextTest, AnApostropheOrCaretThatQuotesSeparatorsIsTold) {
  for (const int code : {kFormatPRN, kFormatCDF}) {
    const bool commas = code == kFormatCDF;
    const char s = commas ? ',' : ' ';
    std::string file = std::string("A") + s + "B" + s + "C\n";
    for (int i = 1; i <= 300; ++i) {
      const std::string first = i == 250 ? "'open" : i == 280 ? "^GSPC" : i % 9 == 4 ? "'shut'" : i % 9 == 5 ? "'a b'" : "w";
      file += first + s + std::to_string(i) + s + std::to_string(-i) + (i == 280 ? " ^DJI\n" : "\n");
    }
    file += "'blank  \n";
    SmallBlocksPRN bulk(code);
    DataPRN serial(code);
    const std::size_t before = Printed().size();
    ASSERT_NO_FATAL_FAILURE(LoadBoth(file, bulk, serial));
    const std::string told = Printed().substr(before);
    const std::size_t first = told.find("## 2070"), last = told.rfind("## 2070");
    for (DataPRN* reader : {static_cast<DataPRN*>(&bulk), &serial}) {
      const ReadCellTable& cells = reader->Cells();
      EXPECT_EQ(cells.Get(249, 1).value, 249) << code;
      EXPECT_EQ(cells.Get(251, 2).value, -251) << code;
      // Blank-separated, the quote took these values into the first field.
      EXPECT_EQ(cells.Get(250, 1).value == 250, commas) << code;
      EXPECT_EQ(cells.Get(280, 1).value == 280, commas) << code;
    }
    if (commas) {
      EXPECT_EQ(first, std::string::npos) << told;
      continue;
    }
    ASSERT_NE(first, std::string::npos) << told;
    EXPECT_NE(first, last) << "once for each reader\n" << told;
    EXPECT_EQ(told.find("## 2070", first + 1), last) << "once a read\n" << told;
    for (const std::size_t at : {first, last})
      EXPECT_EQ(told.find("an apostrophe on line 251 ", at), at + 34) << told;
  }
  // A caret that takes in a separator and goes on after it is told too.
  DataPRN reader(kFormatPRN);
  reader.SetUnit(&FileUnit("D ^GSPC ^DJI X\n1 2 3 4\n"));
  ASSERT_EQ(reader.Open(), 1);
  const std::size_t before = Printed().size();
  reader.LoadCells();
  EXPECT_NE(Printed().find("## 2070 The field that opens with a caret on line 1 ", before), std::string::npos)
      << Printed().substr(before);
}

// A field runs to its separator however long it is: nothing spills into
// the next column. The cell table keeps 255 bytes of a text, cut before
// the character that would not fit; a number keeps every digit.
TEST_F(DelimitedTextTest, LongFieldsStayOneCell) {
  const std::string han = "\xE4\xB8\xAD";  // U+4E2D, three bytes
  const std::string heading = "A" + std::string(299, 'N');
  const std::string number(300, '1');
  std::string text = "\"1";
  for (int i = 0; i < 100; ++i) text += han;
  text += "\"";
  const std::string file = heading + ",B\n" + number + "," + text + ",7\n";
  for (const int code : {kFormatCDF, kFormatPRN}) {
    DataPRN bulk(code), serial(code);
    ASSERT_NO_FATAL_FAILURE(LoadBoth(file, bulk, serial));
    for (DataPRN* reader : {&bulk, &serial}) {
      const ReadCellTable& cells = reader->Cells();
      EXPECT_EQ(reader->columns, 3) << code;
      EXPECT_EQ(cells.Get(0, 0).text, heading.substr(0, 255)) << code;
      EXPECT_EQ(cells.Get(0, 1).text, "B") << code;
      EXPECT_EQ(cells.Get(1, 0).kind & 0xFF, kReadInteger) << code;
      EXPECT_EQ(cells.Get(1, 0).value, std::strtod(number.c_str(), nullptr)) << code;
      // The quotes are made apostrophes; 2 + 84 characters of 3 bytes fit.
      std::string kept = "'1";
      for (int i = 0; i < 84; ++i) kept += han;
      EXPECT_EQ(cells.Get(1, 1).text, kept) << code;
      EXPECT_EQ(cells.Get(1, 2).value, 7.0) << code;
    }
  }
}

// A NUL byte is refused with error 1819 naming the format read wherever
// it stands: past the sniff's sample, in a later block and thread, on the
// last line, and cell by cell.
TEST_F(DelimitedTextTest, ANulByteAnywhereRefusesTheFile) {
  struct Case {
    int line;
    int code;
    const char* format;
  };
  // Line 61 is past the 200 bytes the sniff looks at (which refuses a NUL
  // byte among them, as Open's 0).
  const Case cases[] = {{61, kFormatCDF, "CDF"},   {61, kFormatTSD, "TSD"},   {61, kFormatPRN, "PRN"},
                        {2000, kFormatCDF, "CDF"}, {4999, kFormatCDF, "CDF"}};
  for (const Case& c : cases) {
    const char separator = c.code == kFormatTSD ? '\t' : c.code == kFormatCDF ? ',' : ' ';
    std::string file = std::string("A") + separator + "B\n";
    for (int i = 1; i < 5000; ++i) {
      file += std::to_string(i) + separator;
      if (i == c.line) file += '\0';
      file += std::to_string(i + 1) + "\n";
    }
    SmallBlocksPRN bulk(c.code);
    bulk.SetUnit(&FileUnit(file));
    ASSERT_EQ(bulk.Open(), 1) << c.line;
    EXPECT_EQ(RaisedNumber([&] { bulk.LoadCells(); }), 1819) << c.line << " " << c.format;
    DataPRN serial(c.code);
    serial.SetUnit(unit_.get());
    ASSERT_EQ(serial.Open(), 1) << c.line;
    EXPECT_EQ(RaisedNumber([&] { serial.ETableRead::LoadCells(); }), 1819) << c.line << " " << c.format;
    EXPECT_NE(sink.All().find(std::string("1819 The file is not a ") + c.format + " file"), std::string::npos)
        << sink.All();
  }
}

// Numbers read where they stand in the bulk loader give the cells the
// field scan gives, and the values a C conversion of the text gives.
TEST_F(DelimitedTextTest, NumbersReadInPlaceEqualTheFieldScan) {
  struct Case {
    const char* what;
    const char* field;
    int kind;  // of the cell, 0 when not a number
  };
  // Numbers longer than a field once was are read to their last digit.
  const std::string longInteger(300, '9');
  const std::string longFraction = std::string(299, '1') + "." + std::string(300, '5') + "e-10";
  const std::string longZeros = "-0." + std::string(1000, '0') + "25e1020";
  const Case cases[] = {
      {"integer", "12", kReadInteger},          {"negative integer", "-7", kReadInteger},
      {"leading zeros", "007", kReadInteger},   {"long integer", "12345678901234567890123", kReadInteger},
      {"minus zero", "-0", kReadInteger},       {"real", "1.5", kReadReal},
      {"negative real", "-0.25", kReadReal},    {"point last", "5.", kReadReal},
      {"point first", ".5", kReadReal},         {"minus point", "-.5", kReadReal},
      {"exponent", "1e5", kReadReal},           {"signed exponent", "2.5E-3", kReadReal},
      {"plus exponent", "-1e+2", kReadReal},    {"D exponent", "1.5D2", kReadReal},
      {"plus sign", "+4", kReadInteger},        {"halfway", "0.1000000000000000055511151231257827", kReadReal},
      {"subnormal", "4.9e-324", kReadReal},     {"overflow", "1e400", 0},
      {"underflow", "1e-400", kReadReal},       {"blanks around", " 3 ", kReadInteger},
      {"NA", "NA", 0},                          {"#N/A", "#N/A", 0},
      {"dot", ".", 0},                          {"quoted number", "\"2.5\"", 0},
      {"text", "abc", 0},                       {"exponent cut", "1e", 0},
      {"two numbers", "1-2", 0},                {"period date", "1990Q3", 0},
      {"day date", "2000-01-03", 0},            {"empty", "", 0},
      {"long number", "0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                      "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001",
       kReadReal},
      {"300 digits", longInteger.c_str(), kReadInteger},
      {"600 digits and an exponent", longFraction.c_str(), kReadReal},
      {"a thousand zeros after the point", longZeros.c_str(), kReadReal},
  };
  const char* ends[] = {"\n", "\r\n", "\r"};
  for (int variant = 0; variant < 3; ++variant) {
    // Each case in a row of its own between two numbers, and once as the
    // last field of a file without a final line end.
    std::string text = "a,b,c";
    for (const Case& c : cases) text += std::string(ends[variant]) + "1," + c.field + ",2";
    for (const Case& c : cases) text += std::string(ends[variant]) + c.field;
    text += std::string(ends[variant]) + "9,8,-1.25e1";
    SmallBlocksPRN bulk(kFormatCDF);
    DataPRN serial(kFormatCDF);
    ASSERT_NO_FATAL_FAILURE(LoadBoth(text, bulk, serial));
    const int rows = 2 + 2 * static_cast<int>(std::size(cases));
    ASSERT_EQ(serial.rows, rows);
    ASSERT_EQ(bulk.rows, serial.rows);
    ASSERT_EQ(bulk.columns, serial.columns);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < serial.columns; ++c) {
        const CellView a = bulk.Cells().Get(r, c), b = serial.Cells().Get(r, c);
        ASSERT_EQ(a.kind, b.kind) << variant << " at " << r << "," << c;
        ASSERT_EQ(a.text, b.text) << variant << " at " << r << "," << c;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(a.value), std::bit_cast<std::uint64_t>(b.value))
            << variant << " at " << r << "," << c;
      }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      for (const CellView cell : {bulk.Cells().Get(static_cast<int>(i) + 1, 1),
                                  bulk.Cells().Get(static_cast<int>(std::size(cases) + i) + 1, 0)}) {
        if (!c.kind) {
          EXPECT_NE(cell.kind & 0xFF, kReadReal) << c.what;
          EXPECT_NE(cell.kind & 0xFF, kReadInteger) << c.what;
          continue;
        }
        EXPECT_EQ(cell.kind & 0xFF, c.kind) << c.what;
        std::string number = c.field;
        for (char& ch : number) ch = ch == 'D' ? 'E' : ch;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(cell.value), std::bit_cast<std::uint64_t>(std::strtod(number.c_str(), nullptr)))
            << c.what;
      }
    }
  }
}

// ---- the table drive over files

TEST_F(DelimitedTextTest, QuarterlyColumnsWithADateColumnReadExactly) {
  DataPRN reader(kFormatCDF);
  reader.SetUnit(&FileUnit("date,gdp,cpi\n1990Q1,100.25,1.5\n1990Q2,101.5,1.75\n1990Q3,102.75,NA\n1990Q4,104,2\n"));
  RecordingTarget target(PeriodsPerYear(4, 1990, 1));
  reader.ReadSeries(target);
  EXPECT_TRUE(reader.hasDateColumn);
  EXPECT_EQ(reader.fileDates.scheme, kSchemePeriodsPerYear);
  EXPECT_EQ(reader.fileDates.periods, 4);
  ASSERT_EQ(target.names, (std::vector<std::string>{"gdp", "cpi"}));
  EXPECT_EQ(target.stored[0], (std::map<int, double>{{1, 100.25}, {2, 101.5}, {3, 102.75}, {4, 104}}));
  EXPECT_EQ(target.stored[1].at(2), 1.75);
  EXPECT_TRUE(IsNA(target.stored[1].at(3)));
  EXPECT_NE(Printed().find("Spreadsheet file contains dates."), std::string::npos);
}

TEST_F(DelimitedTextTest, AHeaderWithoutADateHeadingIsAlignedOverTheSeries) {
  DataPRN reader(kFormatCDF);
  reader.SetUnit(&FileUnit("gdp,cpi\n1990Q1,1,2\n1990Q2,3,4\n"));
  RecordingTarget target(PeriodsPerYear(4, 1990, 1));
  reader.ReadSeries(target);
  ASSERT_EQ(target.names, (std::vector<std::string>{"gdp", "cpi"}));
  EXPECT_EQ(target.stored[0], (std::map<int, double>{{1, 1}, {2, 3}}));
  EXPECT_EQ(target.stored[1], (std::map<int, double>{{1, 2}, {2, 4}}));
  // A full row of labels stays as it is, whatever heads the date column.
  DataPRN full(kFormatCDF);
  full.SetUnit(&FileUnit("when,gdp,cpi\n1990Q1,1,2\n"));
  RecordingTarget fullTarget(PeriodsPerYear(4, 1990, 1));
  full.ReadSeries(fullTarget);
  EXPECT_EQ(fullTarget.names, (std::vector<std::string>{"gdp", "cpi"}));
}

TEST_F(DelimitedTextTest, DescendingDatesAreReadInDateOrder) {
  DataPRN reader(kFormatCDF);
  reader.SetUnit(&FileUnit("date,x\n1991Q2,5\n1991Q1,4\n1990Q4,3\n1990Q3,2\n1990Q2,1\n"));
  RecordingTarget target(PeriodsPerYear(4, 1990, 2));
  reader.ReadSeries(target);
  EXPECT_EQ(reader.fileDates.startYear, 1990);
  EXPECT_EQ(reader.fileDates.startPeriod, 2);
  ASSERT_EQ(target.stored.size(), 1u);
  EXPECT_EQ(target.stored[0], (std::map<int, double>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
}

TEST_F(DelimitedTextTest, ANonDateInTheDateColumnIsError1813) {
  DataPRN reader(kFormatCDF);
  reader.SetUnit(&FileUnit("date,x\n1990Q1,1\n1990Q2,2\n,3\n"));
  RecordingTarget target(PeriodsPerYear(4, 1990, 1));
  EXPECT_EQ(RaisedNumber([&] { reader.ReadSeries(target); }), 1813);
  EXPECT_NE(Printed().find("Empty Cell"), std::string::npos);
  EXPECT_NE(Printed().find("row 4"), std::string::npos);
}

// Labels where numbers belong read as NA and are told in one warning: the
// first cell and how many more; a single one keeps its own message.
TEST_F(DelimitedTextTest, LabelsWhereNumbersBelongAreToldInOneWarning) {
  struct Case {
    int bad;
    const char* told;
  };
  for (const Case c : {Case{60, "Cell word1 in row 2 of series x at 1 is not a number, nor are 59 other cells"},
                       Case{2, "Cell word1 in row 2 of series x at 1 is not a number, nor are 1 other cell:"},
                       Case{1, "Cell word1 in row 2 of series x at 1 is not a number: NA is used"}}) {
    std::string file = "x\n";
    for (int i = 1; i <= c.bad; ++i) file += "word" + std::to_string(i) + "\n";
    DataPRN reader(kFormatCDF);
    reader.SetUnit(&FileUnit(file));
    RecordingTarget target(CalendarScheme{});
    const std::size_t before = Printed().size();
    reader.ReadSeries(target);
    const std::string printed = Printed().substr(before);
    EXPECT_EQ(reader.errorCount, c.bad);
    EXPECT_NE(printed.find(c.told), std::string::npos) << printed;
    std::size_t warnings = 0;
    for (const char* number : {"1809", "3170"})
      for (std::size_t at = printed.find(number); at != std::string::npos; at = printed.find(number, at + 1)) ++warnings;
    EXPECT_EQ(warnings, 1u) << printed;
    ASSERT_EQ(target.stored.size(), 1u);
    EXPECT_TRUE(IsNA(target.stored[0].at(c.bad)));
  }
}

// ---- the layout scan over scripted cells

ScriptedTableReader DateColumn(const std::vector<std::string>& dates) {
  std::vector<ScriptedCell> cells;
  for (std::size_t i = 0; i < dates.size(); ++i) {
    cells.push_back({static_cast<int>(i), 0, kReadYearMonthDayDate | kReadFromText, 0, dates[i]});
    cells.push_back({static_cast<int>(i), 1, kReadReal, static_cast<double>(i + 1), ""});
  }
  return ScriptedTableReader(cells);
}

std::string Ymd(std::int32_t day) {
  const YearMonthDay d = DayNumberToDate(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
  return text;
}

TEST_F(DelimitedTextTest, TheDateSpacingChoosesTheCalendar) {
  const std::int32_t monday = DateToDayNumber(2000, 1, 3);
  const auto scheme = [&](int step, int count, bool weekdaysOnly) {
    std::vector<std::string> dates;
    for (std::int32_t d = monday; static_cast<int>(dates.size()) < count; d += step)
      if (!weekdaysOnly || WeekdayOfDayNumber(d) <= 5) dates.push_back(Ymd(d));
    ScriptedTableReader reader = DateColumn(dates);
    reader.LoadCells();
    reader.ScanLayout();
    return std::make_pair(reader.fileDates.scheme, reader.fileDates.periods);
  };
  const auto of = [&](const std::vector<std::string>& dates) {
    ScriptedTableReader reader = DateColumn(dates);
    reader.LoadCells();
    reader.ScanLayout();
    return std::make_pair(reader.fileDates.scheme, reader.fileDates.periods);
  };
  EXPECT_EQ(scheme(1, 65, true), std::make_pair(kSchemeDaysPerWeek, 5));
  EXPECT_EQ(scheme(1, 30, false), std::make_pair(kSchemeEveryNDays, 1));
  EXPECT_EQ(scheme(7, 20, false), std::make_pair(kSchemeEveryNDays, 7));
  EXPECT_EQ(scheme(14, 20, false), std::make_pair(kSchemeEveryNDays, 14));
  EXPECT_EQ(of({"2000-01-01", "2000-04-01", "2000-07-01", "2000-10-01", "2001-01-01", "2001-04-01"}),
            std::make_pair(kSchemePeriodsPerYear, 4));
  // Steps of exactly 91 days put 1 October and 31 December 2001 in one
  // quarter: not quarterly, which would merge them.
  EXPECT_EQ(scheme(91, 12, false), std::make_pair(kSchemePeriodsPerYear, 12));
  // Dates with gaps are read at the frequency their rows have, not at a
  // coarser one the average spacing would give: each date in an entry of
  // its own, no two closer than three quarters of one.
  EXPECT_EQ(of({"2010-07-01", "2011-07-01", "2012-07-01", "2014-07-01"}), std::make_pair(kSchemePeriodsPerYear, 1));
  EXPECT_EQ(of({"2020-01-06", "2020-01-13", "2020-02-10", "2020-02-17"}), std::make_pair(kSchemeEveryNDays, 7));
  EXPECT_EQ(of({"2020-01-06", "2020-01-13", "2020-03-09"}), std::make_pair(kSchemeEveryNDays, 7));
  EXPECT_EQ(of({"2020-01-15", "2020-02-15", "2020-05-15", "2020-06-15"}), std::make_pair(kSchemePeriodsPerYear, 12));
  EXPECT_EQ(of({"2020-01-31", "2020-02-28", "2020-03-31", "2020-06-30"}), std::make_pair(kSchemePeriodsPerYear, 12));
  EXPECT_EQ(of({"1900-01-01", "2024-01-01", "2024-01-02"}), std::make_pair(kSchemeDaysPerWeek, 5));
  EXPECT_EQ(of({"2024-01-05", "2024-01-06", "2024-03-01"}), std::make_pair(kSchemeEveryNDays, 1));
  // Steps of 365 days put two dates in 2008 (1 January, 31 December):
  // not annual, which would sum them into one year.
  EXPECT_EQ(scheme(365, 12, false), std::make_pair(kSchemePeriodsPerYear, 2));
}

TEST_F(DelimitedTextTest, TwoRunsOfAnnualDatesArePanelData) {
  std::vector<std::string> dates;
  for (int run = 0; run < 2; ++run)
    for (int y = 1990; y < 2000; ++y) dates.push_back(std::to_string(y) + "-01-01");
  ScriptedTableReader reader = DateColumn(dates);
  reader.LoadCells();
  reader.ScanLayout();
  EXPECT_EQ(reader.fileDates.panelKind, kPanelIndividuals);
  EXPECT_EQ(reader.fileDates.panelSize, 10);
  EXPECT_EQ(reader.fileDates.periods, 1);
  EXPECT_EQ(reader.emptyEntries, 0);
}

// ---- writers

class LinesSink : public OutputSink {
 public:
  bool PutLine(std::string_view text) override {
    if (fail) return false;
    written += text;
    return true;
  }
  std::string written;
  bool fail = false;
};

std::string Copied(int code, CopyOptions options, const std::string& numberFormat = "%lf") {
  std::unique_ptr<EBaseCopy> writer(MakeDataWriter(code));
  LinesSink sink;
  writer->unit = &sink;
  writer->numberFormat = numberFormat;
  VectorSource source({{"X               ", PeriodsPerYear(12, 1990, 1), {1, 2}},
                       {"Y", PeriodsPerYear(12, 1990, 1), {2, NAValue}}});
  source.options = options;
  writer->Copy(source);
  return sink.written;
}

TEST_F(DelimitedTextTest, WritersSeparateQuoteAndWriteNAs) {
  CopyOptions dated;
  dated.withDates = 1;
  EXPECT_EQ(Copied(kFormatCDF, dated), "\"\",\"X\",\"Y\"\n\"1990:01\",1.000000,2.000000\n\"1990:02\",2.000000,NA\n");
  EXPECT_EQ(Copied(kFormatTSD, dated), "\tX\tY\n1990:01\t1.000000\t2.000000\n1990:02\t2.000000\tNA\n");
  EXPECT_EQ(Copied(kFormatPRN, CopyOptions()),
            "\"X\" \"Y\" \n1.000000 2.000000 \n2.000000      NA      \n");
  EXPECT_EQ(Copied(kFormatCDF, CopyOptions(), "%.2lf"), "\"X\",\"Y\"\n1.00,2.00\n2.00,NA\n");
  EXPECT_EQ(Copied(kFormatTSD, CopyOptions(), "%.2lf"), "X\tY\n1.000000\t2.000000\n2.000000\tNA\n")
      << "tab-separated reals are always %lf";
  EXPECT_EQ(Copied(kFormatCDF, CopyOptions(), "%s"), "\"X\",\"Y\"\n1.000000,2.000000\n2.000000,NA\n")
      << "a format that is not a real conversion falls back to %lf";
}

TEST_F(DelimitedTextTest, AFailedWriteIsError1506) {
  std::unique_ptr<EBaseCopy> writer(MakeDataWriter(kFormatCDF));
  LinesSink sink;
  sink.fail = true;
  writer->unit = &sink;
  VectorSource source({{"X", PeriodsPerYear(1, 1990, 1), {1}}});
  EXPECT_EQ(RaisedNumber([&] { writer->Copy(source); }), 1506);
}

TEST_F(DelimitedTextTest, TheFactoriesMakeTheTextReadersAndWriters) {
  for (int code : {kFormatDelimitedAlias, kFormatPRN, kFormatCDF, kFormatTSD}) {
    std::unique_ptr<EBaseRead> reader(MakeDataReader(code));
    ASSERT_NE(dynamic_cast<DataPRN*>(reader.get()), nullptr) << code;
    EXPECT_STREQ(reader->FormatDescription(), "Labeled, Delimited Text");
    EXPECT_EQ(reader->CanReadByPosition(), 1);
  }
  EXPECT_NE(dynamic_cast<CopyPRN*>(std::unique_ptr<EBaseCopy>(MakeDataWriter(kFormatPRN)).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopyCSV*>(std::unique_ptr<EBaseCopy>(MakeDataWriter(kFormatCDF)).get()), nullptr);
  EXPECT_NE(dynamic_cast<CopyTDF*>(std::unique_ptr<EBaseCopy>(MakeDataWriter(kFormatTSD)).get()), nullptr);
}

}  // namespace

namespace {

using namespace dataio_test;

class NamingTarget : public RecordingTarget {
 public:
  NamingTarget() : RecordingTarget(CalendarScheme{}) {}
  int SetColumnName(const char* name, int column) override {
    columns.push_back(std::to_string(column) + "=" + (name ? name : "null"));
    return column == stopAt ? 2 : 1;
  }
  std::vector<std::string> columns;
  int stopAt = -1;
};

TEST_F(DelimitedTextTest, ReadTableHandsOverTheColumnNamesAndTheExtent) {
  DataPRN reader(kFormatCDF);
  reader.SetUnit(&FileUnit("date,gdp,7,\"cpi\"\n1990Q1,1,2,3\n1990Q2,4,5,6\n"));
  NamingTarget target;
  EXPECT_EQ(reader.ReadTable(target), 0);
  EXPECT_EQ(target.columns, (std::vector<std::string>{"1=gdp", "2=null", "3='cpi'"}));
  EXPECT_EQ(reader.observations, 2);
  NamingTarget stopping;
  stopping.stopAt = 2;
  DataPRN again(kFormatCDF);
  again.SetUnit(unit_.get());
  EXPECT_EQ(again.ReadTable(stopping), 0);
  EXPECT_EQ(stopping.columns.size(), 2u) << "the target's 2 ends the names";
}

// A table read shows texts: those longer than a cell keeps are told once,
// with their number and the first one's place, in the bulk loader and cell
// by cell.
TEST_F(DelimitedTextTest, ReadTableTellsTheTextsItCut) {
  const std::string file = "a,b\n1,\"" + std::string(300, 'x') + "\"\n" + std::string(256, 'y') + ",2\nz,3\n";
  const std::string told =
      "## 3252 Texts of the file longer than 255 bytes are cut to them, never inside a character: 2 of them, the first at "
      "row 2, column 2";
  DataPRN bulk(kFormatCDF);
  bulk.SetUnit(&FileUnit(file));
  NamingTarget target;
  EXPECT_EQ(bulk.ReadTable(target), 0);
  EXPECT_NE(sink.All().find(told), std::string::npos) << sink.All();
  sink.lines.clear();
  struct CellByCell : DataPRN {
    CellByCell() : DataPRN(kFormatCDF) {}
    void LoadCells() override { ETableRead::LoadCells(); }
  } serial;
  serial.SetUnit(unit_.get());
  NamingTarget again;
  EXPECT_EQ(serial.ReadTable(again), 0);
  EXPECT_NE(sink.All().find(told), std::string::npos) << sink.All();
  EXPECT_EQ(sink.All().find("3252", sink.All().find("3252") + 1), std::string::npos) << "told once";
}

TEST_F(DelimitedTextTest, StatementTextEndsAtASemicolonLine) {
  UNIT& unit = FileUnit("SELECT a,\r\n  b FROM t\n; rest\nnext\n");
  EXPECT_EQ(ReadStatementText(&unit), "SELECT a,\n  b FROM t\n");
  struct Source : TextDataUnitSource, ETempObject {
    explicit Source(UNIT* u) : TextDataUnitSource(u) {}
  } source(&unit);
  source.Reset();
  char bytes[7] = {};
  ASSERT_EQ(source.ReadBlock(bytes, 6), 1);
  EXPECT_STREQ(bytes, "SELECT");
  EXPECT_EQ(source.Seek(-5, 2), 0);
  EXPECT_EQ(source.ReadItems(bytes, 5, 1), 1);
  EXPECT_EQ(std::string(bytes, 5), "next\n");
  EXPECT_EQ(source.ReadBlock(bytes, 1), 0) << "nothing left";
}

}  // namespace

namespace {

using namespace dataio_test;

class DateFormTarget : public RecordingTarget {
 public:
  DateFormTarget() : RecordingTarget(PeriodsPerYear(12, 1990, 1)) {}
  int ParseDateForm() override {
    reader->ParseDateOrder();
    return 1;
  }
};

TEST_F(DelimitedTextTest, ADateOrderReadsMonthDayYearDates) {
  DataPRN reader(kFormatCDF);
  reader.SetUnit(&FileUnit("date,x\n01/15/1990,1\n02/15/1990,2\n03/15/1990,3\n"));
  reader.SetDateOrderText("mdy");
  DateFormTarget target;
  reader.ReadSeries(target);
  EXPECT_EQ(reader.fileDates.scheme, kSchemePeriodsPerYear);
  EXPECT_EQ(reader.fileDates.periods, 12);
  EXPECT_EQ(reader.fileDates.startYear, 1990);
  ASSERT_EQ(target.stored.size(), 1u);
  EXPECT_EQ(target.stored[0], (std::map<int, double>{{1, 1}, {2, 2}, {3, 3}}));
  reader.SetDateOrderText("");
}

}  // namespace

namespace {

using namespace dataio_test;

// A series reader whose header promises more values than it has.
class ShortSeriesReader : public ScriptedSeriesReader {
 public:
  using ScriptedSeriesReader::ScriptedSeriesReader;
  int ReadHeader(SeriesHeader& header) override {
    ScriptedSeriesReader::ReadHeader(header);
    observations += 2;
    return 1;
  }
};

TEST_F(DelimitedTextTest, ASeriesThatEndsEarlyWarns1818AndRaises1810AtTheEndOfItsUnit) {
  ShortSeriesReader reader({{"A", PeriodsPerYear(1, 1990, 1), {1, 2}}, {"B", PeriodsPerYear(1, 1990, 1), {3}}});
  RecordingTarget target(PeriodsPerYear(1, 1990, 1));
  reader.ReadSeries(target);
  EXPECT_NE(Printed().find("1818"), std::string::npos);
  EXPECT_NE(Printed().find("(A)"), std::string::npos) << Printed();
  EXPECT_EQ(target.stored.size(), 2u) << "reading goes on with the next series";
  ShortSeriesReader ended({{"A", PeriodsPerYear(1, 1990, 1), {1}}});
  UNIT& unit = FileUnit("");
  unit.endOfFile = 1;
  ended.SetUnit(&unit);
  RecordingTarget second(PeriodsPerYear(1, 1990, 1));
  EXPECT_EQ(RaisedNumber([&] { ended.ReadSeries(second); }), 1810);
}

}  // namespace

TEST_F(DelimitedTextTest, DatesWhoseLastEntryFallsBeforeTheStartAreNoPanel) {
  ScriptedTableReader reader = DateColumn({"2001:01", "x", "2001:03", "2000:94"});
  reader.LoadCells();
  reader.ScanLayout();
  EXPECT_EQ(reader.fileDates.panelKind, kPanelNone) << reader.fileDates.panelSize;
}

// Heading fields that are missing (a row longer than the heading row) or
// there but empty (X, or A,,B), against pandas reading the same text with
// a longer row's extra fields left out (index_col=False, on_bad_lines): each
// named column holds pandas' values; the longer rows are told once (3461,
// the first row and how many more), an empty heading is not.
TEST_F(DelimitedTextTest, MissingAndEmptyHeadingFieldsAreToldApartAsPandasReadsThem) {
  if (!testsupport::PythonHas({"pandas"})) GTEST_SKIP() << "no python3 with pandas";
  struct Case {
    const char* text;
    const char* told;  // 3461's text, or empty when it is not said
  };
  const Case cases[] = {
      {"A,B\n1,10,5,7\n2,20,6,8\n3,30\n4,40,,\n",
       "3461 Row 2 holds 4 fields, more than the 2 of the heading row (as does 1 other row)"},
      {"X,\n1,10\n2,20\n", ""},
      {"A,,B\n1,10,5\n2,20,6\n", ""},
      {"C,D,\n1,2,\n3,4,\n", ""},
      {"P,Q\n1.5,2.5\n3.5,4.5,9\n", "3461 Row 3 holds 3 fields, more than the 2 of the heading row:"},
  };
  for (const Case& c : cases) {
    // "name value value ..." a line per column that has a heading.
    const std::string pandas = testsupport::RunPython(
        "import io, sys, warnings\n"
        "import pandas\n"
        "warnings.simplefilter('ignore')\n"
        "text = sys.stdin.read()\n"
        "width = text.split('\\n')[0].count(',') + 1\n"
        "d = pandas.read_csv(io.StringIO(text), index_col=False, engine='python',\n"
        "                    on_bad_lines=lambda fields: fields[:width])\n"
        "for h in d.columns:\n"
        "    if not h.startswith('Unnamed:'):\n"
        "        print(h, ' '.join(repr(float(v)) for v in d[h]))\n"
        "print('unnamed', ' '.join(str(i + 1) for i, h in enumerate(d.columns) if h.startswith('Unnamed:') and d[h].notna().any()))\n",
        c.text);
    DataPRN reader(kFormatCDF);
    reader.SetUnit(&FileUnit(c.text));
    RecordingTarget target(CalendarScheme{});
    const std::size_t before = Printed().size();
    reader.ReadSeries(target);
    const std::string printed = Printed().substr(before);
    std::istringstream lines(pandas);
    std::string line;
    std::size_t named = 0;
    while (std::getline(lines, line)) {
      std::istringstream fields(line);
      std::string name;
      fields >> name;
      if (name == "unnamed") {
        // A column whose heading field is empty is still offered, where it
        // holds values, under the name made for it: X and its column's
        // number.
        for (int column = 0; fields >> column; ++named)
          EXPECT_NE(std::find(target.names.begin(), target.names.end(), "X" + std::to_string(column)), target.names.end())
              << c.text << column;
        continue;
      }
      const std::vector<double> want = testsupport::ParseNumbers(line.substr(name.size()));
      const auto at = std::find(target.names.begin(), target.names.end(), name);
      ASSERT_NE(at, target.names.end()) << c.text << name;
      const std::map<int, double>& got = target.stored[static_cast<std::size_t>(at - target.names.begin())];
      ASSERT_EQ(got.size(), want.size()) << c.text << name;
      for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got.at(static_cast<int>(i) + 1), want[i]) << c.text << name;
      ++named;
    }
    EXPECT_GT(named, 0u) << c.text;
    // No series beyond pandas' columns.
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(target.names.begin(), target.names.end(),
                                                     [](const std::string& n) { return !n.empty(); })),
              named)
        << c.text;
    std::size_t told = 0;
    for (std::size_t at = printed.find("3461"); at != std::string::npos; at = printed.find("3461", at + 1)) ++told;
    if (*c.told) {
      EXPECT_EQ(told, 1u) << printed;
      EXPECT_NE(printed.find(c.told), std::string::npos) << printed;
    } else {
      EXPECT_EQ(told, 0u) << printed;
    }
  }
}
