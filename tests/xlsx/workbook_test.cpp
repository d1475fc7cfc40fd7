// The workbook package: parts, their order, relationships and styles, read
// back by Python's zipfile and openpyxl.
#include "xlsx/workbook.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/io/durable_file.h"
#include "core/io/replacement_file.h"
#include "tests/support/killed_child.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/xlsx/lowered_zip64_limit.h"
#include "xlsx/styles.h"

namespace {

using testsupport::RunPython;
using testsupport::TempDir;

// Sets TMPDIR for the life of the object, so that the workbook's folder
// lands where the test can look.
class ScopedTmpDir {
 public:
  explicit ScopedTmpDir(const std::string& path) {
    if (const char* old = std::getenv("TMPDIR")) old_ = old, had_ = true;
    setenv("TMPDIR", path.c_str(), 1);
  }
  ~ScopedTmpDir() {
    if (had_) setenv("TMPDIR", old_.c_str(), 1);
    else unsetenv("TMPDIR");
  }

 private:
  std::string old_;
  bool had_ = false;
};

bool FolderEmpty(const std::string& path) { return std::filesystem::is_empty(path); }

// Entry names in order, then each named part's text.
std::string Parts(const std::string& archive, const std::string& names) {
  return RunPython(R"PY(
import sys, zipfile
path, *names = sys.stdin.read().split()
z = zipfile.ZipFile(path)
print(' '.join(z.namelist()))
for n in names: print(z.read(n).decode('utf-8'))
)PY",
                   archive + " " + names);
}

TEST(Workbook, OneEmptySheetGivesNineEntriesInOrderAndLeavesNoTemporaryFiles) {
  if (!testsupport::PythonHas({"zipfile", "openpyxl"})) GTEST_SKIP() << "no python3 with openpyxl";
  TempDir temp, out;
  const std::string target = out.path() + "/one.xlsx";
  {
    ScopedTmpDir scope(temp.path());
    CWorkbook book;
    book.AddSheet("Sheet1");
    EXPECT_TRUE(book.Save(target));
    EXPECT_TRUE(FolderEmpty(temp.path()));
  }
  const std::string parts = Parts(target, "xl/_rels/workbook.xml.rels xl/styles.xml");
  EXPECT_EQ(parts.substr(0, parts.find('\n')),
            "[Content_Types].xml _rels/.rels docProps/core.xml docProps/app.xml xl/workbook.xml xl/styles.xml "
            "xl/_rels/workbook.xml.rels xl/theme/theme1.xml xl/worksheets/sheet1.xml");
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  EXPECT_NE(parts.find("<Relationship Id=\"rId1\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/>"
                       "<Relationship Id=\"rId2\" Type=\"" + rel + "theme\" Target=\"theme/theme1.xml\"/>"
                       "<Relationship Id=\"rId3\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                       "</Relationships>"),
            std::string::npos)
      << parts;
  // The two cell formats every workbook has, and no custom number format.
  EXPECT_NE(parts.find("<cellXfs><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
                       "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"1\" borderId=\"0\" applyFill=\"1\"/></cellXfs>"),
            std::string::npos)
      << parts;
  EXPECT_EQ(parts.find("numFmts"), std::string::npos);
  const std::string read = RunPython(R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.stdin.read().strip())
print(wb.sheetnames, wb.active.max_row, wb.active.max_column, wb.properties.creator is not None)
)PY",
                                     target);
  EXPECT_EQ(read, "['Sheet1'] 1 1 True\n");
}

