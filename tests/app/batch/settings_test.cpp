/*
 * Checks how the program's settings are read from an ini file into the process-wide Settings() and
 * written back to it. ReadSettings fills the settings from one section and keeps defaults for what
 * is absent or unusable. WriteExitSettings and WritePreferences each change their own keys in the
 * file and leave the user's other lines as they were. The later tests make the file steps of a
 * write fail or stop one at a time, to show that the old file is either kept whole or fully
 * replaced.
 */
#include "app/batch/settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "core/app/window_requests.h"
#include "core/io/durable_file.h"
#include "core/messages/message_file.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

// Settings() outlives a test, so the defaults are put back after each one. Read replaces the ini
// file in the test's own folder and reads it at once.
class SettingsTest : public testing::Test {
 protected:
  void TearDown() override { Settings() = ProgramSettings{}; }
  void Read(const std::string& ini) { ReadSettings(dir_.Write("ZOLT.ini", ini)); }
  testsupport::TempDir dir_;
};

// This list pins the defaults, so a default changed in the program has to be changed here too.
TEST_F(SettingsTest, AMissingFileLeavesTheDefaults) {
  ReadSettings(dir_.path() + "/none.ini");
  const ProgramSettings& s = Settings();
  EXPECT_EQ(s.batch, "out");
  EXPECT_EQ(s.bufferOut, 1);
  EXPECT_EQ(s.commentWidth, 80);
  EXPECT_EQ(s.editFace, "Courier New");
  EXPECT_EQ(s.editSize, 10);
  EXPECT_EQ(s.fred, "5e1a93b0c62df71e08a45b93c0d26f7e");
  EXPECT_EQ(s.urlFred, "https://api.stlouisfed.org");
  EXPECT_EQ(s.urlOecd, "https://stats.oecd.org");
  EXPECT_TRUE(s.urlUpdate.empty());
  EXPECT_TRUE(s.urlNews.empty());
  EXPECT_EQ(s.urlTimeout, 120);
  EXPECT_EQ(s.indent, 3);
  EXPECT_EQ(s.newWind, 1);
  EXPECT_EQ(s.newOutput, 0);
  EXPECT_EQ(s.dataFormat, 2);
  EXPECT_EQ(s.graphFormat, 201);
  EXPECT_TRUE(s.path.empty());
  EXPECT_TRUE(s.proc.empty());
  EXPECT_TRUE(s.searchPath.empty());
  EXPECT_EQ(s.libFame, "libchli.so");
  EXPECT_EQ(s.libHaver, "libdlxapi.so");
  EXPECT_EQ(s.libCrsp, "libcrsp.so");
}

// BATCH stands first in another section, to show that its value there is not taken. Blanks around
// an equals sign are dropped while blanks inside a value stay, and the unknown key at the end is
// passed over.
TEST_F(SettingsTest, ValuesOfTheProgramSectionReplaceDefaults) {
  Read("[Other]\nBATCH=no\n"
       "[Software\\Quenmark\\ZOLT]\n"
       "BATCH=lst\n"
       "EDITFACE=Liberation Mono With A Name Longer Than Thirty-One\n"
       "EDITSIZE = 12\n"
       "INDENT=x\n"          // not a number: the default stays
       "COMMENTWIDTH=99999\n"  // beyond a small integer: the default stays
       "PROC=/home/me/Start Up.src\n"
       "FAMEDBSERVER=db\n"
       "FAMESERVER=host\n"
       "URLFRED=http://127.0.0.1:8/\n"
       "LIBCRSP=/opt/crsp/lib/libcrsp.so\n"
       "URLOECD=http://127.0.0.1:9\n"
       "URLTIMEOUT=3\n"
       "URLUPDATE=http://127.0.0.1:10\n"
       "URLNEWS=https://news.example\n"
       "OECDDIRECTORY=/data/oecd mei\n"
       "UNKNOWN=1\n");
  const ProgramSettings& s = Settings();
  EXPECT_EQ(s.batch, "lst");
  EXPECT_EQ(s.editFace, "Liberation Mono With A Name Lon");  // 31 characters
  EXPECT_EQ(s.editSize, 12);
  EXPECT_EQ(s.indent, 3);
  EXPECT_EQ(s.commentWidth, 80);
  EXPECT_EQ(s.proc, "/home/me/Start Up.src");
  EXPECT_EQ(s.fameDbServer, "db");
  EXPECT_EQ(s.fameServer, "host");
  EXPECT_EQ(s.urlFred, "http://127.0.0.1:8/");
  EXPECT_EQ(s.libCrsp, "/opt/crsp/lib/libcrsp.so");
  EXPECT_EQ(s.urlOecd, "http://127.0.0.1:9");
  EXPECT_EQ(s.urlTimeout, 3);
  EXPECT_EQ(s.urlUpdate, "http://127.0.0.1:10");
  EXPECT_EQ(s.urlNews, "https://news.example");
  EXPECT_EQ(s.oecdDirectory, "/data/oecd mei");
}

// A count in n_SEARCH wins over the plain SEARCH value, even a count of 0, which gives an empty
// path although SEARCH names /a. SEARCH becomes a single entry when there is no count.
TEST_F(SettingsTest, SearchPathReadsCountedEntriesOrThePlainValue) {
  struct Case {
    std::string values;
    std::vector<std::string> path;
  };
  const Case cases[] = {
      {"SEARCH=/only\n", {"/only"}},
      {"n_SEARCH=3\n0_SEARCH=/a\n1_SEARCH=/b\n2_SEARCH=/c\nSEARCH=/a\n", {"/a", "/b", "/c"}},
      {"n_SEARCH=3\n0_SEARCH=/a\n2_SEARCH=/c\n", {"/a"}},  // stops at the first missing entry
      {"n_SEARCH=0\nSEARCH=/a\n", {}},
      {"", {}},
  };
  // The cases share the global settings, so a path left over from the case before would show: the
  // count of 0 has to clear the /a read just ahead of it.
  for (const Case& c : cases) {
    Read("[Software\\Quenmark\\ZOLT]\n" + c.values);
    EXPECT_EQ(Settings().searchPath, c.path) << c.values;
  }
}

TEST_F(SettingsTest, TheFileLivesInTheUsersConfigurationFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // The text is copied because the pointer from getenv may no longer be valid once the variable is
  // changed.
  const std::string keep = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  EXPECT_EQ(SettingsFilePath(), "/x/conf/Quenmark/ZOLT.ini");
  unsetenv("XDG_CONFIG_HOME");
  // HOME has to be set for this check, as a std::string cannot be made from a null pointer.
  EXPECT_EQ(SettingsFilePath(), std::string(std::getenv("HOME")) + "/.config/Quenmark/ZOLT.ini");
  if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
}

// Keys are matched by their beginning: PROCEDURES goes to PROC and FREDKEY to FRED, while URLFRED
// merely contains FRED and goes to its own setting. A new setting whose name begins an existing
// key could therefore take that key's value, depending on their order.
TEST_F(SettingsTest, AValueGoesToTheFirstSettingWhoseNameBeginsIt) {
  Read("[Software\\Quenmark\\ZOLT]\nPROCEDURES=/p/start.src\nFREDKEY=k\nURLFRED=http://u\n");
  EXPECT_EQ(Settings().proc, "/p/start.src");
  EXPECT_EQ(Settings().fred, "k");
  EXPECT_EQ(Settings().urlFred, "http://u");
}

// Gives the entries in the form the file uses, type,path, so that a mismatch prints as readable
// text.
std::vector<std::string> Paths(const RecentList& list) {
  std::vector<std::string> paths;
  for (const RecentEntry& e : list.Entries()) paths.push_back(std::to_string(e.type) + "," + e.path);
  return paths;
}

// Skipped entries leave no gap: MRU1 and MRU3 become the first two files. A folder loses its
// closing slash, so /data/ is kept as /data, but the root stays as a single slash.
TEST_F(SettingsTest, RecentListsAreReadInPlaceSkippingWhatDoesNotParse) {
  Read("[Software\\Quenmark\\ZOLT]\n"
       "MRU1=2,/data/a.zpf\n"
       "MRU2=abc\n"           // no type: skipped
       "MRU3=101,/data/b c.zol\n"
       "MRU4=5,\n"            // no path: skipped
       "MRU10=3,/data/ten\n"  // beyond nine
       "MRUDIR1=0,/data/\n"
       "MRUDIR2=0,/\n");
  EXPECT_EQ(Paths(Settings().recentFiles), (std::vector<std::string>{"2,/data/a.zpf", "101,/data/b c.zol"}));
  EXPECT_EQ(Paths(Settings().recentFolders), (std::vector<std::string>{"0,/data", "0,/"}));
}

// The settings written at an exit, read back.
class ExitSettingsTest : public SettingsTest {
 protected:
  // The failure tests compare the texts of alerts, so the message file is open while they run.
  void SetUp() override {
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  }
  // The fault plan is process-wide. A test that an ASSERT ends early could leave one in force, and
  // it would then act on the file steps of later tests.
  void TearDown() override {
    FileFaults() = FileFaultPlan();
    CloseMessageFile();
    SettingsTest::TearDown();
  }
  testsupport::AlertCapture capture_;
  std::vector<std::string>& alerts = testsupport::AlertCapture::Texts();
};

