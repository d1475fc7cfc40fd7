// Workbooks written by independent programs (python3-xlwt, LibreOffice,
// and BIFF2-5 files built with Python's struct) read cell by cell as
// python3-xlrd reads them: numbers exactly, texts, dates, booleans and
// errors. The fixtures and the script that made them are in
// tests/programs/excel.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "dataio/formats/biff_read.h"
#include "tests/dataio/dataio_doubles.h"
#include "tests/support/oracle.h"

namespace {

// Cells as xlrd sees them, for each "file sheet" line of the input: the
// line "= file sheet", then "row col N value", "T hex-of-UTF-8", "D
// yyyy:mm:dd" or "E".
constexpr const char* kDump = R"PY(
import sys, xlrd
for line in sys.stdin.read().splitlines():
    path, sheet = line.split("\t")
    print("=", path.rsplit("/", 1)[-1], sheet.replace(" ", "_"), "-")
    book = xlrd.open_workbook(path, encoding_override="cp1252")
    s = book.sheet_by_name(sheet)
    for r in range(s.nrows):
        for c in range(s.ncols):
            cell = s.cell(r, c)
            t = cell.ctype
            if t == xlrd.XL_CELL_TEXT:
                print(r, c, "T", cell.value.encode("utf-8").hex() or "-")
            elif t == xlrd.XL_CELL_NUMBER or t == xlrd.XL_CELL_BOOLEAN:
                print(r, c, "N", repr(float(cell.value)))
            elif t == xlrd.XL_CELL_DATE:
                y, m, d = xlrd.xldate_as_tuple(cell.value, book.datemode)[:3]
                print(r, c, "D", "%04d:%02d:%02d" % (y, m, d))
            elif t == xlrd.XL_CELL_ERROR:
                print(r, c, "E", "-")
)PY";

using CellMap = std::map<std::pair<int, int>, std::pair<std::string, std::string>>;

std::string Hex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) out += digits[c >> 4], out += digits[c & 15];
  return out.empty() ? "-" : out;
}

struct Case {
  const char* file;
  const char* sheet;        // SHEET=, or null for the first visible sheet
  const char* oracleFile;   // what xlrd reads for the same cells
  const char* oracleSheet;
};

const Case kCases[] = {
    {"xlwt_quarterly.xls", nullptr, "xlwt_quarterly.xls", "Prices"},
    {"xlwt_quarterly.xls", "Rates", "xlwt_quarterly.xls", "Rates"},
    {"lo_sst_formulas.xls", nullptr, "lo_sst_formulas.xls", "Names"},
    {"biff2.xls", nullptr, "biff2.xls", "Sheet 1"},
    {"biff3.xls", nullptr, "biff3.xls", "Sheet 1"},
    {"biff4.xls", nullptr, "biff4.xls", "Sheet 1"},
    // The worksheet after a chart in a BIFF4 workbook holds biff4.xls's cells.
    {"biff4w.xls", nullptr, "biff4.xls", "Sheet 1"},
    {"biff5_book.xls", nullptr, "biff5_book.xls", "First"},
    {"biff5_book.xls", "Second", "biff5_book.xls", "Second"},
};

std::string Folder() { return testsupport::SourceDir() + "/tests/programs/excel/"; }

// xlrd runs once for all cases: its start costs more than its reading.
const CellMap& XlrdCells(const Case& c) {
  static std::map<std::string, CellMap> all;
  if (all.empty()) {
    std::string input;
    for (const Case& k : kCases) input += Folder() + k.oracleFile + "\t" + k.oracleSheet + "\n";
    std::istringstream lines(testsupport::RunPython(kDump, input));
    CellMap* current = nullptr;
    std::string first, second, kind, payload;
    while (lines >> first >> second >> kind >> payload) {
      if (first == "=") {
        current = &all[second + " " + kind];
        continue;
      }
      if (current) (*current)[{std::stoi(first), std::stoi(second)}] = {kind, payload};
    }
  }
  std::string sheet = c.oracleSheet;
  for (char& ch : sheet)
    if (ch == ' ') ch = '_';
  return all[std::string(c.oracleFile) + " " + sheet];
}

class BiffOracle : public dataio_test::DataioTest {
 protected:
  void Compare(const Case& c);
};

void BiffOracle::Compare(const Case& c) {
  const std::string folder = Folder();
  const CellMap& want = XlrdCells(c);
  ASSERT_FALSE(want.empty());

  UNIT unit("XLSTEST");
  ASSERT_EQ(unit.OpenPath(folder + c.file, unitmode::kBinary), 1);
  DataBIFF reader;
  reader.SetUnit(&unit);
  if (c.sheet) reader.SetSheetName(c.sheet);
  ASSERT_EQ(reader.Open(), 1);
  reader.LoadCells();
  const ReadCellTable& cells = reader.Cells();
  int compared = 0;
  for (int row = 0; row < cells.Rows(); ++row)
    for (int column = 0; column < cells.Columns(); ++column) {
      const CellView cell = cells.Get(row, column);
      const int base = cell.kind & 0xFF;
      const auto it = want.find({row, column});
      const std::string where = std::string(c.file) + " " + std::to_string(row) + "," + std::to_string(column);
      if (cell.kind == 0 || base == kReadEmpty) {
        // xlrd gives an empty text for a formula's empty result.
        if (it != want.end()) {
          EXPECT_EQ(it->second, (std::pair<std::string, std::string>{"T", "-"})) << where;
        }
        continue;
      }
      ASSERT_NE(it, want.end()) << where;
      ++compared;
      std::string text(cell.text);
      if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') text = text.substr(1, text.size() - 2);
      if (base == kReadReal || base == kReadInteger) {
        if (std::isnan(cell.value)) {
          EXPECT_EQ(it->second.first, "E") << where;
        } else {
          EXPECT_EQ(it->second.first, "N") << where;
          EXPECT_EQ(cell.value, std::stod(it->second.second)) << where;
        }
      } else if (base == kReadYearMonthDayDate) {
        EXPECT_EQ(it->second, (std::pair<std::string, std::string>{"D", text})) << where;
      } else {
        EXPECT_EQ(base, kReadLabel) << where;
        EXPECT_EQ(it->second, (std::pair<std::string, std::string>{"T", Hex(text)})) << where << " " << text;
      }
    }
  // Every cell xlrd sees is among them.
  for (const auto& [at, cellWant] : want)
    if (cellWant.second != "-" || cellWant.first != "T") {
      EXPECT_TRUE(at.first < cells.Rows() && at.second < cells.Columns()) << c.file << " " << at.first << "," << at.second;
    }
  EXPECT_GT(compared, 0);
}

// One test for all: xlrd starts once.
TEST_F(BiffOracle, EveryFixtureReadsAsXlrdReadsIt) {
  if (!testsupport::PythonHas({"xlrd"})) GTEST_SKIP() << "no python3-xlrd";
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " " + (c.sheet ? c.sheet : "(first sheet)"));
    Compare(c);
  }
}

}  // namespace