TEST(Workbook, FormulasAddACalculationChainAndTextsASharedStringsPart) {
  if (!testsupport::PythonHas({"zipfile", "openpyxl"})) GTEST_SKIP() << "no python3 with openpyxl";
  TempDir out;
  const std::string target = out.path() + "/f.xlsx";
  {
    CWorkbook book;
    CWorksheet* first = book.AddSheet("Data & <more>");
    first->BeginRow();
    first->AddTextCell(" x ", 0);
    first->BeginRow();
    first->SkipCell();
    first->SkipCell();
    first->AddTextCell("=A1&\"<\"", 0);
    book.AddSheet("B");
    CWorksheet* third = book.AddSheet("C");
    third->BeginRow();
    third->AddTextCell("=1+1", 0);
    third->AddTextCell("=2", 0);
    third->AddTextCell(" x ", 0);
    EXPECT_TRUE(book.Save(target));
  }
  const std::string parts = Parts(target, "xl/calcChain.xml xl/sharedStrings.xml xl/_rels/workbook.xml.rels");
  EXPECT_EQ(parts.substr(0, parts.find('\n')),
            "[Content_Types].xml _rels/.rels docProps/core.xml docProps/app.xml xl/workbook.xml xl/styles.xml "
            "xl/_rels/workbook.xml.rels xl/theme/theme1.xml xl/calcChain.xml xl/sharedStrings.xml "
            "xl/worksheets/sheet1.xml xl/worksheets/sheet2.xml xl/worksheets/sheet3.xml");
  EXPECT_NE(parts.find("<c i=\"1\" r=\"C2\"/><c i=\"3\" r=\"A1\"/><c r=\"B1\"/></calcChain>"), std::string::npos)
      << parts;
  EXPECT_NE(parts.find("count=\"1\" uniqueCount=\"1\"><si><t xml:space=\"preserve\"> x </t></si></sst>"),
            std::string::npos)
      << parts;
  EXPECT_NE(parts.find("Id=\"rId6\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                       "calcChain\""),
            std::string::npos);
  EXPECT_NE(parts.find("Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
                       "sharedStrings\""),
            std::string::npos);
  const std::string read = RunPython(R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.stdin.read().strip())
print(wb.sheetnames)
print(repr(wb.worksheets[0]['A1'].value), wb.worksheets[0]['C2'].value, wb.worksheets[2]['A1'].value)
)PY",
                                     target);
  EXPECT_EQ(read, "['Data & <more>', 'B', 'C']\n' x ' =A1&\"<\" =1+1\n");
}

TEST(Workbook, EveryPackageCarriesTheSameThemeOfThreeEffectStylesAndThreeBackgroundFills) {
  if (!testsupport::PythonHas({"zipfile", "xml"})) GTEST_SKIP() << "no python3";
  TempDir out;
  for (const char* name : {"/a.xlsx", "/b.xlsx"}) {
    CWorkbook book;
    EXPECT_TRUE(book.Save(out.path() + name));
  }
  const std::string read = RunPython(R"PY(
import sys, zipfile, xml.etree.ElementTree as ET
a, b = sys.stdin.read().split()
ta, tb = (zipfile.ZipFile(p).read('xl/theme/theme1.xml') for p in (a, b))
A = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
root = ET.fromstring(ta)
fmt = root.find(A + 'themeElements').find(A + 'fmtScheme')
effects = fmt.find(A + 'effectStyleLst').findall(A + 'effectStyle')
print(ta == tb, zipfile.ZipFile(a).namelist()[7], [len(e.find(A + 'effectLst')) for e in effects],
      [len(fmt.find(A + l)) for l in ('fillStyleLst', 'lnStyleLst', 'bgFillStyleLst')],
      len(root.find(A + 'themeElements').find(A + 'fontScheme').find(A + 'minorFont').findall(A + 'font')))
)PY",
                                     out.path() + "/a.xlsx " + out.path() + "/b.xlsx");
  EXPECT_EQ(read, "True xl/theme/theme1.xml [1, 1, 1] [3, 3, 3] 26\n");
}

TEST(Workbook, AFailedSaveLeavesNeitherTheTargetNorTemporaryFiles) {
  TempDir temp, out;
  ScopedTmpDir scope(temp.path());
  {
    CWorkbook book;
    book.AddSheet("Sheet1")->BeginRow();
    EXPECT_FALSE(book.Save(out.path() + "/missing/folder/x.xlsx"));
    EXPECT_TRUE(FolderEmpty(temp.path()));
  }
  {
    // A workbook dropped without saving cleans up too.
    CWorkbook book;
    book.AddSheet("Sheet1");
  }
  EXPECT_TRUE(FolderEmpty(temp.path()));
  {
    ScopedTmpDir nowhere(out.path() + "/no-such-folder");
    CWorkbook book;
    book.AddSheet("Sheet1");
    EXPECT_FALSE(book.Save(out.path() + "/y.xlsx"));
    EXPECT_EQ(book.SaveError(), ENOENT);
  }
  EXPECT_TRUE(FolderEmpty(out.path()));
}

// A one-sheet workbook whose sheet is named `title`, saved over `target`.
bool SaveTitled(const std::string& target, const std::string& title) {
  CWorkbook book;
  book.AddSheet(title);
  return book.Save(target);
}

std::string SheetNames(const std::string& target) {
  return RunPython("import sys, openpyxl\nprint(openpyxl.load_workbook(sys.stdin.read().strip()).sheetnames)\n",
                   target);
}