// The comment, the odd spacing, the foreign MRU1 and the section after the program's own are there
// so that a writer touching more than its own lines is noticed.
const char* const kUserFile =
    "; my settings\n"
    "[Other]\nMRU1=7,/not/ours\n\n"
    "[Software\\Quenmark\\ZOLT]\n"
    "BATCH = lst\n"
    "URLFRED=http://127.0.0.1:8/\n"
    "DATAFORMAT=2\n"
    "MRU1=2,/old.zpf\n"
    "\n"
    "[Later]\nkeep=me\n";

TEST_F(ExitSettingsTest, WrittenThenReadTheListsAreEqualAndEveryOtherLineStays) {
  const std::string ini = dir_.Write("ZOLT.ini", kUserFile);
  ReadSettings(ini);
  // The new entry goes on top, so /old.zpf, read as MRU1, is written as MRU2.
  Settings().recentFiles.MoveToTop({"/data/a.zpf", 2});
  Settings().recentFolders.MoveToTop({"/data", 0});
  Settings().dataFormat = 5;
  Settings().fameServer = "host";
  Settings().batch = "changed";  // written only by the preferences dialog
  Settings().urlFred = "changed";  // never written
  // These are copies, because the second ReadSettings replaces the lists inside Settings().
  const RecentList files = Settings().recentFiles, folders = Settings().recentFolders;
  ASSERT_TRUE(WriteExitSettings(ini));
  // A key already in the section is replaced where it stands, as DATAFORMAT goes from 2 to 5.
  // Missing keys are added at the section's end, before the blank line that parts it from [Later],
  // and empty values are written too. BATCH keeps even its spacing.
  EXPECT_EQ(testsupport::ReadFile(ini),
            "; my settings\n"
            "[Other]\nMRU1=7,/not/ours\n\n"
            "[Software\\Quenmark\\ZOLT]\n"
            "BATCH = lst\n"
            "URLFRED=http://127.0.0.1:8/\n"
            "DATAFORMAT=5\n"
            "MRU1=2,/data/a.zpf\n"
            "MRU2=2,/old.zpf\n"
            "MRUDIR1=0,/data\n"
            "GRAPHFORMAT=201\n"
            "FAMEDBLOCAL=\n"
            "FAMESERVER=host\n"
            "FAMEDBSERVER=\n"
            "OECDDIRECTORY=\n"
            "\n"
            "[Later]\nkeep=me\n");
  ReadSettings(ini);
  EXPECT_EQ(Settings().recentFiles.Entries(), files.Entries());
  EXPECT_EQ(Settings().recentFolders.Entries(), folders.Entries());
  EXPECT_EQ(Settings().dataFormat, 5);
  EXPECT_TRUE(alerts.empty());
}

// Entries are numbered from 0 and the count comes last, so two folders give 0_SEARCH, 1_SEARCH and
// n_SEARCH=2. The plain SEARCH value comes from its own setting, not from the list.
TEST_F(SettingsTest, PreferencesWriteTheFirstTableThenTheCountedSearchPath) {
  Settings().searchPath = {"a", "b"};
  Settings().search = "a";
  const SettingValues values = PreferenceSettingValues(Settings());
  std::vector<std::string> names;
  for (const auto& [name, value] : values) names.push_back(name + "=" + value);
  EXPECT_EQ(names, (std::vector<std::string>{
                       "BATCH=out", "BUFFEROUT=1", "VORN=", "CITIBASE=", "CRSP=", "COMMENTWIDTH=80",
                       "EDITFACE=Courier New", "EDITSIZE=10", "FRED=5e1a93b0c62df71e08a45b93c0d26f7e", "HAVER=",
                       "INDENT=3", "NEWWIND=1", "NEWOUTPUT=0", "ONEGRAPH=0", "PATH=", "PROC=", "SEARCH=a", "SERIES=0",
                       "0_SEARCH=a", "1_SEARCH=b", "n_SEARCH=2"}));
}

TEST_F(ExitSettingsTest, TheNewFileIsRenamedOverTheOldOne) {
  const std::string ini = dir_.Write("ZOLT.ini", kUserFile);
  const auto before = std::filesystem::status(ini);
  // The new file exists beside the old one before the rename, so the two inode numbers must
  // differ. Writing in place would keep the number.
  struct stat old, now;
  ASSERT_EQ(stat(ini.c_str(), &old), 0);
  ASSERT_TRUE(WriteExitSettings(ini));
  ASSERT_EQ(stat(ini.c_str(), &now), 0);
  EXPECT_NE(old.st_ino, now.st_ino);  // never written in place
  // A newly created file gets its permissions from the process, so the old file's have to be
  // carried over.
  EXPECT_EQ(std::filesystem::status(ini).permissions(), before.permissions());
}

