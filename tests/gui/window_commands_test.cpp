// The application's own window commands on the recording window system:
// next document, minimise all, About, the grid placement, the main-menu
// operations by command id and pop-up menus.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document.h"
#include "gui/framework/document_grid.h"
#include "gui/framework/popup_menu.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/recording_window_system.h"

namespace {

using platform::EventKind;
using platform::MenuEntry;
using platform::Rect;

// Replaces the two hooks with recorders, so a test can check how often About was requested and
// which menu states were sent, in order, without a dialog or a real menu.
class CommandTestApplication : public EWindowedApplication {
 public:
  CommandTestApplication() : EWindowedApplication("Commands") {}
  void ShowAbout() override { ++abouts; }
  void SetDocumentMenuState(int hasDocuments) override { menuStates.push_back(hasDocuments); }
  int abouts = 0;
  std::vector<int> menuStates;
};

class NamedDocument : public EDocument {
 public:
  // EWindow is a virtual base, so the most derived class has to construct it itself; the
  // initialiser inside EDocument is ignored here.
  NamedDocument(WindowHost& host, std::string name) : EWindow(host), EDocument(host) { SetTitleFromPath(name); }
  void OnResize() override { ++layouts; }
  int layouts = 0;
};

// Two popups, the first with a submenu; ids as the tests need them.
std::vector<MenuEntry> SmallMenu() {
  // The tree is written flat: a kPopup entry opens a level and the next unmatched kEnd closes it.
  // A dropped kEnd would pull the following entries into the wrong popup and shift the positions
  // the tests expect.
  return {
      {MenuEntry::kPopup, 0, "&File", ""},
      {MenuEntry::kPopup, 0, "New", ""},
      {MenuEntry::kItem, 11, "Text", ""},
      {MenuEntry::kEnd, 0, "", ""},
      {MenuEntry::kItem, 12, "Open", ""},
      {MenuEntry::kSeparator, 0, "", ""},
      {MenuEntry::kItem, 13, "Close", ""},
      {MenuEntry::kEnd, 0, "", ""},
      {MenuEntry::kPopup, 0, "&Edit", ""},
      {MenuEntry::kItem, 21, "Undo", "Ctrl+Z"},
      {MenuEntry::kItem, 22, "Redo", ""},
      {MenuEntry::kEnd, 0, "", ""},
  };
}

class WindowCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    // The run state is not part of the fixture, so a stop flag set elsewhere would carry over into
    // this test unless cleared.
    RunState().stopFlag.store(false);
    app_ = std::make_unique<CommandTestApplication>();
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, SmallMenu()));
    // The requests object refers to the application and is installed as a plain pointer, so both
    // must stay alive until TearDown uninstalls it.
    requests_ = std::make_unique<WindowedRequests>(*app_);
    InstallWindowRequests(requests_.get());
    frame_ = app_->Frame();
  }
  void TearDown() override {
    // The order matters. Documents close and their queued events are dispatched while the window
    // system is still attached; the installed pointer is cleared before its object goes, and the
    // requests go before the application they refer to.
    app_->Documents().CloseDocuments(nullptr, 0);
    system_.Dispatch(false);
    app_->ReleaseWindowSystem();
    InstallWindowRequests(nullptr);
    requests_.reset();
    app_.reset();
  }
  // Sends the id through the frame as a menu choice would, then dispatches the queued events, so
  // activation has taken effect when it returns. Tests that call DoCommand directly skip both
  // steps.
  long Command(int id) {
    const long result = system_.Inject(frame_, {EventKind::kCommand, id});
    system_.Dispatch(false);
    return result;
  }
  EDocument* Active() { return app_->Documents().GetActiveDocument(); }

  // Comes first so that it outlives the application, which was given its address.
  platform::RecordingWindowSystem system_;
  std::unique_ptr<CommandTestApplication> app_;
  std::unique_ptr<WindowedRequests> requests_;
  platform::WindowId frame_ = 0;
};

TEST_F(WindowCommandTest, NextDocumentFollowsTheListAndWrapsToItsHead) {
  auto* a = new NamedDocument(*app_, "A");
  auto* b = new NamedDocument(*app_, "B");
  auto* c = new NamedDocument(*app_, "C");
  // Starting from the middle document lets the first command show a plain step, B to C, and the
  // second the wrap from the tail back to A.
  b->Activate();
  system_.Dispatch(false);
  ASSERT_EQ(Active(), b);
  Command(command::kActivateNext);
  EXPECT_EQ(Active(), c);
  EXPECT_EQ(system_.ActiveDocument(frame_), c->GetFrameWindow());  // its frame came forward
  Command(command::kActivateNext);
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(system_.ActiveDocument(frame_), a->GetFrameWindow());
}

