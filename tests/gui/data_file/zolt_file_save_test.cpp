// Writing a data window's entries into native files: the changes into the
// file the window is on, through its journal, and chosen entries into a
// new file that replaces its path only once whole. A write that fails at
// any step leaves the file byte for byte as it was.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/io/durable_file.h"
#include "core/io/unit.h"
#include "core/messages/message_file.h"
#include "core/text/disk_file.h"
#include "dataio/zolt_core.h"
#include "gui/data_file/series_clipboard.h"
#include "gui/data_file/zolt_entry_records.h"
#include "gui/data_file/zolt_file_save.h"
#include "tests/core/messages/message_fixture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

// An entry with `count` values start, start + step, ... kept in `store`.
SeriesListEntry SaveTestEntry(const char* name, int count, double start, double step, std::vector<double>& store,
                              const char* comment = nullptr) {
  SeriesListEntry entry;
  std::snprintf(entry.name, sizeof entry.name, "%s", name);
  if (comment) {
    entry.commentCount = 1;
    std::snprintf(entry.comment1, sizeof entry.comment1, "%s", comment);
  }
  entry.dates.scheme = kSchemePeriodsPerYear;
  entry.dates.periods = 4;
  entry.dates.startYear = 1990;
  entry.dates.startPeriod = 2;
  entry.observations = count;
  store.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) store[static_cast<std::size_t>(i)] = start + step * i;
  entry.newValues = store.data();
  entry.state = kEntryNew;
  return entry;
}

void CopyNewValues(const SeriesListEntry& entry, double* values) {
  std::copy(entry.newValues, entry.newValues + entry.observations, values);
}

struct SavedSeries {
  std::string name;
  std::string comment;
  CalendarScheme dates;
  std::vector<double> values;
  std::int32_t record = 0, firstData = 0;
};

// Every series of a native file, read by a fresh engine after the file's
// chains were checked.
std::vector<SavedSeries> ReadSavedFile(const std::string& path) {
  std::FILE* file = OpenDiskFile(path.c_str(), kFileBinary);
  EXPECT_NE(file, nullptr) << path;
  ZOLTCore engine;
  std::vector<SavedSeries> out;
  if (!file || !engine.AttachFile(file, path)) return out;
  engine.CheckChains();
  while (engine.NextEntry()) {
    SeriesListEntry entry;
    LoadEntryHeader(engine, entry);
    SavedSeries s{entry.name, entry.commentCount ? entry.comment1 : "", entry.dates, {}, engine.CurrentEntry(),
                  engine.FirstDataRecord()};
    s.values.resize(static_cast<std::size_t>(entry.observations));
    engine.ReadValues(entry.observations, s.values.data());
    out.push_back(std::move(s));
  }
  return out;
}

