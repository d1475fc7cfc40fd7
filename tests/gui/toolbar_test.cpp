// The frame's toolbar on the recording window system: installing a
// document's button set, the state pushes, the set's own state changes,
// the pictures and tooltips, and the toolbar of documents as they become
// active.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/framework/document.h"
#include "gui/framework/toolbar.h"
#include "gui/framework/toolbar_pictures.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/recording_window_system.h"

namespace {

using platform::EventKind;

// Undo, a separator, a Ready/Local Edit toggle, Find; then the end.
std::vector<ToolbarButton> Table() { return {{101, 0, 1}, {0, 0, 0}, {3002, 3001, 7}, {102, 0, 9}, {0, 0, -1}}; }

// Fixture that gives each test its own window system, frame, button records and set. The set
// points into table_ and the toolbar writes states and picture indices back into those records, so
// a test can watch results through table_, set_ or the recorded window.
class ToolbarTest : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = system_.CreateFrame("Toolbar", nullptr);
    table_ = Table();
    // The set keeps a plain pointer to the vector's storage, so table_ must not grow or be
    // reassigned once this is done.
    set_.buttons = table_.data();
  }
  // The calls logged since the last look, the toolbar's only.
  std::vector<std::string> Pushes() {
    // The prefix matches both the installing call "Toolbar <frame> <count>" and the "ToolbarState"
    // pushes. The whole log is cleared afterwards, other calls included, so two looks in a row
    // cover separate stretches.
    std::vector<std::string> out;
    for (const std::string& call : system_.Calls())
      if (call.rfind("Toolbar", 0) == 0) out.push_back(call);
    system_.ClearCalls();
    return out;
  }
  // Positions here count from 0 and include the separator, so Find is at 3.
  std::string State(int position, const char* what) {
    return "ToolbarState " + std::to_string(frame_) + " " + std::to_string(position) + " " + what;
  }

  platform::RecordingWindowSystem system_;
  platform::WindowId frame_ = 0;
  std::vector<ToolbarButton> table_;
  ToolbarButtonSet set_;
};

TEST_F(ToolbarTest, ASetInstalledTwiceIsBuiltOnceWithItsPicturesAndTooltips) {
  EToolBar toolbar(&system_, frame_, 30, 24);
  system_.ClearCalls();
  toolbar.SetButtons(&set_);
  toolbar.SetButtons(&set_);
  // The second call finds the same set in place and logs nothing. The count of 4 includes the
  // separator but not the end record.
  EXPECT_EQ(Pushes(), std::vector<std::string>{"Toolbar " + std::to_string(frame_) + " 4"});
  EXPECT_EQ(toolbar.ButtonCount(), 4);
  const auto& shown = system_.Get(frame_).toolbar;
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].commandId, 1);
  EXPECT_EQ(shown[0].tooltip, "Undo");
  // A button size of 30 and a bar height of 24 leave a picture three less each way, 27 by 21.
  EXPECT_EQ(shown[0].picture.width, 27);
  EXPECT_EQ(shown[0].picture.height, 21);
  EXPECT_EQ(shown[1].commandId, 0);  // a separator: no picture
  EXPECT_EQ(shown[1].picture.width, 0);
  EXPECT_EQ(shown[2].tooltip, "Switch to Ready Mode");
  EXPECT_EQ(shown[2].alternateTooltip, "Switch to Local Edit Mode");
  // Pictures in the order of the records, the alternate after its own.
  ASSERT_TRUE(set_.pictures.has_value());
  // Undo takes index 0, the toggle 1 and its alternate 2, and Find 3. The separator takes none, so
  // picture indices and button positions are separate numberings.
  EXPECT_EQ(set_.pictures->size(), 4u);
  EXPECT_EQ(table_[2].pictureIndex, 1);
  EXPECT_EQ(table_[2].alternateIndex, 2);
  EXPECT_EQ(table_[3].pictureIndex, 3);
  // Installed again after another set, the pictures are not drawn again.
  const std::vector<platform::ToolbarImage>* before = &*set_.pictures;
  // Another set has to come in between, or the next call would count as a repeat of the current
  // set and do nothing.
  ToolbarButtonSet empty;
  toolbar.SetButtons(&empty);
  toolbar.SetButtons(&set_);
  EXPECT_EQ(&*set_.pictures, before);
  EXPECT_EQ(set_.pictures->size(), 4u);
}