TEST_F(WindowCommandTest, NextDocumentWithoutAnActiveOneDoesNothing) {
  auto* a = new NamedDocument(*app_, "A");
  // The command still counts as handled and returns 1. Creating a document neither activates nor
  // shows it, so there is no current one to step from.
  EXPECT_EQ(app_->DoCommand(command::kActivateNext), 1);
  EXPECT_EQ(Active(), nullptr);
  EXPECT_FALSE(system_.Get(a->GetFrameWindow()).shown);
}

TEST_F(WindowCommandTest, MinimizeAllMinimisesEveryDocumentActiveOrNot) {
  std::vector<EDocument*> documents;
  for (const char* name : {"A", "B", "C"}) documents.push_back(new NamedDocument(*app_, name));
  // Only B is activated, so A and C show that minimising does not depend on having been active.
  documents[1]->Activate();
  system_.Dispatch(false);
  Command(command::kMinimizeAll);
  for (EDocument* d : documents) EXPECT_TRUE(system_.IsMinimized(d->GetFrameWindow()));
}

TEST_F(WindowCommandTest, AboutGoesToTheProgramsAboutBox) {
  EXPECT_EQ(app_->DoCommand(command::kAbout), 1);
  EXPECT_EQ(app_->abouts, 1);
}

TEST_F(WindowCommandTest, GridCellsSplitTheMdiAreaWithAOnePixelMargin) {
  // A frame client of 900 by 660 with bars of 24 leaves an MDI area of
  // 900 by 600.
  system_.Resize(frame_, 900, 660);
  // The expected rectangles are worked out from this area, so the test stops here if it differs.
  ASSERT_EQ(system_.Get(frame_).children.at(platform::FrameChild::kMdiClient).height, 600);
  auto* right = new NamedDocument(*app_, "right");
  auto* left = new NamedDocument(*app_, "left");
  auto* lower = new NamedDocument(*app_, "lower");
  // The arguments are column, row, columns, rows. Column 1 of 2 starts at 450 and is 450 wide; a
  // pixel off each side gives x 451, width 448 and height 598. For the lower document, column 2 of
  // 3 and row 1 of 2 start at 600,300, giving 601,301 and 298 by 298.
  PlaceDocumentInGrid(*right, 1, 0, 2, 1);
  PlaceDocumentInGrid(*left, 0, 0, 2, 1);
  PlaceDocumentInGrid(*lower, 2, 1, 3, 2);  // cells of 300 by 300
  EXPECT_EQ(system_.FrameRect(right->GetFrameWindow()), (Rect{451, 1, 448, 598}));
  EXPECT_EQ(system_.FrameRect(left->GetFrameWindow()), (Rect{1, 1, 448, 598}));
  EXPECT_EQ(system_.FrameRect(lower->GetFrameWindow()), (Rect{601, 301, 298, 298}));
  // Shown but not activated, and laid out for the new size.
  EXPECT_TRUE(system_.Get(right->GetFrameWindow()).shown);
  EXPECT_EQ(Active(), nullptr);
  EXPECT_GT(right->layouts, 0);
}

TEST_F(WindowCommandTest, MenuItemsAreFoundByIdAsPopupAndPositionCountingSeparatorsAndSubmenus) {
  struct Case {
    int id;
    bool found;
    int popup, item;
  };
  // In the first popup the submenu New is item 0, Open 1, the separator 2 and Close 3. Id 11 sits
  // inside the submenu, so it is not found, just like the unknown 99, and the position reads -1,
  // -1.
  const Case cases[] = {{12, true, 0, 1}, {13, true, 0, 3}, {22, true, 1, 1}, {11, false, -1, -1}, {99, false, -1, -1}};
  for (const Case& c : cases) {
    MenuPosition at;
    EXPECT_EQ(app_->FindMenuItem(c.id, &at), c.found) << c.id;
    EXPECT_EQ(at.popup, c.popup) << c.id;
    EXPECT_EQ(at.item, c.item) << c.id;
  }
  // A new bar is the one searched.
  app_->SetMainMenu({{MenuEntry::kPopup, 0, "&Edit", ""}, {MenuEntry::kItem, 13, "Close", ""}, {MenuEntry::kEnd, 0, "", ""}});
  MenuPosition at;
  // Id 13 has moved from item 3 to item 0 and 12 has gone, so positions must be looked up again
  // after the bar changes.
  ASSERT_TRUE(app_->FindMenuItem(13, &at));
  EXPECT_EQ(at.popup, 0);
  EXPECT_EQ(at.item, 0);
  EXPECT_FALSE(app_->FindMenuItem(12, &at));
}