std::vector<std::string> SaveTestFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class ZOLTFileSaveTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    path_ = dir_.path() + "/three.zol";
  }
  void TearDown() override {
    FileFaults() = FileFaultPlan();
    MessageTest::TearDown();
  }

  // A (40 values), B (70) and C (35) written as a new file.
  void WriteThree() {
    entries_.clear();
    entries_.push_back(SaveTestEntry("A", 40, 1, 1, a_, "first"));
    entries_.push_back(SaveTestEntry("B", 70, 100, 0.5, b_));
    entries_.push_back(SaveTestEntry("C", 35, -3, -0.25, c_, "third"));
    WriteEntriesReplacing(path_, Pointers(), CopyNewValues, "Saving File");
  }
  std::vector<const SeriesListEntry*> Pointers() const {
    std::vector<const SeriesListEntry*> p;
    for (const SeriesListEntry& e : entries_) p.push_back(&e);
    return p;
  }
  // Attaches the engine for update and lists the file's series as a window
  // that has just read its directory does.
  void OpenForUpdate() {
    engine_.CloseOwnedUnit();
    std::FILE* file = OpenDiskFile(path_.c_str(), kFileUpdate | kFileBinary);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(engine_.AttachFile(file, path_), 1);
    entries_.clear();
    engine_.ReleaseEntry();
    while (engine_.NextEntry()) {
      SeriesListEntry entry;
      LoadEntryHeader(engine_, entry);
      entry.sourceRecord = engine_.CurrentEntry();
      entries_.push_back(entry);
    }
    engine_.ReleaseEntry();
  }
  // B deleted, C renamed CC, A given new values, D added.
  void EditThree() {
    entries_[1].state = kEntryDeleted;
    std::snprintf(entries_[2].name, sizeof entries_[2].name, "CC");
    entries_[2].state = kEntryHeaderChanged;
    newA_.clear();
    for (int i = 0; i < 40; ++i) newA_.push_back(1000.0 + i);
    entries_[0].newValues = newA_.data();
    entries_[0].state = kEntryValuesChanged;
    entries_.push_back(SaveTestEntry("D", 50, 7, 7, d_));
  }
  std::string DataRecordsOf(const std::string& bytes, const SavedSeries& s) {
    std::string records;
    for (std::int32_t k = s.firstData; k != 0;) {
      records += bytes.substr(static_cast<std::size_t>(k - 1) * 256, 256);
      std::int32_t next;
      std::memcpy(&next, bytes.data() + static_cast<std::size_t>(k - 1) * 256 + 4, 4);
      k = next;
    }
    return records;
  }

  testsupport::TempDir dir_;
  std::string path_;
  std::vector<SeriesListEntry> entries_;
  std::vector<double> a_, b_, c_, d_, newA_;
  ZOLTCore engine_;
};

TEST_F(ZOLTFileSaveTest, SaveWritesWhatChangedAndLeavesARenamedSeriesRecordsAlone) {
  WriteThree();
  const std::string before = testsupport::ReadFile(path_);
  const std::vector<SavedSeries> old = ReadSavedFile(path_);
  ASSERT_EQ(old.size(), 3u);
  OpenForUpdate();
  EditThree();
  SaveEntryChanges(engine_, Pointers());
  engine_.CloseOwnedUnit();

  const std::vector<SavedSeries> saved = ReadSavedFile(path_);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].name, "A");
  EXPECT_EQ(saved[0].comment, "first");
  EXPECT_EQ(saved[0].values, newA_);
  EXPECT_EQ(saved[1].name, "CC");
  EXPECT_EQ(saved[1].comment, "third");
  EXPECT_EQ(saved[1].values, c_);
  // Quarterly from 1990:2, as written.
  EXPECT_EQ(saved[1].dates.scheme, kSchemePeriodsPerYear);
  EXPECT_EQ(saved[1].dates.periods, 4);
  EXPECT_EQ(saved[1].dates.startYear, 1990);
  EXPECT_EQ(saved[1].dates.startPeriod, 2);
  EXPECT_EQ(saved[2].name, "D");
  EXPECT_EQ(saved[2].values, d_);
  // The renamed series keeps its directory record and its data records,
  // byte for byte.
  EXPECT_EQ(saved[1].record, old[2].record);
  const std::string after = testsupport::ReadFile(path_);
  EXPECT_EQ(DataRecordsOf(after, saved[1]), DataRecordsOf(before, old[2]));
  EXPECT_FALSE(std::filesystem::exists(path_ + "-journal"));
}

TEST_F(ZOLTFileSaveTest, ASecondSaveOfTheListReadAgainWritesNothing) {
  WriteThree();
  OpenForUpdate();
  EditThree();
  SaveEntryChanges(engine_, Pointers());
  OpenForUpdate();
  const std::string once = testsupport::ReadFile(path_);
  SaveEntryChanges(engine_, Pointers());
  engine_.CloseOwnedUnit();
  EXPECT_EQ(testsupport::ReadFile(path_), once);
}