TEST_F(ToolbarTest, InstallationEnablesButtonsButNeverTheSeparatorAndShowsTheirOwnPictures) {
  EToolBar toolbar(&system_, frame_, 30, 24);
  table_[1].state = 0;
  // The records outlive an installation, so stale bits can be in them. Installing must overwrite
  // the state, not just add the enabled bit.
  table_[2].state = ToolbarButton::kAlternate;  // left over from another window of the kind
  table_[2].upToDate = 1;
  toolbar.SetButtons(&set_);
  EXPECT_EQ(table_[0].state, ToolbarButton::kEnabled);
  EXPECT_EQ(table_[1].state, 0u);
  EXPECT_EQ(table_[2].state, ToolbarButton::kEnabled);
  // Cleared so that the next refresh in mode 2 pushes this button.
  EXPECT_EQ(table_[2].upToDate, 0);
  // The separator takes no state and no push.
  EXPECT_EQ(set_.SetEnabled(0, true), 0);
  EXPECT_EQ(table_[1].state, 0u);
  system_.ClearCalls();
  toolbar.RefreshButtons(1);
  EXPECT_EQ(Pushes(), (std::vector<std::string>{State(0, "enabled"), State(2, "enabled"), State(3, "enabled")}));
}

TEST_F(ToolbarTest, SetEnabledAndSetAlternateAnswerWhetherTheStateChanged) {
  EToolBar toolbar(&system_, frame_, 30, 24);
  toolbar.SetButtons(&set_);
  // Marks the buttons up to date first, so that a 0 found later can come only from a change made
  // below.
  toolbar.RefreshButtons(1);
  struct Case {
    int (ToolbarButtonSet::*change)(int, bool);
    int id;
    bool on;
    int changed;
  };
  // The cases run in order on one set, and later answers depend on earlier ones: disabling id 1
  // answers 1 the first time and 0 the second.
  const Case cases[] = {
      {&ToolbarButtonSet::SetEnabled, 42, false, 0},  // not in the set
      {&ToolbarButtonSet::SetEnabled, 1, true, 0},    // already enabled
      {&ToolbarButtonSet::SetEnabled, 1, false, 1},
      {&ToolbarButtonSet::SetEnabled, 1, false, 0},
      {&ToolbarButtonSet::SetAlternate, 7, false, 0},
      {&ToolbarButtonSet::SetAlternate, 7, true, 1},
      {&ToolbarButtonSet::SetAlternate, 42, true, 0},
  };
  for (const Case& c : cases) EXPECT_EQ((set_.*c.change)(c.id, c.on), c.changed) << c.id << " " << c.on;
  EXPECT_EQ(table_[0].state, 0u);
  // A real change clears the mark, which is how mode 2 finds the button later. Find was not
  // touched and keeps its 1.
  EXPECT_EQ(table_[0].upToDate, 0);
  EXPECT_EQ(table_[2].state, ToolbarButton::kEnabled | ToolbarButton::kAlternate);
  EXPECT_EQ(table_[3].upToDate, 1);
  // The toggled button shows its alternate picture and tooltip.
  EXPECT_EQ(toolbar.GetButtonPictureId(3), 3001);
  EXPECT_EQ(toolbar.GetButtonImage(3), 2);
  EXPECT_EQ(toolbar.GetTooltipText(3), "Switch to Local Edit Mode");
  EXPECT_EQ(toolbar.GetButtonCommand(3), 7);
  EXPECT_EQ(toolbar.GetButtonCommand(2), 0);
  EXPECT_EQ(toolbar.GetButtonPictureId(9), 0);
}

TEST_F(ToolbarTest, ModeTwoPushesOnlyChangedButtonsAndMarksThemUpToDate) {
  EToolBar toolbar(&system_, frame_, 30, 24);
  toolbar.SetButtons(&set_);
  toolbar.RefreshButtons(1);
  system_.ClearCalls();
  set_.SetEnabled(9, false);
  set_.SetAlternate(7, true);
  toolbar.RefreshButtons(2);
  // Pushes follow table order, not the order of the changes: id 9 was changed first but comes
  // second. Undo is unchanged and is left out.
  EXPECT_EQ(Pushes(), (std::vector<std::string>{State(2, "enabled alternate"), State(3, "disabled")}));
  toolbar.RefreshButtons(2);
  EXPECT_TRUE(Pushes().empty());
  toolbar.RefreshButtons(1);
  // Mode 1 ignores the marks and pushes the three real buttons again.
  EXPECT_EQ(Pushes().size(), 3u);
  EXPECT_FALSE(system_.Get(frame_).toolbarState[3].enabled);
  EXPECT_TRUE(system_.Get(frame_).toolbarState[2].alternate);
}

