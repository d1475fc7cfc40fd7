// The recent files and folders: their order, their limit of nine, how
// folders are kept, the File menu's pop-ups and the commands of their
// items, on the recording window system.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/app/window_requests.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/recent_lists.h"
#include "gui/framework/working_folder.h"
#include "platform/gui_calls.h"
#include "platform/recording_window_system.h"
#include "tests/support/alert_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::MenuEntry;

// Stands in for opening a file: each entry handed to OpenRecent is kept in opened, in order, so a
// test can check that a menu command passed on both the path and the type.
class RecordingManager : public EMRUManager {
 public:
  std::vector<RecentEntry> opened;

 protected:
  void OpenRecent(const std::string& path, int type) override { opened.push_back({path, type}); }
};

// Keeps the list's own order, newest first, and passes a gap on as an empty string, which the
// SetAt test depends on.
std::vector<std::string> Paths(const RecentList& list) {
  std::vector<std::string> paths;
  for (const RecentEntry& e : list.Entries()) paths.push_back(e.path);
  return paths;
}

TEST(RecentList, ATenthFileDropsTheOldestAndARepeatedPathMovesUpWithoutADuplicate) {
  RecentList list;
  // Ten entries go in, one above the limit. Each goes to the top, so the list runs from f10 down
  // to f2. The type equals the file's number, so f5 starts with type 5.
  for (int i = 1; i <= 10; ++i) list.MoveToTop({"/data/f" + std::to_string(i) + ".zpf", i});
  ASSERT_EQ(list.Count(), 9);
  EXPECT_EQ(list.Entries().front().path, "/data/f10.zpf");
  EXPECT_EQ(list.Entries().back().path, "/data/f2.zpf");  // f1 fell off
  // The path alone identifies an entry. f5 stands at index 5, behind f10 to f6; it moves to index
  // 0, its type changes from 5 to 55, and the count stays at nine.
  list.MoveToTop({"/data/f5.zpf", 55});
  EXPECT_EQ(list.Count(), 9);
  const std::vector<std::string> paths = Paths(list);
  EXPECT_EQ((std::vector<std::string>(paths.begin(), paths.begin() + 3)),
            (std::vector<std::string>{"/data/f5.zpf", "/data/f10.zpf", "/data/f9.zpf"}));
  EXPECT_EQ(list.Entries().front().type, 55);
  // Names differing in case are two files.
  list.MoveToTop({"/data/F5.zpf", 1});
  // Had case been ignored, the old f5 would have been replaced and f10 would stand second.
  EXPECT_EQ(Paths(list)[0], "/data/F5.zpf");
  EXPECT_EQ(Paths(list)[1], "/data/f5.zpf");
}

TEST(RecentList, FoldersLoseTrailingSlashesButTheRootStaysWhole) {
  // Two results are easy to break when trimming: "//" must stop at "/" and not become empty, and
  // an empty folder must not turn into the root.
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/"}, {"/data/", "/data"}, {"/data", "/data"}, {"/data//", "/data"}, {"//", "/"}, {"", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(FolderForRecentList(in), out) << in;
}

TEST(RecentList, SetAtGrowsAndDropEmptyClosesTheGaps) {
  RecentList list;
  // Writing place 2 of an empty list creates places 0 and 1 as empty entries. Place 0 is filled
  // next, so place 1 stays as the gap that DropEmpty has to close.
  list.SetAt(2, {"/c", 1});
  list.SetAt(0, {"/a", 1});
  list.SetAt(9, {"/beyond", 1});  // a tenth place does not exist
  EXPECT_EQ(Paths(list), (std::vector<std::string>{"/a", "", "/c"}));
  list.DropEmpty();
  EXPECT_EQ(Paths(list), (std::vector<std::string>{"/a", "/c"}));
  RecentEntry entry;
  // Closing the gap moved "/c" from place 2 to place 1, so place 2 no longer exists and Get
  // reports that by returning false.
  EXPECT_FALSE(list.Get(2, entry));
  EXPECT_TRUE(list.Get(1, entry));
  EXPECT_EQ(entry.path, "/c");
}

class RecentMenusTest : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = system_.CreateFrame("Recent", nullptr);
    // GuiCalls is one instance for the whole process and holds a pointer to this fixture's window
    // system, so TearDown has to detach it before system_ is destroyed.
    platform::GuiCalls::Instance().Attach(&system_);
    // The working folder outlives a test as well. It is cleared on both sides so that no test
    // starts with another's folder.
    WorkingFolder().clear();
  }
  void TearDown() override {
    platform::GuiCalls::Instance().Attach(nullptr);
    WorkingFolder().clear();
  }
  const std::vector<MenuEntry>& Bar() { return system_.Get(frame_).menu; }
  // The items of the pop-up with that id, as "id caption".
  std::vector<std::string> PopupItems(int id) {
    std::vector<std::string> items;
    const auto& bar = Bar();
    for (std::size_t i = 0; i < bar.size(); ++i) {
      if (bar[i].kind != MenuEntry::kPopup || bar[i].id != id) continue;
      // The menu is a flat list in which a pop-up lasts until a kEnd entry. The scan stops at the
      // first kEnd it meets, so it suits pop-ups that hold no further pop-up. An id that is still
      // a plain item gives an empty result.
      for (std::size_t j = i + 1; j < bar.size() && bar[j].kind != MenuEntry::kEnd; ++j)
        items.push_back(std::to_string(bar[j].id) + " " + bar[j].caption);
    }
    return items;
  }

  testsupport::AlertCapture capture_;
  std::vector<std::string>& alerts = testsupport::AlertCapture::Texts();
  platform::RecordingWindowSystem system_;
  platform::WindowId frame_ = 0;
  RecordingManager manager_;
  // The order matters: a test looks for the Recent Files entry at index 2.
  const std::vector<MenuEntry> menu_ = {
      {MenuEntry::kPopup, 0, "&File", ""},
      {MenuEntry::kItem, command::kOpen, "&Open...", ""},
      {MenuEntry::kItem, command::kRecentFiles, "Recent Files", ""},
      {MenuEntry::kItem, command::kDirectory, "&Directory...", ""},
      {MenuEntry::kItem, command::kRecentDirectories, "Recent Directories", ""},
      {MenuEntry::kEnd, 0, "", ""},
  };
};

