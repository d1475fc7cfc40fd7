// A save killed while it writes (a program's text, a data file, the
// settings) leaves the file it replaces as it was and its new file beside
// it; the next save of that file puts the new contents in place and takes
// the leftover away. A save still under way, and files of the user's that
// only look like leftovers, are never touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/io/durable_file.h"
#include "core/io/replacement_file.h"
#include "core/io/replacing_write.h"
#include "core/messages/message_file.h"
#include "gui/data_file/zolt_file_save.h"
#include "core/settings/settings_file.h"
#include "tests/core/messages/message_fixture.h"
#include "tests/support/killed_child.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::KillThisProcess;

// A program file's save, as a text window writes it: `version` lines, the
// process killed halfway when asked.
void SaveProgramText(const std::string& path, int version, bool dieHalfway) {
  std::string reason;
  const WriteOutcome outcome = WriteReplacing(
      path, false,
      [&](std::FILE* file, const std::string&) {
        for (int i = 0; i < 2000; ++i) {
          if (dieHalfway && i == 1000) {
            std::fflush(file);
            KillThisProcess();
          }
          std::fprintf(file, "PRINT %d %d\n", version, i);
        }
        return WriteOutcome::kWritten;
      },
      reason);
  if (outcome != WriteOutcome::kWritten) throw std::runtime_error("program save failed" + reason);
}

// A data file written whole from a window's list: one series of 500
// values, the process killed while the values are read.
void SaveDataFileWhole(const std::string& path, int version, bool dieHalfway) {
  SeriesListEntry entry;
  std::snprintf(entry.name, sizeof entry.name, "V");
  entry.dates.scheme = kSchemePeriodsPerYear;
  entry.dates.periods = 4;
  entry.dates.startYear = 1990;
  entry.dates.startPeriod = 1;
  entry.observations = 500;
  entry.state = kEntryNew;
  SeriesListEntry second = entry;
  std::snprintf(second.name, sizeof second.name, "W");
  const std::vector<const SeriesListEntry*> entries{&entry, &second};
  WriteEntriesReplacing(
      path, entries,
      [&](const SeriesListEntry& e, double* values) {
        if (dieHalfway && e.name[0] == 'W') KillThisProcess();
        for (int i = 0; i < e.observations; ++i) values[i] = version * 1000.0 + i;
      },
      "Saving File");
}

// The settings: one section rewritten; the kill comes before the new file
// is synced (every file step from the first stops, as in a dead process).
void SaveSettingsSection(const std::string& path, int version, bool dieHalfway) {
  SettingValues values;
  for (int i = 0; i < 300; ++i) values.push_back({"NAME" + std::to_string(i), std::to_string(version)});
  if (dieHalfway) FileFaults() = FileFaultPlan{FileFaultPlan::Action::kStop, 1, 0};
  const bool written = WriteSettingsSection(path, "Settings", values);
  if (dieHalfway) KillThisProcess();
  if (!written) throw std::runtime_error("settings save failed");
}

struct KilledSaveKind {
  const char* name;
  const char* fileName;
  std::function<void(const std::string&, int, bool)> save;
};

class KilledSaveTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  }
  void TearDown() override {
    FileFaults() = FileFaultPlan();
    MessageTest::TearDown();
  }
  testsupport::TempDir dir_;
};

TEST_F(KilledSaveTest, TheNextSaveOfTheFileRemovesWhatAKilledSaveLeftBesideIt) {
  const std::vector<KilledSaveKind> kinds = {
      {"program", "big.zpf", SaveProgramText},
      {"data file", "data.zol", SaveDataFileWhole},
      {"settings", "ZOLT.ini", SaveSettingsSection},
  };
  for (const KilledSaveKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string path = dir_.path() + "/" + kind.fileName;
    kind.save(path, 1, false);
    const std::string first = testsupport::ReadFile(path);
    ASSERT_FALSE(first.empty());
    // Two killed saves in a row: each leaves its own new file, and the
    // second, as it starts, takes away the first's.
    for (int killed = 0; killed < 2; ++killed)
      ASSERT_TRUE(testsupport::RunKilledChild([&] { kind.save(path, 2, true); })) << killed;
    // The old file whole; one leftover beside it.
    EXPECT_EQ(testsupport::ReadFile(path), first);
    std::vector<std::string> files = testsupport::FolderNames(dir_.path());
    EXPECT_EQ(std::count_if(files.begin(), files.end(),
                            [&](const std::string& f) { return f.rfind(std::string(kind.fileName) + ".zolt-", 0) == 0; }),
              1);
    // A file of the user's named like the target is no leftover.
    const std::string keep = dir_.Write(std::string(kind.fileName) + ".backup", "mine");
    kind.save(path, 3, false);
    const std::string third = testsupport::ReadFile(path);
    EXPECT_NE(third, first);
    EXPECT_EQ(testsupport::FolderNames(dir_.path()),
              (std::vector<std::string>{kind.fileName, std::string(kind.fileName) + ".backup"}));
    std::filesystem::remove(keep);
    std::filesystem::remove(path);
  }
}

// A replacement still being written (its maker alive and holding it) is
// not a leftover: a save of the same path by another writer leaves it,
// and only names of the exact pattern are ever removed.
TEST_F(KilledSaveTest, ASaveUnderWayAndLookAlikeNamesStay) {
  const std::string path = dir_.path() + "/p.zpf";
  std::string reason;
  const auto write = [&](const char* text) {
    return WriteReplacing(
        path, false,
        [&](std::FILE* file, const std::string&) {
          return std::fputs(text, file) >= 0 ? WriteOutcome::kWritten : WriteOutcome::kFailed;
        },
        reason);
  };
  ASSERT_EQ(write("one"), WriteOutcome::kWritten) << reason;
  std::string underWay;
  const int fd = CreateReplacementFile(path, underWay);
  ASSERT_GE(fd, 0);
  const std::vector<std::string> lookAlikes = {"p.zpf.zolt-abc", "p.zpf.zolt-abcdefg", "p.zpf.zolt-ab_cde",
                                               "p.zpf.abcdef", "xp.zpf.zolt-abcdef"};
  for (const std::string& name : lookAlikes) dir_.Write(name, "x");
  // A folder of the pattern is not a file.
  std::filesystem::create_directory(path + ".zolt-folder");
  ASSERT_EQ(write("two"), WriteOutcome::kWritten) << reason;
  EXPECT_EQ(testsupport::ReadFile(path), "two");
  EXPECT_TRUE(std::filesystem::exists(underWay));
  for (const std::string& name : lookAlikes) EXPECT_TRUE(std::filesystem::exists(dir_.path() + "/" + name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(path + ".zolt-folder"));
  // Once its maker lets go, it is a leftover like any other.
  close(fd);
  ASSERT_EQ(write("three"), WriteOutcome::kWritten) << reason;
  EXPECT_FALSE(std::filesystem::exists(underWay));
}

}  // namespace
