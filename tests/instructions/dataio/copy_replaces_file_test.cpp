// COPY (and WRITE of a worksheet) writes its file beside the one it
// replaces and renames it over only once the file is whole: a write that
// fails, in any format, on a full disk or past a file-size limit, is error
// 1811 and leaves the old file byte for byte, with nothing left beside it.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/io/durable_file.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/data_families.h"
#include "tests/support/oracle.h"
#include "tests/support/program_run.h"
#include "tests/support/series_language_fixture.h"

namespace {

struct Format {
  const char* keyword;
  const char* file;
};
const Format kFormats[] = {{"CDF", "out.csv"}, {"PRN", "out.prn"},   {"TSD", "out.tsd"},  {"DIF", "out.dif"},
                           {"XLS", "out.xls"}, {"XLSX", "out.xlsx"}, {"WKS", "out.wk1"},  {"DBF", "out.dbf"},
                           {"ZOL", "out.zol"}, {"FREE", "out.txt"},  {"BIN", "out.bin"},  {"POR", "out.por"},
                           {"HTML", "out.html"}};

std::string OldFile() { return "the old file\n" + std::string(300, 'x'); }

// Two series of `entries` values with many digits (a workbook does not
// compress them much), copied to the file of the unit COPY.
std::string CopyProgram(const Format& f, int entries) {
  return "ALLOCATE " + std::to_string(entries) + "\nSET x = 1.0/T + T\nSET y = T*T/7.0\nCOPY(FORMAT=" + f.keyword +
         ",ORG=COL) * * x y\n";
}

// The names of the files in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs the program in a process of its own whose files may not grow past
// `bytes`; the exit status, or -1 when a signal (SIGXFSZ) ended it.
int RunLimited(const testsupport::ProgramFolder& folder, const std::string& program, rlim_t bytes) {
  const pid_t child = testsupport::StartProgram(folder, program, bytes);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -2;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The start of the failure's line: a workbook's parts meet the fault
// first, in the temporary folder, which 3260 names.
std::string FailureLine(const Format& f) {
  return std::string(f.keyword) == "XLSX" ? "## 3260 Workbook " : "## 1811 ";
}

TEST(CopyReplacesFile, PastAFileSizeLimitEveryFormatIs1811AndKeepsTheOldFile) {
  for (const Format& f : kFormats) {
    testsupport::ProgramFolder folder;
    folder.Write(f.file, OldFile());
    folder.Write("copy.zpf", "OPEN COPY " + std::string(f.file) + "\n" + CopyProgram(f, 20000) + "DISPLAY \"copied\"\n");
    // Not killed by the limit: the program reports the failed write.
    EXPECT_EQ(RunLimited(folder, "copy.zpf", 64 * 1024), 1) << f.keyword;
    const std::string output = folder.Read("copy.out");
    EXPECT_NE(output.find(FailureLine(f)), std::string::npos) << f.keyword << "\n" << output;
    EXPECT_EQ(output.find("\ncopied\n"), std::string::npos) << f.keyword;
    EXPECT_TRUE(folder.Read(f.file) == OldFile()) << f.keyword;
    EXPECT_EQ(FilesIn(folder.path()), (std::vector<std::string>{"copy.out", "copy.zpf", f.file})) << f.keyword;
  }
}

class CopyOnAFullDisk : public WithSeriesLanguage<InterpreterTest>, public ::testing::WithParamInterface<Format> {
 protected:
  void SetUp() override {
    WithSeriesLanguage::SetUp();
    RegisterDataFamilies();
  }
  void TearDown() override {
    FileFaults() = FileFaultPlan();
    WithSeriesLanguage::TearDown();
  }
  // Runs the COPY to `path`, leaving the unit closed.
  std::string Copy(const Format& f, const std::string& path) {
    UNIT* unit = UnitTable::FindUnit("COPY", UnitTable::kCreate);
    unit->SetFileName(path);
    sink.lines.clear();
    const std::string output = RunProgram(CopyProgram(f, 50));
    unit->Close();
    return output;
  }
};

// The disk fills at the last moment, as the new file is synced before it
// takes the old one's place; with room, the same COPY replaces the file.
TEST_P(CopyOnAFullDisk, Is1811AndKeepsTheOldFileThenReplacesItWithRoom) {
  const Format& f = GetParam();
  const std::string folder = dir.path() + "/files";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + f.file;
  dir.Write(std::string("files/") + f.file, OldFile());
  FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
  const std::string failed = Copy(f, path);
  FileFaults() = FileFaultPlan();
  EXPECT_NE(failed.find(FailureLine(f)), std::string::npos) << failed;
  EXPECT_TRUE(testsupport::ReadFile(path) == OldFile());
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{f.file});

  const std::string copied = Copy(f, path);
  EXPECT_EQ(copied.find("## "), std::string::npos) << copied;
  EXPECT_FALSE(testsupport::ReadFile(path) == OldFile());
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{f.file});
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, CopyOnAFullDisk, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.keyword); });