// Two levels of folders are absent here, and the section heading has to be written as well since
// there are no old lines to keep.
TEST_F(ExitSettingsTest, AMissingFileAndFolderAreMade) {
  const std::string ini = dir_.path() + "/conf/Quenmark/ZOLT.ini";
  ASSERT_TRUE(WriteExitSettings(ini));
  ReadSettings(ini);
  EXPECT_EQ(Settings().dataFormat, 2);
  EXPECT_NE(testsupport::ReadFile(ini).find("[Software\\Quenmark\\ZOLT]\nDATAFORMAT=2\n"), std::string::npos);
}

// The iterator promises no order of names, which does not matter while the expected list has one
// name.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  return names;
}

// Both writers of the settings file: at exit, and the preferences made
// permanent; each with the change it is to write.
struct SettingsWriter {
  const char* name;
  bool (*write)(const std::string& iniPath);
  // Runs between reading and writing, and must lead to the line in written, which the user's file
  // does not hold; that line tells the new file from the old.
  void (*change)();
  const char* written;  // a line the written file holds
};
const SettingsWriter kSettingsWriters[] = {
    {"exit", WriteExitSettings, [] { Settings().recentFiles.MoveToTop({"/data/new.zpf", 2}); },
     "MRU1=2,/data/new.zpf\n"},
    {"preferences", WritePreferences, [] { Settings().batch = "new"; }, "BATCH=new\n"},
};

// Each run lets the plan act at one step further on, and the loop ends with the first run that
// finishes before reaching its step. If a write takes 5 steps, runs 1 to 5 are disturbed at steps
// 1 to 5, and run 6 counts 5 steps, succeeds and breaks out.
TEST_F(ExitSettingsTest, AWriteFailingOrStoppedAtAnyStepLeavesTheOldFileWhole) {
  const std::string ini = dir_.Write("ZOLT.ini", kUserFile);
  for (const SettingsWriter& writer : kSettingsWriters) {
    for (const auto action : {FileFaultPlan::Action::kFail, FileFaultPlan::Action::kStop}) {
      for (long at = 1;; ++at) {
        SCOPED_TRACE(std::string(writer.name) + " step " + std::to_string(at));
        // The change made by the run before is still in memory, so the settings are read afresh
        // from the restored file.
        ReadSettings(ini);
        writer.change();
        alerts.clear();
        FileFaults() = FileFaultPlan{action, at, 0};
        const bool written = writer.write(ini);
        // The count is part of the plan, so it is taken before the plan is replaced. The plan is
        // replaced before the test does its own work on the files.
        const long steps = FileFaults().steps;
        FileFaults() = FileFaultPlan();
        // Without this check a writer that counts no steps would leave the loop on its first run
        // with nothing tested.
        if (at == 1) {
          ASSERT_GE(steps, 1) << "the write took no step that can fail";
        }
        const std::string now = testsupport::ReadFile(ini);
        // A failed write removes its new file; a killed process may leave it.
        if (action == FileFaultPlan::Action::kFail) {
          EXPECT_EQ(FilesIn(dir_.path()), (std::vector<std::string>{"ZOLT.ini"}));
        }
        if (steps < at) {  // no step failed: written
          EXPECT_TRUE(written);
          EXPECT_NE(now.find(writer.written), std::string::npos);
          dir_.Write("ZOLT.ini", kUserFile);
          break;
        }
        if (!written) {
          EXPECT_EQ(now, kUserFile);
          // A stopped write may leave its new file behind. The folder is emptied because the next
          // writer's kFail runs expect to find ZOLT.ini alone.
          std::filesystem::remove_all(dir_.path());
          std::filesystem::create_directory(dir_.path());
          ASSERT_EQ(alerts.size(), 1u);
          // Searching backwards from position 0 can match at the start alone, so this tests how
          // the alert begins and leaves open what follows the path.
          EXPECT_EQ(alerts[0].rfind("1885 The settings could not be saved in " + ini, 0), 0u) << alerts[0];
        } else {
          // Stopped only once the new file was in place.
          EXPECT_NE(now.find(writer.written), std::string::npos);
        }
        dir_.Write("ZOLT.ini", kUserFile);
      }
    }
  }
}

// A file that exists but cannot be read must not be treated like a missing one, which would be
// made anew. A folder fails to read as a file even for a user whom permission bits do not stop.
TEST_F(ExitSettingsTest, AFileThatCannotBeReadIsNotReplaced) {
  const std::string ini = dir_.path() + "/ZOLT.ini";
  std::filesystem::create_directory(ini);  // a folder where the file should be
  EXPECT_FALSE(WriteExitSettings(ini));
  EXPECT_TRUE(std::filesystem::is_directory(ini));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].rfind("1885 ", 0), 0u);
}

}  // namespace