// The parts are written in the temporary folder, then the archive beside
// the target, which it replaces. A write that fails at any step (a full
// disk) leaves the old file and nothing in either folder, and says which
// folder failed: the temporary one for every step before the archive's,
// the target's from its first step on. A process killed at any step leaves
// the old file, and what it left in either folder goes with the next save.
TEST(Workbook, AWriteFailedOrKilledAtAnyStepLeavesTheOldFileAndTheNextSaveNoLeftover) {
  if (!testsupport::PythonHas({"openpyxl"})) GTEST_SKIP() << "no python3 with openpyxl";
  TempDir temp, out;
  ScopedTmpDir scope(temp.path());
  const std::string target = out.path() + "/book.xlsx";
  ASSERT_TRUE(SaveTitled(target, "Old"));
  std::string old = testsupport::ReadFile(target);
  const std::vector<std::string> onlyTarget{"book.xlsx"};

  long steps = 0, partSteps = 0, syncStep = 0;
  for (long at = 1; at < 1000 && steps == 0; ++at) {
    SCOPED_TRACE(at);
    FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, at, 0};
    CWorkbook book;
    book.AddSheet("New");
    const bool saved = book.Save(target);
    const long taken = FileFaults().steps;
    FileFaults() = FileFaultPlan();
    if (saved) {
      // The last step, the removal of the folder of parts, fails unseen:
      // the workbook is in place, the folder goes with the next save.
      ASSERT_LE(taken, at);
      steps = taken;
      break;
    }
    EXPECT_EQ(book.SaveError(), ENOSPC);
    ASSERT_TRUE(FolderEmpty(temp.path()));
    ASSERT_EQ(testsupport::FolderNames(out.path()), onlyTarget);
    if (book.SaveFailedIn() == CWorkbook::FailedFolder::kTemporary) {
      ASSERT_EQ(partSteps, at - 1) << "a step of the parts after one of the archive";
      partSteps = at;
    } else {
      ASSERT_EQ(book.SaveFailedIn(), CWorkbook::FailedFolder::kTarget);
    }
    if (testsupport::ReadFile(target) != old) {
      // The folder's sync failed: the file was already in place, the
      // failure is still told.
      ASSERT_EQ(book.SaveFailedIn(), CWorkbook::FailedFolder::kTarget);
      EXPECT_EQ(syncStep, 0) << "a second step after the file was in place";
      syncStep = at;
      EXPECT_EQ(SheetNames(target), "['New']\n");
      ASSERT_TRUE(SaveTitled(target, "Old"));
      old = testsupport::ReadFile(target);
    }
  }
  ASSERT_GT(partSteps, 8);              // each part's file and its bytes
  ASSERT_GT(syncStep, partSteps + 2);   // the archive's writes, its sync and its rename
  ASSERT_EQ(steps, syncStep + 1);       // then the folder of parts goes
  EXPECT_EQ(SheetNames(target), "['New']\n");

  ASSERT_TRUE(SaveTitled(target, "Old"));
  std::string before = testsupport::ReadFile(target);
  for (long at = 1; at <= steps; ++at) {
    SCOPED_TRACE(at);
    ASSERT_TRUE(testsupport::RunKilledChild([&] {
      // Every step from `at` on stops, as in a process that died there.
      FileFaults() = FileFaultPlan{FileFaultPlan::Action::kStop, at, 0};
      SaveTitled(target, "New");
      testsupport::KillThisProcess();
    }));
    const std::vector<std::string> left = testsupport::FolderNames(out.path());
    // The killed save's folder of parts, and from the archive's first step
    // on its new file beside the target.
    const std::vector<std::string> parts = testsupport::FolderNames(temp.path());
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].rfind("zolt-xlsx-", 0), 0u) << parts[0];
    if (at >= syncStep) {
      // Stopped at the folder's sync or later: the new file is in place.
      EXPECT_EQ(left, onlyTarget);
      EXPECT_EQ(SheetNames(target), "['New']\n");
    } else if (at <= partSteps) {
      ASSERT_EQ(testsupport::ReadFile(target), before);
      ASSERT_EQ(left, onlyTarget);
    } else {
      ASSERT_EQ(testsupport::ReadFile(target), before);
      ASSERT_EQ(left.size(), 2u);
      EXPECT_EQ(left[1].rfind("book.xlsx.zolt-", 0), 0u) << left[1];
    }
    ASSERT_TRUE(SaveTitled(target, "Old"));
    EXPECT_EQ(testsupport::FolderNames(out.path()), onlyTarget);
    EXPECT_TRUE(FolderEmpty(temp.path()));
    before = testsupport::ReadFile(target);
  }
}