TEST_F(WindowCommandTest, SubmenuItemsAreEnabledTogetherButNotTheSubmenusOwnItems) {
  // The id merely picks the popup: the item's siblings change with it. Passing 13 disables 12 too,
  // and passing 12 later enables 13 again.
  app_->EnableSubmenuItems(13, false);
  const auto& disabled = system_.Get(frame_).disabled;
  EXPECT_TRUE(disabled.at(12));
  EXPECT_TRUE(disabled.at(13));
  EXPECT_FALSE(disabled.count(11));  // inside the submenu New
  EXPECT_FALSE(disabled.count(21));  // another popup
  app_->EnableSubmenuItems(12, true);
  EXPECT_FALSE(system_.Get(frame_).disabled.at(13));
}

TEST_F(WindowCommandTest, SingleItemsAreEnabledCheckedAndRelabelledWithTheirShortcut) {
  app_->EnableMainMenuItem(22, false);
  app_->CheckMainMenuItem(21, true);
  // A backspace before the shortcut is turned into the tab that menus use to set it apart; a tab
  // is kept as it is, and text with neither passes unchanged.
  app_->SetMainMenuItemText(21, "Undo Typing\bCtrl+Z");
  app_->SetMainMenuItemText(22, "Redo Typing\tShift+Ctrl+Z");
  app_->SetMainMenuItemText(12, "Open File");
  const auto& w = system_.Get(frame_);
  EXPECT_TRUE(w.disabled.at(22));
  EXPECT_TRUE(w.checked.at(21));
  EXPECT_EQ(w.itemText.at(21), "Undo Typing\tCtrl+Z");
  EXPECT_EQ(w.itemText.at(22), "Redo Typing\tShift+Ctrl+Z");
  EXPECT_EQ(w.itemText.at(12), "Open File");
}

TEST_F(WindowCommandTest, DocumentsChangedWithZeroRecomputesTheMenuStateAtOnce) {
  app_->menuStates.clear();
  // A non-zero argument sends no menu state during the call; zero sends it before returning.
  app_->OnDocumentsChanged(1);
  EXPECT_TRUE(app_->menuStates.empty());
  app_->OnDocumentsChanged(0);
  EXPECT_EQ(app_->menuStates, std::vector<int>{0});
  new NamedDocument(*app_, "A");
  // Cleared again so that states sent while the document was being created do not count, leaving
  // just the one from the explicit call.
  app_->menuStates.clear();
  app_->OnDocumentsChanged(0);
  EXPECT_EQ(app_->menuStates, std::vector<int>{1});
}

TEST_F(WindowCommandTest, APopupMenuShowsItsItemsAndTheChoiceRunsAsAFrameCommandAfterward) {
  auto* a = new NamedDocument(*app_, "A");
  auto* b = new NamedDocument(*app_, "B");
  a->Activate();
  system_.Dispatch(false);
  PopupMenu menu(*app_);
  menu.Append("Next", command::kActivateNext, true);
  // A null caption makes a separator, which is shown as disabled even though true is passed here.
  menu.Append(nullptr, 0, true);
  menu.Append("About", command::kAbout, false);
  // The scripted id stands for the user's choice in the next popup shown.
  system_.ScriptPopup(command::kActivateNext);
  // Show only queues the chosen command for the frame, so A stays active until the dispatch. It
  // returns 1 whether or not something was picked, so the result does not tell a choice from a
  // dismissal.
  EXPECT_EQ(menu.Show(30, 40), 1);
  const std::vector<MenuEntry>& shown = system_.LastPopup();
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].caption, "Next");
  EXPECT_TRUE(shown[0].enabled);
  EXPECT_EQ(shown[1].kind, MenuEntry::kSeparator);
  EXPECT_FALSE(shown[1].enabled);
  EXPECT_FALSE(shown[2].enabled);
  EXPECT_EQ(system_.Calls().back(), "Popup " + std::to_string(frame_) + " 30,40 3");
  EXPECT_EQ(Active(), a);  // not before the menu has gone
  system_.Dispatch(false);
  EXPECT_EQ(Active(), b);
  // Nothing chosen: nothing runs.
  system_.ScriptPopup(0);
  EXPECT_EQ(menu.Show(0, 0, b->GetFrameWindow()), 1);
  system_.Dispatch(false);
  EXPECT_EQ(Active(), b);
  EXPECT_EQ(app_->abouts, 0);
}

}  // namespace