// A series saved as new, then deleted and saved, frees its records once:
// the file's chains stay sound and the next series reuses them.
TEST_F(ZOLTFileSaveTest, ASavedNewSeriesDeletedAndSavedIsFreedOnce) {
  WriteThree();
  OpenForUpdate();
  entries_.push_back(SaveTestEntry("E", 62, 1, 1, d_));
  SaveEntryChanges(engine_, Pointers());
  OpenForUpdate();
  ASSERT_EQ(entries_.size(), 4u);
  const std::int32_t inUse = engine_.Header().recordsInUse;
  entries_[3].state = kEntryDeleted;
  SaveEntryChanges(engine_, Pointers());
  OpenForUpdate();
  SaveEntryChanges(engine_, Pointers());
  EXPECT_EQ(engine_.SeriesCount(), 3);
  // E's directory record and its two data records come back first.
  std::vector<double> f;
  entries_.push_back(SaveTestEntry("F", 62, 2, 2, f));
  SaveEntryChanges(engine_, Pointers());
  EXPECT_EQ(engine_.Header().recordsInUse, inUse);
  engine_.CloseOwnedUnit();
  const std::vector<SavedSeries> saved = ReadSavedFile(path_);
  ASSERT_EQ(saved.size(), 4u);
  EXPECT_EQ(saved[3].name, "F");
  EXPECT_EQ(saved[3].values, f);
}

// A save that fails at any step of its writes (the journal, the file, the
// syncs) raises 1811 and leaves the file byte for byte; the engine then
// saves the same changes whole.
TEST_F(ZOLTFileSaveTest, SaveFailingAtEveryStepLeavesTheFileAndSavesLater) {
  WriteThree();
  const std::string before = testsupport::ReadFile(path_);
  int failures = 0;
  for (long step = 1;; ++step) {
    OpenForUpdate();
    EditThree();
    FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, step, 0};
    const int raised = RaisedNumber([&] { SaveEntryChanges(engine_, Pointers()); });
    FileFaults() = FileFaultPlan();
    // Past the commit only the folder's sync is left, which warns.
    if (raised == 0) break;
    ++failures;
    EXPECT_EQ(raised, 1811) << step;
    engine_.CloseOwnedUnit();
    // Opening plays back what the failed save left.
    (void)ReadSavedFile(path_);
    EXPECT_EQ(testsupport::ReadFile(path_), before) << step;
    EXPECT_EQ(SaveTestFiles(dir_.path()), std::vector<std::string>{"three.zol"}) << step;
    ASSERT_LT(step, 100);
  }
  EXPECT_GE(failures, 3);
  engine_.CloseOwnedUnit();
  const std::vector<SavedSeries> saved = ReadSavedFile(path_);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].values, newA_);
}

// A save cut short (the process gone after its journal and part of the
// file's writes) and then Save As of other entries over the same path: the
// new file is what a later open reads, never patched with the old file's
// journal.
TEST_F(ZOLTFileSaveTest, ANewFileOverAnInterruptedSaveIsNotPatchedByItsJournal) {
  WriteThree();
  OpenForUpdate();
  EditThree();
  FileFaults() = FileFaultPlan{FileFaultPlan::Action::kStop, 6, 0};
  EXPECT_EQ(RaisedNumber([&] { SaveEntryChanges(engine_, Pointers()); }), 1811);
  FileFaults() = FileFaultPlan();
  engine_.CloseOwnedUnit();
  ASSERT_TRUE(std::filesystem::exists(path_ + "-journal"));
  std::vector<double> x;
  entries_.clear();
  entries_.push_back(SaveTestEntry("X", 300, 5, 2, x));
  WriteEntriesReplacing(path_, Pointers(), CopyNewValues, "Saving File");
  EXPECT_EQ(SaveTestFiles(dir_.path()), std::vector<std::string>{"three.zol"});
  const std::vector<SavedSeries> saved = ReadSavedFile(path_);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].name, "X");
  EXPECT_EQ(saved[0].values, x);
}

// The engine stays usable after a failed save: the same entries save whole
// without reopening the file.
TEST_F(ZOLTFileSaveTest, AFailedSaveLeavesTheEngineWhereItStood) {
  WriteThree();
  OpenForUpdate();
  EditThree();
  FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
  EXPECT_EQ(RaisedNumber([&] { SaveEntryChanges(engine_, Pointers()); }), 1811);
  FileFaults() = FileFaultPlan();
  SaveEntryChanges(engine_, Pointers());
  engine_.CloseOwnedUnit();
  const std::vector<SavedSeries> saved = ReadSavedFile(path_);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[1].name, "CC");
  EXPECT_EQ(saved[1].values, c_);
}

