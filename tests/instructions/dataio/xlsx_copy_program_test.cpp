// COPY and REPORT to xlsx run as programs in batch mode; the workbooks are
// read back by openpyxl (both modes) and pandas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

// Runs whole programs that write workbooks with COPY and REPORT, then judges the files through
// openpyxl and pandas. Each test owns a ProgramFolder: Run leaves the workbook there, and ReadBack
// moves Python into the same folder, so both sides use the same short file names. Python prints
// what it found and the test compares that text exactly. The tests that redirect TMPDIR change it
// for the whole process, so they put it back right after the run, ahead of any check.
bool HaveReaders() { return testsupport::PythonHas({"openpyxl", "pandas"}); }

// Runs the script in the program's folder.
std::string ReadBack(const ProgramFolder& folder, const std::string& script) {
  // The folder path travels on stdin and so needs no quoting inside the script. It also uses stdin
  // up: a script passed here has to open its input by file name.
  return testsupport::RunPython("import os, sys\nos.chdir(sys.stdin.read().strip())\n" + script, folder.path());
}

TEST(XlsxCopyProgram, DatedSeriesInColumnsReadBackWholeByOpenpyxlAndPandas) {
  if (!HaveReaders()) GTEST_SKIP() << "no python3 with openpyxl and pandas";
  ProgramFolder folder;
  // With the calendar starting at 2004:11, allocating to 2005:2 gives four entries, so COPY's
  // range 1 4 is the whole sample. The second SET Q touches entry 3 alone, which leaves 1, 2, NA,
  // 4.
  const ProgramResult r = folder.Run(
      "CALENDAR(M) 2004 11\n"
      "ALLOCATE 2005:2\n"
      "SET P = T*0.25\n"
      "SET Q = T\n"
      "SET Q 3 3 = %NA\n"
      "SET R = 1234567.891+T/3.0\n"
      "OPEN COPY t.xlsx\n"
      "COPY(FORMAT=XLSX,ORG=COL,DATES) 1 4 P Q R\n"
      "CLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // R as the program computes it must come back bit for bit; NA is an
  // empty cell.
  const std::string read = ReadBack(folder, R"PY(
import openpyxl, pandas
want_r = [1234567.891 + t / 3.0 for t in range(1, 5)]
for ro in (False, True):
    rows = list(openpyxl.load_workbook('t.xlsx', read_only=ro).active.iter_rows(values_only=True))
    print(rows[0], [r[0] for r in rows[1:]], [r[1] for r in rows[1:]], [r[2] for r in rows[1:]],
          [r[3] for r in rows[1:]] == want_r)
f = pandas.read_excel('t.xlsx')
print(list(f.columns), list(f['R']) == want_r, list(f['Q'].isna()))
)PY");
  // Whole numbers come back from openpyxl as ints, so 4*0.25 is expected as 1 and not 1.0. The
  // corner cell above the dates is empty: None here, and the column name 'Unnamed: 0' in pandas.
  const std::string openpyxl =
      "(None, 'P', 'Q', 'R') ['2004:11', '2004:12', '2005:01', '2005:02'] [0.25, 0.5, 0.75, 1] [1, 2, None, 4] True\n";
  // The script goes through the workbook once per openpyxl mode, so the same line is expected
  // twice.
  EXPECT_EQ(read, openpyxl + openpyxl +
                      "['Unnamed: 0', 'P', 'Q', 'R'] True [False, False, True, False]\n");
}

TEST(XlsxCopyProgram, TwentyThousandRowsComeBackWholeInReadOnlyMode) {
  if (!HaveReaders()) GTEST_SKIP() << "no python3 with openpyxl and pandas";
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 20000\n"
      "SET A = T/7.0\n"
      "SET B = -T\n"
      "OPEN COPY big.xlsx\n"
      "COPY(FORMAT=XLSX,ORG=COL) 1 20000 A B\n"
      "CLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // Row 0 holds the labels, so rows[t] is entry t without any shift, and 20000 entries make 20001
  // rows. The tuples are compared exactly; t / 7.0 in Python has to equal the stored double to the
  // last bit.
  const std::string read = ReadBack(folder, R"PY(
import openpyxl
rows = list(openpyxl.load_workbook('big.xlsx', read_only=True).active.iter_rows(values_only=True))
print(len(rows), rows[0], all(rows[t] == (t / 7.0, -t) for t in range(1, 20001)))
)PY");
  EXPECT_EQ(read, "20001 ('A', 'B') True\n");
}

TEST(XlsxCopyProgram, ReportLabelsAreTextsEvenWhenTheyLookLikeFormulas) {
  if (!HaveReaders()) GTEST_SKIP() << "no python3 with openpyxl and pandas";
  ProgramFolder folder;
  // The literal is broken after \x9F because a hex escape takes in every hex digit that follows,
  // and the next letter, e, is one.
  const ProgramResult r = folder.Run(
      "REPORT(ACTION=DEFINE)\n"
      "REPORT(ACTION=MODIFY,ATROW=1,ATCOL=1) \"R&D <1>\" \"=SUM(A1:A2)\" \" lead\" \"Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC\"\n"
      "REPORT(ACTION=MODIFY,ATROW=2,ATCOL=1) 7 0.1\n"
      "OPEN COPY r.xlsx\n"
      "REPORT(ACTION=SHOW,FORMAT=XLSX,UNIT=COPY)\n"
      "CLOSE COPY\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // The type is printed beside the value because openpyxl marks a formula 'f' and a text 's'; the
  // value alone would look the same for =SUM(A1:A2). Empty cells are dropped, since the second row
  // fills only two of the four columns.
  const std::string read = ReadBack(folder, R"PY(
import openpyxl
for ro in (False, True):
    ws = openpyxl.load_workbook('r.xlsx', read_only=ro).active
    for row in ws.iter_rows():
        print([(c.value, c.data_type) for c in row if c.value is not None])
)PY");
  const std::string once =
      "[('R&D <1>', 's'), ('=SUM(A1:A2)', 's'), (' lead', 's'), ('Gr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC', 's')]\n"
      "[(7, 'n'), (0.1, 'n')]\n";
  EXPECT_EQ(read, once + once);
}

TEST(XlsxCopyProgram, AWorkbookThatCannotBeSavedIsError3260NamingTheTemporaryFolderAndLeavesNoFile) {
  ProgramFolder folder;
  // No folder for the package's parts.
  const char* old = std::getenv("TMPDIR");
  // Copied before setenv, which may overwrite or free the string getenv pointed to. From here on,
  // old only tells whether the variable was set at all.
  const std::string kept = old ? old : "";
  setenv("TMPDIR", (folder.path() + "/no-such-folder").c_str(), 1);
  const ProgramResult r = folder.Run(
      "SET A 1 3 = T\n"
      "OPEN COPY x.xlsx\n"
      "COPY(FORMAT=XLSX,ORG=COL) 1 3 A\n");
  // A variable that was absent is removed again, not set to an empty text, which other code could
  // tell apart from absent.
  if (old) setenv("TMPDIR", kept.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_EQ(r.status, 1) << r.output << r.errors;
  EXPECT_NE(r.output.find("## 3260 Workbook " + folder.path() + "/x.xlsx is not written: the temporary folder " +
                           folder.path() +
                           "/no-such-folder (TMPDIR names it) could not take its parts: No such file or directory"),
            std::string::npos)
      << r.output;
  // Failing must not leave an empty or half-written workbook under the target's name.
  EXPECT_FALSE(std::filesystem::exists(folder.path() + "/x.xlsx"));
}

// What killed exports of the file left beside it (new files of the
// target's pattern that no process holds) goes as the next export of the
// file starts, also when that export then fails (no temporary folder for
// its parts); one that a living save holds, and files of the user's named
// like the target, stay.
TEST(XlsxCopyProgram, AnExportRemovesWhatKilledExportsOfTheFileLeftBesideItAsItStarts) {
  if (!HaveReaders()) GTEST_SKIP() << "no python3 with openpyxl and pandas";
  ProgramFolder folder;
  // Two names have the six-character ending of a leftover. Held01 has that shape too but will be
  // locked, "mine" is too short to match, and the u.xlsx file belongs to another target.
  for (const char* name : {"t.xlsx.zolt-Ab12Cd", "t.xlsx.zolt-zzzzzz", "t.xlsx.zolt-Held01", "t.xlsx.zolt-mine",
                           "u.xlsx.zolt-Ab12Cd"})
    folder.Write(name, std::string(4096, 'x'));
  const int held = ::open((folder.path() + "/t.xlsx.zolt-Held01").c_str(), O_RDWR);
  ASSERT_GE(held, 0);
  // The lock stays with this open descriptor until it is closed, which stands in for a save still
  // under way. LOCK_NB makes a lock that cannot be had fail the test at once instead of hanging
  // it.
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  // Sorted because directory_iterator gives no fixed order; names without .xlsx are passed over,
  // so other files in the folder cannot disturb the comparison.
  const auto names = [&] {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name.find(".xlsx") != std::string::npos) left.push_back(name);
    }
    std::sort(left.begin(), left.end());
    return left;
  };
  const std::string program =
      "ALLOCATE 3\n"
      "SET P = T*0.5\n"
      "OPEN COPY t.xlsx\n"
      "COPY(FORMAT=XLSX,ORG=COL) / P\n"
      "CLOSE COPY\n";
  const char* old = std::getenv("TMPDIR");
  const std::string kept = old ? old : "";
  setenv("TMPDIR", (folder.path() + "/no-such-folder").c_str(), 1);
  const ProgramResult failed = folder.Run(program);
  if (old) setenv("TMPDIR", kept.c_str(), 1);
  else unsetenv("TMPDIR");
  EXPECT_EQ(failed.status, 1) << failed.output << failed.errors;
  EXPECT_NE(failed.output.find("## 3260 "), std::string::npos) << failed.output;
  // Both unheld leftovers are gone although the export failed, and the failed export added neither
  // t.xlsx nor a new file of its own.
  EXPECT_EQ(names(), (std::vector<std::string>{"t.xlsx.zolt-Held01", "t.xlsx.zolt-mine", "u.xlsx.zolt-Ab12Cd"}));
  // Another killed export, then one that completes.
  folder.Write("t.xlsx.zolt-Zy98Xw", std::string(4096, 'x'));
  // TMPDIR is back by now, so this run can finish. The descriptor is closed only afterwards, which
  // keeps Held01 locked throughout the export.
  const ProgramResult r = folder.Run(program);
  ::close(held);
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  EXPECT_EQ(names(), (std::vector<std::string>{"t.xlsx", "t.xlsx.zolt-Held01", "t.xlsx.zolt-mine", "u.xlsx.zolt-Ab12Cd"}));
  EXPECT_EQ(ReadBack(folder, "import pandas\nprint(list(pandas.read_excel('t.xlsx')['P']))\n"), "[0.5, 1.0, 1.5]\n");
}

}  // namespace