// A killed save's new file beside the target goes as the next save of the
// target starts, also when that save then fails (at its first write, in
// the temporary folder); a living save's new file stays through both.
TEST(Workbook, AKilledSavesFileGoesAsTheNextSaveStartsEvenOneThatFails) {
  if (!testsupport::PythonHas({"openpyxl"})) GTEST_SKIP() << "no python3 with openpyxl";
  TempDir temp, out;
  ScopedTmpDir scope(temp.path());
  const std::string target = out.path() + "/book.xlsx";
  ASSERT_TRUE(SaveTitled(target, "Old"));
  const std::string old = testsupport::ReadFile(target);
  std::string living;
  const int held = CreateReplacementFile(target, living);
  ASSERT_GE(held, 0);
  ASSERT_TRUE(testsupport::RunKilledChild([&] {
    std::string name;
    if (CreateReplacementFile(target, name) >= 0) testsupport::KillThisProcess();
  }));
  ASSERT_EQ(testsupport::FolderNames(out.path()).size(), 3u);
  FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
  EXPECT_FALSE(SaveTitled(target, "New"));
  FileFaults() = FileFaultPlan();
  EXPECT_EQ(testsupport::ReadFile(target), old);
  const std::vector<std::string> left = testsupport::FolderNames(out.path());
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(out.path() + "/" + left[1], living);
  EXPECT_TRUE(FolderEmpty(temp.path()));
  ASSERT_TRUE(SaveTitled(target, "New"));
  EXPECT_TRUE(std::filesystem::exists(living));
  EXPECT_EQ(SheetNames(target), "['New']\n");
  ::close(held);
  ASSERT_TRUE(SaveTitled(target, "Last"));
  EXPECT_EQ(testsupport::FolderNames(out.path()), std::vector<std::string>{"book.xlsx"});
}

// A folder of parts that a living save holds is never taken away by
// another save; once its maker is gone, the next workbook removes it. A
// folder of another name, or a file of the pattern, stays.
TEST(Workbook, AnotherSavesFolderOfPartsStaysWhileItLivesAndGoesOnceItIsGone) {
  TempDir temp, out;
  ScopedTmpDir scope(temp.path());
  const std::string other = temp.Write("zolt-xlsx-notdir", "a file, not a folder");
  std::filesystem::create_directory(temp.path() + "/zolt-xlsx-toolong1");
  auto living = std::make_unique<CWorkbook>();
  living->AddSheet("Sheet1")->BeginRow();
  const std::string held = living->TemporaryFolder();
  ASSERT_EQ(held.rfind(temp.path() + "/zolt-xlsx-", 0), 0u) << held;
  {
    CWorkbook book;
    book.AddSheet("Sheet1");
    EXPECT_TRUE(book.Save(out.path() + "/a.xlsx"));
  }
  EXPECT_TRUE(std::filesystem::exists(held + "/xl/worksheets/sheet1.xml"));
  EXPECT_TRUE(living->Save(out.path() + "/b.xlsx"));
  // A folder whose maker died holds no lock.
  std::filesystem::create_directories(temp.path() + "/zolt-xlsx-Ab3dE9/xl");
  { CWorkbook next; }
  EXPECT_EQ(testsupport::FolderNames(temp.path()),
            (std::vector<std::string>{"zolt-xlsx-notdir", "zolt-xlsx-toolong1"}));
  EXPECT_EQ(testsupport::ReadFile(other), "a file, not a folder");
}