// Writing the list over the file its values are read from keeps every
// value: the new file is made beside it.
TEST_F(ZOLTFileSaveTest, WritingOverTheFileTheValuesComeFromKeepsThem) {
  WriteThree();
  OpenForUpdate();
  const auto fromFile = [&](const SeriesListEntry& entry, double* values) {
    engine_.SelectEntry(entry.sourceRecord);
    engine_.ReadValues(entry.observations, values);
  };
  WriteEntriesReplacing(path_, Pointers(), fromFile, "Saving File");
  engine_.CloseOwnedUnit();
  const std::vector<SavedSeries> saved = ReadSavedFile(path_);
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].values, a_);
  EXPECT_EQ(saved[1].values, b_);
  EXPECT_EQ(saved[2].values, c_);
  EXPECT_EQ(SaveTestFiles(dir_.path()), std::vector<std::string>{"three.zol"});
}

// A new file that cannot grow past each record boundary in turn (a full
// disk, a size limit), or cannot be synced, is never put in place: the old
// file stays byte for byte and nothing is left beside it.
TEST_F(ZOLTFileSaveTest, ANewFileFailingAtEveryWriteNeverReplacesTheOld) {
  WriteThree();
  const std::string before = testsupport::ReadFile(path_);
  std::vector<double> big;
  entries_.push_back(SaveTestEntry("BIG", 400, 1, 1, big));
  // The header, A, B, C (a directory record and their data records each) and BIG.
  const long whole = 256L * (1 + 3 + 4 + 3 + 14);
  for (long limit = 0; limit < whole; limit += 256) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit cap{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
      setrlimit(RLIMIT_FSIZE, &cap);
      const int raised = RaisedNumber([&] { WriteEntriesReplacing(path_, Pointers(), CopyNewValues, "Saving File"); });
      _exit(raised == 1811 || raised == 1954 ? 1 : raised == 0 ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << limit;
    EXPECT_EQ(WEXITSTATUS(status), 1) << limit;
    EXPECT_EQ(testsupport::ReadFile(path_), before) << limit;
    EXPECT_EQ(SaveTestFiles(dir_.path()), std::vector<std::string>{"three.zol"}) << limit;
  }
  FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
  EXPECT_EQ(RaisedNumber([&] { WriteEntriesReplacing(path_, Pointers(), CopyNewValues, "Saving File"); }), 1954);
  FileFaults() = FileFaultPlan();
  EXPECT_EQ(testsupport::ReadFile(path_), before);
  EXPECT_EQ(SaveTestFiles(dir_.path()), std::vector<std::string>{"three.zol"});
  WriteEntriesReplacing(path_, Pointers(), CopyNewValues, "Saving File");
  EXPECT_EQ(testsupport::ReadFile(path_).size(), static_cast<std::size_t>(whole));
}

}  // namespace

namespace {

// The series clipboard is a file of its own in $TMPDIR: a new Copy's file
// replaces the one before, and the last goes when the process exits.
TEST(SeriesClipboardFile, LivesInTheTemporaryFolderAndGoesAtExit) {
  testsupport::TempDir folder;
  const char* saved = std::getenv("TMPDIR");
  const std::string savedTmp = saved ? saved : "";
  setenv("TMPDIR", folder.path().c_str(), 1);
  const std::string first = RenewSeriesClipboard();
  const std::string second = RenewSeriesClipboard();
  EXPECT_EQ(std::filesystem::path(second).parent_path(), folder.path());
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_TRUE(std::filesystem::exists(second));
  EXPECT_EQ(SeriesClipboardPath(), second);
  DropSeriesClipboard();
  EXPECT_FALSE(HasSeriesClipboard());
  EXPECT_FALSE(std::filesystem::exists(second));
  // The child's exit runs the static destructors; nothing buffered here
  // may be written twice.
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RenewSeriesClipboard();
    std::exit(HasSeriesClipboard() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
  if (saved) setenv("TMPDIR", savedTmp.c_str(), 1);
  else unsetenv("TMPDIR");
}

}  // namespace