TEST_F(RecentMenusTest, ListsBecomePopupsOfNumberedItemsOnceTheyHaveEntries) {
  manager_.AttachRecentMenus(&system_, frame_, menu_);
  EXPECT_EQ(Bar().size(), menu_.size());  // empty lists: plain items
  EXPECT_EQ(Bar()[2].kind, MenuEntry::kItem);
  manager_.AddItem("/data/b.zpf", 3);
  manager_.AddItem("/data/a.zpf", 2);
  // The file added last comes first and takes the first id, 25001. The number after the ampersand
  // is the item's place in the list, counted from 1.
  EXPECT_EQ(PopupItems(command::kRecentFiles), (std::vector<std::string>{"25001 &1 /data/a.zpf", "25002 &2 /data/b.zpf"}));
  EXPECT_TRUE(PopupItems(command::kRecentDirectories).empty());
  // Index -1 means the top of the list and rebuilds the menu. The trailing slash is trimmed on the
  // way in, so the caption reads "/data".
  manager_.AddDirectory("/data/", -1);
  EXPECT_EQ(PopupItems(command::kRecentDirectories), (std::vector<std::string>{"26001 &1 /data"}));
  // A stored index leaves the menu as it was.
  manager_.AddDirectory("/other", 1);
  EXPECT_EQ(PopupItems(command::kRecentDirectories), (std::vector<std::string>{"26001 &1 /data"}));
  EXPECT_EQ(Paths(manager_.RecentDirectories()), (std::vector<std::string>{"/data", "/other"}));
}

TEST_F(RecentMenusTest, ItemCommandsOpenFilesAndSetTheWorkingFolder) {
  manager_.AttachRecentMenus(&system_, frame_, menu_);
  manager_.AddItem("/data/a.zpf", 2);
  manager_.AddDirectory("/one", -1);
  manager_.AddDirectory("/two", -1);
  EXPECT_TRUE(manager_.DoRecentListCommand(command::kFirstRecentFile));
  // The result tells whether the id belongs to the recent lists, not whether something was opened:
  // an unused place still returns true.
  EXPECT_TRUE(manager_.DoRecentListCommand(command::kFirstRecentFile + 5));  // no such entry: nothing
  ASSERT_EQ(manager_.opened.size(), 1u);
  EXPECT_EQ(manager_.opened[0], (RecentEntry{"/data/a.zpf", 2}));
  // The list is "/two", "/one" here, so the second item is "/one". Choosing it sets the working
  // folder and also moves it to the top.
  EXPECT_TRUE(manager_.DoRecentListCommand(command::kFirstRecentDirectory + 1));
  EXPECT_EQ(WorkingFolder(), "/one");
  EXPECT_EQ(Paths(manager_.RecentDirectories()), (std::vector<std::string>{"/one", "/two"}));
  // A missing entry changes nothing (an empty folder never joins the list).
  EXPECT_TRUE(manager_.DoRecentListCommand(command::kLastRecentDirectory));
  EXPECT_EQ(WorkingFolder(), "/one");
  EXPECT_EQ(manager_.RecentDirectories().Count(), 2);
  EXPECT_TRUE(manager_.DoRecentListCommand(command::kRecentFiles));
  EXPECT_FALSE(manager_.DoRecentListCommand(command::kOpen));
  EXPECT_FALSE(manager_.DoRecentListCommand(command::kLastRecentFile + 1));
}

TEST_F(RecentMenusTest, DirectoryChoosesTheWorkingFolderAndPutsItFirst) {
  testsupport::TempDir dir;
  const std::string folder = dir.path() + "/work";
  std::filesystem::create_directory(folder);
  // The dialog is expected to start in the current working folder, which the first folder request
  // confirms below.
  WorkingFolder() = dir.path();
  manager_.AttachRecentMenus(&system_, frame_, menu_);
  // A typed folder that does not exist is refused; the next try is taken.
  system_.Dialogs().Script(platform::FolderDialogAnswer{false, dir.path() + "/missing"});
  system_.Dialogs().Script(platform::FolderDialogAnswer{false, folder + "/"});
  EXPECT_TRUE(manager_.DoRecentListCommand(command::kDirectory));
  // The refused answer raises one alert and opens the dialog again, hence two requests from a
  // single command.
  EXPECT_EQ(alerts, (std::vector<std::string>{"Directory does not exist"}));
  ASSERT_EQ(system_.Dialogs().FolderRequests().size(), 2u);
  EXPECT_EQ(system_.Dialogs().FolderRequests()[0].folder, dir.path());
  EXPECT_EQ(WorkingFolder(), folder);
  EXPECT_EQ(PopupItems(command::kRecentDirectories), (std::vector<std::string>{"26001 &1 " + folder}));
  // Cancelled: nothing changes.
  system_.Dialogs().Script(platform::FolderDialogAnswer{true, ""});
  manager_.ChooseWorkingDirectory();
  EXPECT_EQ(manager_.RecentDirectories().Count(), 1);
  // Shows that the cancelled dialog really was opened and used up its answer; otherwise the
  // unchanged count would prove nothing.
  EXPECT_TRUE(system_.Dialogs().AllAnswered());
}

}  // namespace