TEST_F(ToolbarTest, AfterResetRefreshingPushesNothingAndTheButtonsStayUntilTheNextSet) {
  EToolBar toolbar(&system_, frame_, 30, 24);
  toolbar.SetButtons(&set_);
  // The toolbar lets go of its set but leaves the window's buttons alone. Changes to the set after
  // this no longer reach the window.
  toolbar.Reset();
  system_.ClearCalls();
  set_.SetEnabled(1, false);
  toolbar.RefreshButtons(1);
  toolbar.RefreshButtons(2);
  EXPECT_TRUE(Pushes().empty());
  EXPECT_EQ(system_.Get(frame_).toolbar.size(), 4u);
  // The same set after a reset is installed again.
  toolbar.SetButtons(&set_);
  // The single call is the installation itself. States are not pushed until a refresh asks for
  // them.
  EXPECT_EQ(Pushes().size(), 1u);
}

TEST_F(ToolbarTest, ASetThatEndsAtOnceEmptiesTheToolbarAndASmallScreenHasSmallerPictures) {
  EToolBar toolbar(&system_, frame_, ToolbarButtonSizeForScreen(640, 480), BarHeightForScreen(640, 480));
  toolbar.SetButtons(&set_);
  EXPECT_EQ(system_.Get(frame_).toolbar[0].picture.width, 25);
  EXPECT_EQ(system_.Get(frame_).toolbar[0].picture.height, 19);
  // The end record is known by its command id of -1, so a table starting with it holds no buttons.
  ToolbarButton endOnly[] = {{0, 0, -1}};
  ToolbarButtonSet empty;
  empty.buttons = endOnly;
  toolbar.SetButtons(&empty);
  EXPECT_TRUE(system_.Get(frame_).toolbar.empty());
  EXPECT_EQ(toolbar.ButtonCount(), 0);
  // A width of 640 still counts as small; one pixel more gives the full size.
  EXPECT_EQ(ToolbarButtonSizeForScreen(641, 480), 30);
}

TEST(ToolbarPictures, EveryPictureIdHasItsTooltipAndAPictureOfTheSizeAsked) {
  const std::pair<int, const char*> ids[] = {
      {101, "Undo"}, {102, "Find"}, {103, "Cut"}, {104, "Copy"}, {105, "Paste"}, {106, "Redo"},
      {111, "Open"}, {121, "Save"}, {131, "Print"}, {151, "Select All"}, {161, "Stop"},
      {171, "Change Layout"}, {201, "Time Series Graph"}, {202, "Histogram"}, {203, "Box Plots"},
      {204, "Basic Statistics"}, {205, "Autocorrelations"}, {206, "View Data"},
      {207, "Covariance/Correlation Matrix"}, {208, "Graph Transformations"}, {211, "New Series"},
      {212, "Rename/Change Comments"}, {213, "Import"}, {214, "Export"}, {215, "Copy as TeX table"},
      {1001, "Insert Observation"}, {1002, "Remove Observation"}, {1003, "Missing Value"},
      {1004, "Find Maximum"}, {1005, "Find Minimum"}, {3001, "Switch to Local Edit Mode"},
      {3002, "Switch to Ready Mode"}, {3003, "Execute Instructions"}, {3004, "Use for Input"},
      {3005, "Use for Output"}, {3006, "Clear Memory"}, {3007, "Paste Function"},
      {3008, "Split I/O Windows"}, {3009, "Split I/O Windows"}, {4001, "Free Proportions"},
      {4002, "Freeze Proportions"}, {4003, "Use Black+White(Patterns)"}, {4004, "Use Color"},
  };
  // Keeps the pixels of the pictures drawn so far, so that a new one can be compared with them.
  // Ids 3008 and 3009 share a tooltip but must still look different.
  std::vector<std::vector<std::uint32_t>> seen;
  for (const auto& [id, tooltip] : ids) {
    EXPECT_EQ(ToolbarTooltip(id), tooltip) << id;
    const platform::ToolbarImage picture = DrawToolbarPicture(id, 27, 21);
    ASSERT_EQ(picture.pixels.size(), 27u * 21u) << id;
    // The top byte of a pixel is its alpha, and anything above 0 counts as drawn.
    const auto opaque = std::count_if(picture.pixels.begin(), picture.pixels.end(),
                                      [](std::uint32_t p) { return (p >> 24) != 0; });
    // Something drawn, on a ground that stays transparent.
    EXPECT_GT(opaque, 20) << id;
    // 27 * 21 * 3 / 4 is 425 in whole numbers, so between 21 and 424 of the 567 pixels may be
    // drawn.
    EXPECT_LT(opaque, 27 * 21 * 3 / 4) << id;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), picture.pixels), 0) << id << " looks like another";
    seen.push_back(picture.pixels);
  }
  // Redo is Undo turned left to right.
  const platform::ToolbarImage undo = DrawToolbarPicture(101, 27, 21), redo = DrawToolbarPicture(106, 27, 21);
  // Pixels lie row by row, and column x of one must equal column 26 - x of the other, so column 0
  // is matched with 26.
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 27; ++x) ASSERT_EQ(undo.pixels[y * 27 + x], redo.pixels[y * 27 + 26 - x]) << x << "," << y;
  EXPECT_EQ(ToolbarTooltip(999), "");
  // An unknown id still gives a picture of full size, so a caller can rely on the pixel count.
  EXPECT_EQ(DrawToolbarPicture(999, 27, 21).pixels.size(), 27u * 21u);
}

