// The data manager's frame, menus and command line on the recording
// window system: which commands it offers with no window, with an empty
// window and with series, and the files named on its command line.
#include <string>
#include <vector>

#include "datamanager/data_manager_commands.h"
#include "gui/framework/command_ids.h"
#include "tests/datamanager/data_manager_fixture.h"

namespace {

using namespace datacommand;

// Both ends are included: IdRange(3, 5) gives 3, 4, 5. A first above last gives an empty list,
// with which ExpectStates checks nothing and passes.
std::vector<int> IdRange(int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

class DataManagerMenusTest : public DataManagerTest {
 protected:
  // The states are those of the last menu refresh, so RefreshMenus or Command has to come first.
  // Enabled counts an id without an entry in the disabled map as enabled. EXPECT rather than
  // ASSERT lets one run report each wrong command by its id.
  void ExpectStates(const std::vector<int>& ids, bool enabled, const char* when) {
    for (int id : ids) EXPECT_EQ(Enabled(id), enabled) << when << ": command " << id;
  }
};

TEST_F(DataManagerMenusTest, TheBarHoldsTheNineMenusInOrder) {
  EXPECT_EQ(system_.Get(app_->Frame()).title, "ZOLTData 9.20");
  std::vector<std::string> bar;
  int depth = 0;
  for (const platform::MenuEntry& e : system_.Get(app_->Frame()).menu) {
    // Only a popup met at depth 0 is a menu of the bar. The increment also counts nested popups,
    // so their end entries pair up: &File takes the depth from 0 to 1, a submenu to 2, two ends
    // bring it back to 0, and the next popup is again a bar menu.
    if (e.kind == platform::MenuEntry::kPopup && depth++ == 0) bar.push_back(e.caption);
    if (e.kind == platform::MenuEntry::kEnd) --depth;
  }
  EXPECT_EQ(bar, (std::vector<std::string>{"&File", "&Edit", "&View", "&Import", "E&xport", "&Series", "&Graphics",
                                           "&Window", "&Help"}));
}

TEST_F(DataManagerMenusTest, WithoutWindowsOnlyTheFileCommandsAndTheGraphSettingsAreOffered) {
  // No command has run yet in this test, so the menus are refreshed by hand.
  RefreshMenus();
  ExpectStates({command::kNewTextWindow, command::kOpen, command::kDirectory, command::kPageSetup, command::kExit,
                kSetLabels, kSetTypes},
               true, "no window");
  ExpectStates(IdRange(kImportZolt, kImportDif), false, "no window");
  ExpectStates(IdRange(kExportZolt, kExportZoltOld), false, "no window");
  ExpectStates(IdRange(kRename, kTransformations), false, "no window");
  ExpectStates(IdRange(kTimeSeriesGraph, kBoxPlot), false, "no window");
  ExpectStates({command::kClose, command::kSave, command::kSaveAs, command::kUndo, command::kCopy,
                command::kChangeLayout, command::kViewStatistics, command::kTileHorizontal, command::kCascade},
               false, "no window");
}

TEST_F(DataManagerMenusTest, AnEmptyWindowOffersImportAndCreateOnly) {
  // Command refreshes the menus itself once the window is made, so the states can be read straight
  // away.
  Command(command::kNewTextWindow);
  ASSERT_NE(Current(), nullptr);
  ExpectStates(IdRange(kImportZolt, kImportDif), true, "empty window");
  ExpectStates({kCreateSeries, kSetLabels, kSetTypes, command::kClose, command::kSaveAs, command::kCascade}, true,
               "empty window");
  ExpectStates(IdRange(kExportZolt, kExportZoltOld), false, "empty window");
  ExpectStates({kEditSeries, kPrintSeries, kTimeSeriesGraph, kSetScatterX, kScatter, kFrequencyPlot, kBoxPlot,
                kRename, kCompactExpand},
               false, "empty window");
}

TEST_F(DataManagerMenusTest, SeriesEnableExportAndTheSeriesCommandsButNotScatter) {
  ASSERT_EQ(folder_.Run("ALLOCATE 5\nSET x = T\nOPEN COPY x.zol\nCOPY(FORMAT=ZOL) / x\nCLOSE COPY\n", "make.zpf").status,
            0);
  ASSERT_EQ(app_->OpenDocumentFile(folder_.path() + "/x.zol", 101, 1), 1);
  // The file was opened by a direct call and not through Command, so the menus still need their
  // refresh.
  RefreshMenus();
  ExpectStates(IdRange(kExportZolt, kExportZoltOld), true, "one series");
  ExpectStates({kRename, kChangeStartDate, kEditSeries, kCreateSeries, kPrintSeries, kFormPanel, kRedateFourDigits,
                kBasicStatistics, kTransformations, kTimeSeriesGraph, kSetScatterX, kFrequencyPlot, kBoxPlot},
               true, "one series");
  // No X series has been set in this window, so kSetScatterX is offered above while kScatter is
  // not.
  ExpectStates({kScatter, kCompactExpand}, false, "one series");
}

// Options are reported and the rest of the line still runs; a file that
// is not native leaves no window.
TEST_F(DataManagerMenusTest, TheCommandLineReportsOptionsAndOpensTheNativeFiles) {
  ASSERT_EQ(folder_.Run("ALLOCATE 5\nSET x = T\nOPEN COPY f.zol\nCOPY(FORMAT=ZOL) / x\nCLOSE COPY\n", "make.zpf").status,
            0);
  const std::string text = folder_.Write("notzol.txt", "this is no data file\n");
  const std::string zol = folder_.path() + "/f.zol";
  EXPECT_EQ(app_->OpenStartupFiles({"-x", text, zol}), 0);
  // The alerts come in the order of the arguments, and the option given as x is reported as X.
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"Unrecognizable Option X\n", "File is not ZOLT format"}));
  ASSERT_NE(app_->Documents().FirstDocument(), nullptr);
  EXPECT_EQ(app_->Documents().GetActiveDocument(), static_cast<EDocument*>(Current()));
  EXPECT_EQ(Current()->Path(), zol);
  // Two files were named but one window is expected, which shows that the refused text file left
  // none behind, not even an inactive one.
  int windows = 0;
  for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) ++windows;
  EXPECT_EQ(windows, 1);
}

// Names are used as given: quotes and slashes are part of the name.
TEST_F(DataManagerMenusTest, NamesAreOpenedAsGiven) {
  // The quotes here belong to the batch program, which needs them around a name with a space; the
  // file made is a b.zol, without them.
  ASSERT_EQ(
      folder_.Run("ALLOCATE 5\nSET x = T\nOPEN COPY \"a b.zol\"\nCOPY(FORMAT=ZOL) / x\nCLOSE COPY\n", "make.zpf").status,
      0);
  EXPECT_EQ(app_->OpenStartupFiles({folder_.path() + "/a b.zol"}), 0);
  ASSERT_NE(Current(), nullptr);
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace
