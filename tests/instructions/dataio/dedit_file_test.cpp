// The data file open for editing: a program's file checked record by
// record by a reader written from the layouts, the version-3 conversion
// (also when the link or the rename fails), and a failed SAVE that keeps
// what was pending.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "dataio/dedit_file.h"
#include "instructions/dataio/dedit_workspace_series.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/value_factory.h"
#include "language/values/value_kinds.h"
#include "language/values/workspace_calendar.h"
#include "tests/language/interpreter/interpreter_fixture.h"
#include "tests/support/oracle.h"
#include "tests/support/program_run.h"
#include "tests/support/zol_fixture.h"
#include "tests/support/scripted_requests.h"

namespace {

// The path is pasted between single quotes in front of the reader's source, so it must hold no
// quote or backslash. The result is the text the script produces, one line per header, entry, data
// record and value list, which the tests compare whole.
std::string CheckFile(const std::string& path) {
  return testsupport::RunPython("PATH = '" + path + "'\n" + testsupport::kPythonZolReader);
}

// UPDATE appends 6, 7 and 8 to the five values INCLUDE took from a, giving n 8. The expected size
// is three records of 256 bytes: header, entry and one data record, 768 in all.
TEST(DeditProgram, SavedFilePassesTheRecordLevelChecker) {
  if (!testsupport::PythonHas({"struct"})) GTEST_SKIP() << "no python3";
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult run = folder.Run(
      "ALLOCATE 5\n"
      "SET a = T\n"
      "SET b = 10*T\n"
      "DEDIT(NEW) ed.zol\n"
      "INCLUDE a\n"
      "INCLUDE b\n"
      "DELETE b\n"
      "UPDATE a\n"
      "6 7 8\n"
      "SAVE\n"
      "QUIT\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  // B was never saved: it costs no record. A's eight values fill one data
  // record after its directory record.
  EXPECT_EQ(CheckFile(folder.path() + "/ed.zol"),
            "size 768 tag ZOL4 count 1 inuse 3 first 2 last 2 free 0\n"
            "entry 2 [A               ] prev 0 next 0 data 3 scheme 0 periods 1 start 1:1 n 8\n"
            "data 3 prev 0 next 0\n"
            "values 1 2 3 4 5 6 7 8\n");
}

// A data record has 8 bytes of links and room for (256 - 8) / 8 = 31 values, so A's 40 values take
// two records and the first SAVE ends at six records, 1536 bytes. C needs only an entry and one
// data record, so record 4 stays behind as the free head while the size is unchanged. The entry
// order follows the links, not the record numbers: 5 comes before 2.
TEST(DeditProgram, DeletingASavedSeriesFreesItsRecordsForReuse) {
  if (!testsupport::PythonHas({"struct"})) GTEST_SKIP() << "no python3";
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult run = folder.Run(
      "ALLOCATE 40\n"
      "SET a = T\n"
      "SET b = -T\n"
      "DEDIT(NEW) ed.zol\n"
      "INCLUDE a\n"
      "INCLUDE b * 1 3\n"
      "SAVE\n"
      "DELETE a\n"
      "SAVE\n"
      "INCLUDE c a 1 2\n"
      "SAVE\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  // A held records 2 (entry), 3-4 (data); B 5 and 6. Deleting A put 2, 3
  // and 4 on the free list (entry first); C takes the entry record 2 and
  // data record 3 from it, and the file grows no further.
  EXPECT_EQ(CheckFile(folder.path() + "/ed.zol"),
            "size 1536 tag ZOL4 count 2 inuse 6 first 5 last 2 free 4\n"
            "entry 5 [B               ] prev 0 next 2 data 6 scheme 0 periods 1 start 1:1 n 3\n"
            "data 6 prev 0 next 0\n"
            "values -1 -2 -3\n"
            "entry 2 [C               ] prev 5 next 0 data 3 scheme 0 periods 1 start 1:1 n 2\n"
            "data 3 prev 0 next 0\n"
            "values 1 2\n");
}

class DeditFileTest : public InterpreterTest {
 protected:
  void SetUp() override {
    InterpreterTest::SetUp();
    // The operations are reached through a reference shared by the whole process, so a copy is
    // taken before a test swaps link or rename for a failing one.
    savedOps_ = DeditFileOperations();
  }
  void TearDown() override {
    // The open file is dropped before the operations and the interpreter state it was used with
    // are put back, so a test may stop at a failed assertion with a file still open.
    DiscardDedit();
    DeditFileOperations() = savedOps_;
    InterpreterTest::TearDown();
  }

  // A version-3 file of one quarterly series (16-bit layout, tag "ZOLS").
  std::string WriteVersion3File() {
    // Three 256-byte records, numbered from 1: header, entry 2 and data 3. The entry's 16-bit word
    // at offset 8 points to record 3, and the values start 8 bytes into it. The fields packed at
    // 20 and 36 come back after conversion as scheme 2, periods 4, start 1991:2 and n 3. All three
    // values are exact in binary, so the checker's text can be compared literally.
    const std::string path = dir.path() + "/old.zol";
    testsupport::RunPython(
        "import struct\n"
        "h = bytearray(256); h[0:4] = b'ZOLS'\n"
        "struct.pack_into('<h', h, 6, 3)\n"
        "struct.pack_into('<h', h, 10, 1)\n"
        "struct.pack_into('<hhh', h, 18, 2, 0, 2)\n"
        "e = bytearray(256)\n"
        "struct.pack_into('<h', e, 8, 3)\n"
        "e[10:18] = b'GDPQUART'\n"
        "struct.pack_into('<hhhhh', e, 20, 2, 4, 1991, 2, 1)\n"
        "struct.pack_into('<hh', e, 36, 3, 0)\n"
        "d = bytearray(256)\n"
        "struct.pack_into('<3d', d, 8, 1.5, -2.25, 1e10)\n"
        "open('" + path + "', 'wb').write(h + e + d)\n");
    return path;
  }

  // Needs an open file, since CurrentDedit() is used unchecked. The values go straight into the
  // in-memory record, and count is set with them because the two must agree. Nothing reaches the
  // disk until a save.
  static void AddSeries(const char* name, std::initializer_list<double> values) {
    DeditSeries& record = CurrentDedit()->ReplaceSeries(name, static_cast<int>(values.size()));
    record.values.assign(values);
    record.count = static_cast<std::int32_t>(values.size());
  }

  // Turns a failed save into its message number, so that a test can go on to inspect what is still
  // pending. 0 means the save returned normally; exceptions of other types pass through.
  static int SaveError() {
    try {
      SaveDedit();
    } catch (const InterruptException&) {
      return LastMessageNumber();
    }
    return 0;
  }

 protected:
  testsupport::ScriptedRequests requests_;

 private:
  DeditFileOps savedOps_{};
};

struct ConversionCase {
  const char* name;
  bool linkFails;
};

// Both passes must end with the same bytes in old.r30 and the same converted file, whether the
// original is kept by a link or by a copy. The old records keep numbers 2 and 3 and NEWS takes 4
// and 5, so the size is 5 * 256 = 1280.
TEST_F(DeditFileTest, Version3FileIsKeptAsR30AndRewrittenAsVersion4) {
  if (!testsupport::PythonHas({"struct"})) GTEST_SKIP() << "no python3";
  for (const ConversionCase& c : {ConversionCase{"linked", false}, ConversionCase{"copied", true}}) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteVersion3File();
    const std::string original = testsupport::ReadFile(path);
    // Clears what the first pass left; otherwise its old.r30 would satisfy the comparison below
    // even if the second pass kept nothing. Removing a file that does not exist is not an error
    // here.
    std::filesystem::remove(dir.path() + "/old.r30");
    // EXDEV is what link reports when the two names lie on different file systems, a case where
    // only a copy can keep the original.
    int (*failing)(const char*, const char*) = [](const char*, const char*) {
      errno = EXDEV;
      return -1;
    };
    DeditFileOperations().link = c.linkFails ? failing : ::link;
    requests_.askYesNo = [](const char*, int) { return 1; };
    OpenDeditFile(path, false, false);
    ASSERT_NE(CurrentDedit(), nullptr);
    AddSeries("NEWS", {4, 5});
    EXPECT_EQ(SaveError(), 0);
    EXPECT_EQ(testsupport::ReadFile(dir.path() + "/old.r30"), original);
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/old.$$$"));
    EXPECT_EQ(CheckFile(path),
              "size 1280 tag ZOL4 count 2 inuse 5 first 2 last 4 free 0\n"
              "entry 2 [GDPQUART        ] prev 0 next 4 data 3 scheme 2 periods 4 start 1991:2 n 3\n"
              "data 3 prev 0 next 0\n"
              "values 1.5 -2.25 10000000000\n"
              "entry 4 [NEWS            ] prev 2 next 0 data 5 scheme 0 periods 1 start 2000:1 n 2\n"
              "data 5 prev 0 next 0\n"
              "values 4 5\n");
    // Closes the converted file so that the next pass can write a version-3 file under the same
    // name and open it afresh.
    QuitDedit();
  }
}

TEST_F(DeditFileTest, FailedRenameLeavesTheOldFileUnderItsNameAndTheChangesPending) {
  if (!testsupport::PythonHas({"struct"})) GTEST_SKIP() << "no python3";
  const std::string path = WriteVersion3File();
  const std::string original = testsupport::ReadFile(path);
  requests_.askYesNo = [](const char*, int) { return 1; };
  OpenDeditFile(path, false, false);
  AddSeries("NEWS", {4, 5});
  // Installed after the file is open and the series added, so the failure can only strike during
  // the save.
  DeditFileOperations().rename = [](const char*, const char*) {
    errno = EACCES;
    return -1;
  };
  EXPECT_EQ(SaveError(), 1835);
  EXPECT_EQ(testsupport::ReadFile(path), original) << "the name never lacks its file";
  ASSERT_TRUE(CurrentDedit()->modified);
  ASSERT_NE(CurrentDedit()->FindSeries("NEWS"), nullptr);
  EXPECT_TRUE(CurrentDedit()->FindSeries("NEWS")->modified);

  // With the real rename back, the same pending changes must save without being entered again.
  DeditFileOperations().rename = std::rename;
  EXPECT_EQ(SaveError(), 0);
  EXPECT_NE(CheckFile(path).find("[NEWS            ]"), std::string::npos);
}

TEST_F(DeditFileTest, Version3FileIsNotWrittenWithoutConversion) {
  if (!testsupport::PythonHas({"struct"})) GTEST_SKIP() << "no python3";
  const std::string path = WriteVersion3File();
  const std::string original = testsupport::ReadFile(path);
  // Answers each question with the default it offers; for the conversion that amounts to
  // declining, and the save stops with 1834.
  requests_.askYesNo = [](const char*, int defaultYes) { return defaultYes; };
  OpenDeditFile(path, false, false);
  AddSeries("NEWS", {1});
  EXPECT_EQ(SaveError(), 1834);
  EXPECT_EQ(testsupport::ReadFile(path), original);
  EXPECT_TRUE(CurrentDedit()->modified);
}

// Fails every transfer, as a full disk or a lost device would.
class FailingDevice : public UNITDEVICE {
 public:
  // Seek returns 0, as fseek does on success, while Read and Write report no items moved, so the
  // failure shows up in the transfer itself.
  int Seek(long, int) override { return 0; }
  std::size_t Read(void*, std::size_t, std::size_t) override { return 0; }
  std::size_t Write(const void*, std::size_t, std::size_t) override { return 0; }
  int Put(int, const char*) override { return 0; }
};

TEST_F(DeditFileTest, FailedWriteKeepsThePendingChanges) {
  OpenDeditFile(dir.path() + "/new.zol", true, false);
  AddSeries("X", {1, 2, 3});
  // The device is replaced only once the file is open and X is pending, so creating the file still
  // uses the real one.
  CurrentDedit()->Unit()->SetDevice(new FailingDevice);
  EXPECT_EQ(SaveError(), 1811);
  Dedit& dedit = *CurrentDedit();
  EXPECT_TRUE(dedit.modified);
  DeditSeries* x = dedit.FindSeries("X");
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(x->modified);
  // The values must stay in memory, since the file never received them.
  EXPECT_TRUE(x->inMemory);
  EXPECT_EQ(x->values, (std::vector<double>{1, 2, 3}));
}

// The file keeps a series' start in 16 bits: a workspace series that starts
// past the year 32767 is refused (2000) before any record changes.
TEST_F(DeditFileTest, AStartTheFileCannotKeepLeavesTheRecordsAsTheyWere) {
  CalendarScheme quarterly;
  quarterly.scheme = kSchemePeriodsPerYear;
  quarterly.periods = 4;
  // Quarterly from 32766:1, entries 1 to 4 fall in 32766 and 5 to 8 in 32767, the largest 16-bit
  // year. Entry 9 is 32768:1, the first start that does not fit.
  quarterly.startYear = 32766;
  quarterly.startPeriod = 1;
  SetWorkspaceCalendar(quarterly);
  OpenDeditFile(dir.path() + "/far.zol", true, false);
  InstallSeriesValueKind();
  ResetSeriesTable();
  auto* x = static_cast<SERIES*>(CreateValueOfType(kPoolPermanent, 23));
  auto* data = reinterpret_cast<double*>(x->PrepareForWrite({1, 12}));
  // The data pointer is indexed by entry number, so the values sit at 1 to 12 and each equals its
  // own entry.
  for (int t = 1; t <= 12; ++t) data[t] = t;
  Dedit& dedit = *CurrentDedit();
  ASSERT_NE(StoreWorkspaceSeries(dedit, "KEPT", x, 1, 4), nullptr);
  // Tries to store entries 9 to 12 under the given name: KEPT tests replacing an existing record,
  // LATE adding a new one. Returns 0 if nothing was raised.
  const auto raised = [&](const char* name) {
    try {
      StoreWorkspaceSeries(dedit, name, x, 9, 12);
    } catch (const InterruptException&) {
      return LastMessageNumber();
    }
    return 0;
  };
  EXPECT_EQ(raised("KEPT"), 2000);
  const DeditSeries* kept = dedit.FindSeries("KEPT");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->values, (std::vector<double>{1, 2, 3, 4})) << "the values stored before are kept";
  EXPECT_EQ(kept->dates.startYear, 32766);
  EXPECT_EQ(raised("LATE"), 2000);
  EXPECT_EQ(dedit.FindSeries("LATE"), nullptr) << "no empty record is left behind";
  SetWorkspaceCalendar(CalendarScheme());
  ClearSeriesState();
}

// Entry 1 of the workspace is 2000:1, so a series starting in 2000:3 begins at entry 3, and its
// five values end at 3 + 5 - 1 = 7. The lookup asks for "q" to show that case does not matter.
TEST_F(DeditFileTest, SeriesRangeInTheWorkspaceCalendar) {
  CalendarScheme quarterly;
  quarterly.scheme = kSchemePeriodsPerYear;
  quarterly.periods = 4;
  quarterly.startYear = 2000;
  quarterly.startPeriod = 1;
  SetWorkspaceCalendar(quarterly);
  OpenDeditFile(dir.path() + "/range.zol", true, false);
  AddSeries("Q", {1, 2, 3, 4, 5});
  CalendarScheme& dates = CurrentDedit()->FindSeries("Q")->dates;
  dates = quarterly;
  dates.startPeriod = 3;  // 2000:3 to 2001:3
  std::int32_t first = 0, last = 0;
  SeriesRangeInWorkspace(*CurrentDedit(), "q", first, last);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 7);
  // Starts at 0 so that a call which raises nothing fails the comparison with 1830.
  int raised = 0;
  try {
    SeriesRangeInWorkspace(*CurrentDedit(), "NONE", first, last);
  } catch (const InterruptException&) {
    raised = LastMessageNumber();
  }
  EXPECT_EQ(raised, 1830);
  SetWorkspaceCalendar(CalendarScheme());
}

}  // namespace
