// ZOLTDATA.ini: the recent files and folders are all the data manager
// keeps, in a section of their own, written through a new file renamed
// over the old one; and the recent files and dropped files open windows.
#include <cstdlib>
#include <string>

#include "core/io/durable_file.h"
#include "datamanager/data_manager_settings.h"
#include "tests/datamanager/data_manager_fixture.h"

namespace {

class DataManagerSettingsTest : public DataManagerTest {
 protected:
  std::string Ini(const std::string& text) { return folder_.Write("ZOLTDATA.ini", text); }
  std::string MakeNative(const std::string& name) {
    const std::string program = "ALLOCATE 3\nSET x = T\nOPEN COPY " + name + "\nCOPY(FORMAT=ZOL) / x\nCLOSE COPY\n";
    EXPECT_EQ(folder_.Run(program, "make.zpf").status, 0);
    return folder_.path() + "/" + name;
  }
};

TEST_F(DataManagerSettingsTest, TheFileSitsBesideTheWorkbenchsInTheUsersFolder) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string keep = saved ? saved : "";
  setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  EXPECT_EQ(DataManagerSettingsPath(), "/x/conf/Quenmark/ZOLTDATA.ini");
  if (saved) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

TEST_F(DataManagerSettingsTest, TheRecentListsAreReadFromTheirSectionAndWrittenBackAlone) {
  const std::string ini = Ini(
      "[Software\\Quenmark\\ZOLT]\nMRU1=101,/workbench/w.zol\n"
      "[Software\\Quenmark\\ZOLTDATA]\nMRU1=101,/data/a.zol\nMRU2=bad\nMRU3=101,/data/b c.zol\nMRUDIR1=0,/data/\n");
  ReadDataManagerSettings(ini, *app_);
  ASSERT_EQ(app_->RecentFiles().Count(), 2);
  EXPECT_EQ(app_->RecentFiles().Entries()[0].path, "/data/a.zol");
  EXPECT_EQ(app_->RecentFiles().Entries()[1].path, "/data/b c.zol");
  ASSERT_EQ(app_->RecentDirectories().Count(), 1);
  EXPECT_EQ(app_->RecentDirectories().Entries()[0].path, "/data");
  app_->AddItem("/data/new.zol", 101);
  ASSERT_TRUE(WriteDataManagerSettings(ini, *app_));
  EXPECT_EQ(testsupport::ReadFile(ini),
            "[Software\\Quenmark\\ZOLT]\nMRU1=101,/workbench/w.zol\n"
            "[Software\\Quenmark\\ZOLTDATA]\nMRU1=101,/data/new.zol\nMRU2=101,/data/a.zol\nMRU3=101,/data/b c.zol\n"
            "MRUDIR1=0,/data\n");
}

// A write whose sync fails leaves the old file whole and says so.
TEST_F(DataManagerSettingsTest, AFailedWriteLeavesTheOldFile) {
  const std::string ini = Ini("[Software\\Quenmark\\ZOLTDATA]\nMRU1=101,/data/a.zol\n");
  app_->AddItem("/data/new.zol", 101);
  FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
  EXPECT_FALSE(WriteDataManagerSettings(ini, *app_));
  FileFaults() = FileFaultPlan();
  EXPECT_EQ(testsupport::ReadFile(ini), "[Software\\Quenmark\\ZOLTDATA]\nMRU1=101,/data/a.zol\n");
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].rfind("1885 The settings could not be saved in " + ini, 0), 0u) << Alerts()[0];
}

// A recent file goes to the top whether it opened or not; every dropped
// file opens in a window of its own, the last one active.
TEST_F(DataManagerSettingsTest, RecentAndDroppedFilesOpenWindows) {
  const std::string a = MakeNative("a.zol"), b = MakeNative("b.zol"), c = MakeNative("c.zol");
  app_->AddItem(a, 101);
  app_->AddItem(folder_.path() + "/gone.zol", 101);
  app_->OpenRecent(a, 101);
  EXPECT_EQ(app_->RecentFiles().Entries()[0].path, a);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->Path(), a);
  app_->OpenRecent(folder_.path() + "/gone.zol", 101);
  EXPECT_EQ(app_->RecentFiles().Entries()[0].path, folder_.path() + "/gone.zol");
  EXPECT_EQ(Current()->Path(), a);
  app_->DropFiles({b, c});
  int windows = 0;
  for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) ++windows;
  EXPECT_EQ(windows, 3);
  EXPECT_EQ(Current()->Path(), c);
}

}  // namespace