// The frame's own toolbar as documents come and go.
class KindDocument : public EDocument {
 public:
  // EWindow is a virtual base, so this most derived class has to construct it itself. The table is
  // borrowed and must outlive the document.
  KindDocument(WindowHost& host, ToolbarButton* table) : EWindow(host), EDocument(host), table_(table) {}
  // Without a table this answers 0 and leaves both outputs untouched.
  int GetWindowKind(ToolbarButton** buttons, const char** name) override {
    if (!table_) return 0;
    *buttons = table_;
    *name = "KindDoc";
    return 1;
  }
  void RefreshContent() override { ++contentRefreshes; }
  int DoToolbarCommand(int button) override {
    pressed.push_back(button);
    return 1;
  }
  int contentRefreshes = 0;
  std::vector<int> pressed;

 private:
  ToolbarButton* table_;
};

TEST(ApplicationToolbar, TheActiveDocumentsButtonsShowAndAKindWithoutButtonsEmptiesTheBar) {
  // The run state is shared by the whole process, so a stop left by another test is cleared first.
  RunState().stopFlag.store(false);
  platform::RecordingWindowSystem system;
  auto app = std::make_unique<EWindowedApplication>("Toolbar");
  ASSERT_TRUE(app->SetUpMainWindow(&system, {}));
  WindowedRequests requests(*app);
  InstallWindowRequests(&requests);
  ASSERT_NE(ApplicationToolbar(), nullptr);
  const platform::WindowId frame = app->Frame();
  std::vector<ToolbarButton> table = Table();
  auto* rich = new KindDocument(*app, table.data());
  auto* plain = new KindDocument(*app, nullptr);
  rich->Activate();
  system.Dispatch(false);
  EXPECT_EQ(rich->contentRefreshes, 1);
  ASSERT_EQ(system.Get(frame).toolbar.size(), 4u);
  // A press reaches the active document.
  system.ClickToolbar(frame, 3);
  // The click names position 3, counted from 0, but the document receives that button's command
  // id, 9.
  EXPECT_EQ(rich->pressed, std::vector<int>{9});
  // A greyed button sends nothing once the change is pushed.
  rich->ButtonSet()->SetEnabled(9, false);
  // Changing the set alters just the record; the window goes on accepting clicks until this
  // refresh pushes the state.
  RefreshToolbar(2);
  EXPECT_FALSE(system.Get(frame).toolbarState[3].enabled);
  system.ClickToolbar(frame, 3);
  EXPECT_EQ(rich->pressed, std::vector<int>{9});
  plain->Activate();
  system.Dispatch(false);
  // A document without buttons still has a set, with a null table, and installing that set is what
  // empties the bar.
  ASSERT_NE(plain->ButtonSet(), nullptr);
  EXPECT_EQ(plain->ButtonSet()->buttons, nullptr);
  EXPECT_EQ(plain->contentRefreshes, 0);
  EXPECT_TRUE(system.Get(frame).toolbar.empty());
  // Documents are closed and the pending events dispatched while the window system is still
  // attached; only then is it released, after which the application toolbar is gone.
  app->Documents().CloseDocuments(nullptr, 0);
  system.Dispatch(false);
  app->ReleaseWindowSystem();
  EXPECT_EQ(ApplicationToolbar(), nullptr);
}

}  // namespace