// A sheet part past the limit of the archive's 32-bit fields (lowered here
// to meet it with a small sheet) goes into zip64 records, as does the
// directory after it: openpyxl and pandas read the workbook back whole.
// (LibreOffice 7.4 refuses any archive whose zip64 records hold sizes below
// 4 GiB, Python's own with a lowered limit too, so it cannot judge these.)
TEST(Workbook, APartPastTheArchivesLimitIsReadBackByOpenpyxlAndPandas) {
  if (!testsupport::PythonHas({"openpyxl", "pandas"})) GTEST_SKIP() << "no python3 with openpyxl and pandas";
  TempDir dir;
  const std::string target = dir.path() + "/big.xlsx";
  constexpr int kRows = 3000;
  {
    LoweredZip64Limit limit(30000);
    CWorkbook book;
    CWorksheet* sheet = book.AddSheet("Sheet1");
    sheet->BeginRow();
    for (const char* name : {"T", "S", "N"}) sheet->AddTextCell(name, 0);
    for (int t = 1; t <= kRows; ++t) {
      sheet->BeginRow();
      sheet->AddIntCell(t, 0);
      sheet->AddNumberCell(t / 7.0, 0);
      sheet->AddNumberCell(-t * 1e-3, 0);
    }
    ASSERT_TRUE(book.Save(target));
  }
  const std::string read = RunPython(R"PY(
import sys, zipfile, numpy as np, pandas as pd, openpyxl
book = sys.stdin.read().strip() + '/big.xlsx'
raw = open(book, 'rb').read()
info = zipfile.ZipFile(book).getinfo('xl/worksheets/sheet1.xml')
print('zip64', info.extra[:2] == b'\x01\x00', info.file_size > 30000, raw.find(b'PK\x06\x06') > 0)
want = np.array([[t, t / 7.0, -t * 1e-3] for t in range(1, 3001)])
rows = list(openpyxl.load_workbook(book, read_only=True).active.iter_rows(values_only=True))
print('openpyxl', rows[0], np.array_equal(np.array(rows[1:], dtype=float), want))
frame = pd.read_excel(book, engine='openpyxl')
print('pandas', list(frame.columns), np.array_equal(frame.to_numpy(), want))
)PY",
                                     dir.path());
  EXPECT_NE(read.find("zip64 True True True\nopenpyxl ('T', 'S', 'N') True\npandas ['T', 'S', 'N'] True\n"),
            std::string::npos)
      << read;
}

TEST(StyleManager, EqualPartsAreSharedAndCustomFormatsNumberedFrom164) {
  CWorkbook book;
  StyleManager& styles = book.Styles();
  Style red;
  red.numFormat.numberStyle = kStyleNumber;
  red.numFormat.thousands = true;
  red.numFormat.negativeColour = 8;
  Style blue = red;
  blue.numFormat.negativeColour = 0;
  blue.numFormat.zeroColour = 4;
  Style again = red;
  again.alignment.wrap = 1;
  EXPECT_EQ(styles.AddStyle(red), 2u);
  EXPECT_EQ(styles.AddStyle(blue), 3u);
  EXPECT_EQ(styles.AddStyle(again), 4u);
  Style same = red;
  EXPECT_EQ(styles.AddStyle(same), 2u);
  EXPECT_EQ(red.numFormat.id, 164);
  EXPECT_EQ(blue.numFormat.id, 165);
  EXPECT_EQ(again.numFormat.id, 164);
  EXPECT_EQ(styles.GetNumFormats().size(), 3u);  // the built-in 0 and the two custom ones
  EXPECT_EQ(styles.GetFormatIds()[4], styles.GetFormatIds()[2]);
  Style diagonal;
  diagonal.border.sides[StyleBorder::kDiagonal].lineStyle = 1;
  styles.AddStyle(diagonal);
  EXPECT_EQ(styles.GetBorders().size(), 2u);
}

TEST(StyleManager, FormatCodesFromTheirParts) {
  struct Case {
    int style, decimals;
    bool thousands;
    int positive, negative, zero;
    const char* want;
  };
  const Case cases[] = {
      {kStyleNumber, 2, true, 0, 0, 0, "#,##0.00"},
      {kStyleNumber, 2, true, 0, 8, 0, "#,##0.00;[Red]\\-#,##0.00"},
      {kStyleNumber, 2, true, 0, 0, 4, "#,##0.00;;[Blue]0"},
      {kStylePercent, 0, false, 0, 0, 0, "0%"},
      {kStyleExponential, 2, false, 0, 0, 0, "0.00E+00"},
      {kStyleNumber, 1, false, 2, 0, 0, "[Green]0.0;\\-0.0;0"},
      {kStyleDate, 2, false, 0, 0, 0, "yyyy.mm.dd"},
      {kStyleDateTime, 2, false, 0, 0, 0, "yyyy.mm.dd hh:mm:ss"},
  };
  for (const Case& c : cases) {
    StyleNumFormat f;
    f.numberStyle = c.style;
    f.decimals = c.decimals;
    f.thousands = c.thousands;
    f.positiveColour = c.positive;
    f.negativeColour = c.negative;
    f.zeroColour = c.zero;
    EXPECT_EQ(BuildFormatCode(f), c.want);
  }
  StyleNumFormat given;
  given.text = "0.0\" kg\"";
  EXPECT_EQ(BuildFormatCode(given), "0.0\" kg\"");
  EXPECT_EQ(ColorTag(8), "[Red]");
  EXPECT_EQ(ColorTag(9), "");
}

}  // namespace