// WRITE makes a worksheet or binary file anew in the same way: the write fails at
// each step in turn (the file's sync, its renaming over the old one, the
// folder's sync), and each time the folder holds the old file or the new
// one whole (as the write without a fault makes it, a workbook's time
// stamps aside), nothing beside it, and the failure is reported.
class WriteWorksheetOnAFaultyDisk : public CopyOnAFullDisk {};

TEST_P(WriteWorksheetOnAFaultyDisk, EveryStepThatFailsLeavesTheOldFileOrTheNewOne) {
  const Format& f = GetParam();
  const std::string folder = dir.path() + "/files";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/" + f.file;
  const std::string program = "WRITE(FORMAT=" + std::string(f.keyword) + ",UNIT=COPY) 1.5 2.5 3.5\n";
  std::string written;
  std::vector<std::string> newAfterFailure;  // what failed steps left that is not the old file
  for (long at = 1;; ++at) {
    dir.Write(std::string("files/") + f.file, OldFile());
    // Each WRITE after an OPEN of the unit, as a program's: after a CLOSE
    // alone it would add to a binary file.
    UNIT* unit = OpenUnit("COPY", path, 0);
    // The run before may have ended at the end of its file.
    EmptySourceStack();
    DeleteRetiredSources();
    FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, at, 0};
    sink.lines.clear();
    const std::string output = RunProgram(program);
    const bool reached = FileFaults().steps >= at;
    FileFaults() = FileFaultPlan();
    unit->Close();
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{f.file}) << f.keyword << " step " << at;
    const std::string now = testsupport::ReadFile(path);
    if (!reached) {
      EXPECT_EQ(output.find("## "), std::string::npos) << f.keyword << " step " << at << "\n" << output;
      EXPECT_FALSE(now == OldFile()) << f.keyword << " step " << at << "\n" << output;
      written = now;
      break;
    }
    // Failing before the new file took the old one's place keeps the old
    // one and says so; a failure after that (the folder's sync) finds the
    // new file in place.
    // A workbook's parts go to the temporary folder first (3260), the
    // workbook then to its own (3261).
    const std::string failure = std::string(f.keyword) == "XLSX" ? "## 326" : "## 1811 ";
    if (now == OldFile()) {
      EXPECT_NE(output.find(failure), std::string::npos) << f.keyword << " step " << at << "\n" << output;
    } else {
      newAfterFailure.push_back(now);
    }
    ASSERT_LT(at, 100) << f.keyword;
  }
  ASSERT_FALSE(written.empty());
  EXPECT_FALSE(newAfterFailure.empty()) << f.keyword << ": no step failed after the new file took the old one's place";
  // A workbook stamps the time it was written, and a stamp of other
  // digits may compress to another size: each one left after a failure
  // must be a whole archive (by Python's zipfile) with the same parts as
  // the workbook written without a fault, the stamps aside.
  const bool stamped = std::string(f.keyword) == "XLSX";
  for (const std::string& now : newAfterFailure) {
    if (!stamped) {
      EXPECT_TRUE(now == written) << f.keyword;
      continue;
    }
    if (!testsupport::PythonHas({"zipfile"})) GTEST_SKIP() << "no python3";
    dir.Write("after_failure.xlsx", now);
    dir.Write("without_fault.xlsx", written);
    const std::string parts = testsupport::RunPython(R"PY(
import sys, zipfile, zlib
for path in sys.stdin.read().split():
    z = zipfile.ZipFile(path)
    assert z.testzip() is None
    print([(n, zlib.crc32(z.read(n))) for n in z.namelist() if n != 'docProps/core.xml'])
)PY",
                                                     dir.path() + "/after_failure.xlsx " + dir.path() +
                                                         "/without_fault.xlsx");
    const std::size_t end = parts.find('\n');
    ASSERT_NE(end, std::string::npos) << parts;
    EXPECT_EQ(parts.substr(0, end + 1), parts.substr(end + 1)) << f.keyword;
  }
}

// A binary file WRITE opens is made anew the same way.
const Format kWholeFiles[] = {{"XLS", "out.xls"}, {"XLSX", "out.xlsx"}, {"WKS", "out.wk1"}, {"BINARY", "out.bin"}};
INSTANTIATE_TEST_SUITE_P(EveryWorksheet, WriteWorksheetOnAFaultyDisk, ::testing::ValuesIn(kWholeFiles),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.keyword); });

}  // namespace
