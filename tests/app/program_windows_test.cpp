// The program's text windows on the recording back end: the roles their
// opening gives, Enter where lines may not run and in Local Edit mode,
// Ctrl+L, scratch windows, the toolbar's program buttons, the menus'
// states and the Edit menu's line commands on the current text window.
// Lines run on the worker: program_window_runs_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/program_commands.h"
#include "app/zolt_scratch_document.h"
#include "app/zolt_text_document.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/toolbar.h"
#include "gui/framework/working_folder.h"
#include "language/interpreter/run_state.h"
#include "platform/key_codes.h"
#include "platform/recording_editing_control.h"
#include "tests/app/workbench_fixture.h"

namespace {

using platform::BoxAnswer;
using platform::RecordingEditingControl;

// The interpreter is set up: closing the input window resets the language.
class ProgramWindowsTest : public WorkbenchFixture {
 protected:
  // A new program window holding the text (saved), active.
  template <class Window = ZOLTTextDocument>
  Window* Open(const std::string& text) {
    auto* w = new Window(*app_);
    w->InitNew();
    // The text goes straight into the control, past the window's key handling, so no Enter or mode
    // rule applies to it.
    Control(w).InsertText(0, text);
    // Clears the modified mark, so that closing the window at the end of a test has no reason to
    // ask about saving.
    w->SetTextFlag(0);
    // The window opened last is therefore the active one, which the tests with two windows rely
    // on.
    w->Activate();
    return w;
  }
  static RecordingEditingControl& Control(ETextDocument* w) {
    // The cast is unchecked; it holds because the fixture runs on the recording window system,
    // whose editing controls are of this type.
    return *static_cast<RecordingEditingControl*>(w->Control());
  }
  std::string Title(ETextDocument* w) const { return system_.Get(w->GetFrameWindow()).title; }
  // Enter as the control reports it: the key-down, then the character;
  // true when the control would act on it (neither was swallowed).
  static bool PressEnter(ETextDocument* w) {
    // A key-down the window handles itself is not followed by a character, so the second call is
    // left out.
    if (w->OnControlKey(platform::kVkReturn, 1)) return false;
    return w->OnControlKey(ZOLTTextDocument::kEnterKey, 0) == 0;
  }
  ToolbarButton& Button(ZOLTTextDocument* w, int number) {
    // The button array has no length; an entry with a negative command id ends it.
    for (ToolbarButton* b = w->ButtonSet()->buttons; b->commandId >= 0; ++b)
      if (b->commandId == number) return *b;
    ADD_FAILURE() << "no button " << number;
    // A reference has to be returned even when the number is unknown. The test has already failed
    // by then, and the first button lets it run on.
    return *w->ButtonSet()->buttons;
  }
};

// The braces in a title show the roles: {io} for a window that takes input and output, and none
// for a window without a role.
TEST_F(ProgramWindowsTest, TheFirstWindowHoldsBothRolesAndASecondNone) {
  ZOLTTextDocument* first = Open("");
  ZOLTTextDocument* second = Open("");
  EXPECT_NE(Title(first).find("{io}"), std::string::npos) << Title(first);
  EXPECT_EQ(Title(second).find('{'), std::string::npos) << Title(second);
  EXPECT_EQ(app_->Roles().InputWindow(), first);
  EXPECT_EQ(app_->Roles().OutputWindow(), first);
  EXPECT_EQ(second->InputRole(), ProgramTextDocument::kNoInputRole);
  // The untitled names of program windows.
  EXPECT_EQ(Title(first).rfind("noname", 0), 0u) << Title(first);
}

TEST_F(ProgramWindowsTest, EnterTypesALineBreakWhereLinesMayNotRun) {
  // Opened first, so this window holds the input role, even though the second one is active
  // afterwards.
  ZOLTTextDocument* input = Open("A");
  ZOLTTextDocument* other = Open("B");
  // Neither the input window nor a scratch window.
  EXPECT_TRUE(PressEnter(other));
  // Batch mode.
  RunState().interactiveFlag = 0;
  // The same window that may run lines in interactive mode leaves Enter to the control once the
  // flag is 0.
  EXPECT_TRUE(PressEnter(input));
  EXPECT_FALSE(app_->LinesQueued());
  // While the program waits for the user, Enter in the input window types a
  // line break and runs nothing: the status line says why
  // (dedit_modal_window_test.cpp).
  RunState().interactiveFlag = 1;
  // Raised by one here and lowered by one below; the two calls must balance, or the program would
  // still count as waiting afterwards.
  ChangeInteractiveWait(1);
  EXPECT_TRUE(PressEnter(input));
  ChangeInteractiveWait(-1);
  EXPECT_FALSE(app_->LinesQueued());
}

// In Local Edit mode Enter edits the text instead of running it, and over a selection that would
// delete the selected text. The window therefore asks first, and only Yes lets the key through to
// the control.
TEST_F(ProgramWindowsTest, LocalEditAsksBeforeEnterReplacesASelection) {
  ZOLTTextDocument* w = Open("KEEP THIS");
  EXPECT_EQ(w->OnControlKey(ZOLTTextDocument::kModeKey, 0), 1);  // Ctrl+L
  ASSERT_EQ(w->Ready(), 0);
  EXPECT_EQ(w->InputRole(), ProgramTextDocument::kInputLocalEdit);
  // Selects "KEEP", positions 0 to 4.
  w->SetSelection(0, 4);
  struct Case {
    BoxAnswer answer;
    bool typed;
  };
  // No swallows the key and Yes passes it on. The selection is still there for the second round,
  // because the first changed nothing.
  for (const Case c : {Case{BoxAnswer::kNo, false}, Case{BoxAnswer::kYes, true}}) {
    system_.ScriptAnswer(c.answer);
    // Counted anew in each round, so that exactly one question per Enter is required.
    const std::size_t boxes = system_.Boxes().size();
    EXPECT_EQ(PressEnter(w), c.typed);
    ASSERT_EQ(system_.Boxes().size(), boxes + 1);
    EXPECT_EQ(system_.Boxes().back().text,
              "Note: window is in local mode. This will delete text.\nIs that what you want?");
    // No is the default, so a second Enter pressed in haste does not delete the text.
    EXPECT_EQ(system_.Boxes().back().defaultButton, BoxAnswer::kNo);
  }
  EXPECT_EQ(Control(w).Text(), "KEEP THIS");  // the control types the line break itself
  EXPECT_FALSE(app_->LinesQueued());
  // Without a selection Enter edits, unasked.
  w->SetCaret(2);
  const std::size_t boxes = system_.Boxes().size();
  EXPECT_TRUE(PressEnter(w));
  // No answer is scripted for this Enter, as no box may open.
  EXPECT_EQ(system_.Boxes().size(), boxes);
}

TEST_F(ProgramWindowsTest, CtrlLSwapsTheModesOfTheInputWindowOnly) {
  ZOLTTextDocument* input = Open("A");
  ZOLTTextDocument* other = Open("B");
  // Without a role: nothing changes, and no form feed is typed.
  EXPECT_EQ(other->OnControlKey(ZOLTTextDocument::kModeKey, 0), 1);
  EXPECT_EQ(other->Ready(), 1);
  EXPECT_EQ(other->InputRole(), ProgramTextDocument::kNoInputRole);
  EXPECT_EQ(Control(other).Text(), "B");
  input->Activate();
  EXPECT_EQ(input->OnControlKey(ZOLTTextDocument::kModeKey, 0), 1);
  EXPECT_EQ(input->Ready(), 0);
  EXPECT_TRUE(Button(input, ZOLTTextDocument::kModeButton).state & ToolbarButton::kAlternate);  // "Switch to Ready Mode"
  // Execute is off in Local Edit mode, just as Enter does not run lines there.
  EXPECT_FALSE(Button(input, ZOLTTextDocument::kExecuteButton).state & ToolbarButton::kEnabled);
  // The second Ctrl+L takes back everything the first one changed: the ready flag, the role and
  // both buttons.
  EXPECT_EQ(input->OnControlKey(ZOLTTextDocument::kModeKey, 0), 1);
  EXPECT_EQ(input->Ready(), 1);
  EXPECT_EQ(input->InputRole(), ProgramTextDocument::kInputReady);
  EXPECT_FALSE(Button(input, ZOLTTextDocument::kModeButton).state & ToolbarButton::kAlternate);
  EXPECT_TRUE(Button(input, ZOLTTextDocument::kExecuteButton).state & ToolbarButton::kEnabled);
}

TEST_F(ProgramWindowsTest, TheRunStateShowsOnTheExecuteModeAndClearMemoryButtons) {
  ZOLTTextDocument* w = Open("A");
  struct Case {
    int state;
    bool stop, executeEnabled, idleButtonsEnabled;
  };
  // While running, Execute turns into an enabled Stop; while waiting, Stop is shown but greyed.
  // The mode and Clear Memory buttons can be used only when idle.
  const Case cases[] = {{ProgramTextDocument::kRunning, true, true, false},
                        {ProgramTextDocument::kWaiting, true, false, false},
                        {ProgramTextDocument::kIdle, false, true, true}};
  for (const Case& c : cases) {
    w->SetRunState(c.state);
    // The comparison with 0 turns the masked bit into a bool, so that it can be compared with the
    // expected one.
    EXPECT_EQ((Button(w, ZOLTTextDocument::kExecuteButton).state & ToolbarButton::kAlternate) != 0, c.stop);
    EXPECT_EQ((Button(w, ZOLTTextDocument::kExecuteButton).state & ToolbarButton::kEnabled) != 0, c.executeEnabled);
    for (int b : {ZOLTTextDocument::kModeButton, ZOLTTextDocument::kClearMemoryButton})
      EXPECT_EQ((Button(w, b).state & ToolbarButton::kEnabled) != 0, c.idleButtonsEnabled) << c.state << " " << b;
  }
}

TEST_F(ProgramWindowsTest, AScratchWindowMayRunItsOwnLinesTakesNoRoleAndClosesUnasked) {
  ZOLTTextDocument* input = Open("A");
  auto* scratch = Open<ZOLTScratchDocument>("DISPLAY 1\nDISPLAY 2\n");
  EXPECT_EQ(Title(scratch).rfind("scratch.", 0), 0u) << Title(scratch);
  EXPECT_EQ(Title(scratch).find('{'), std::string::npos);
  EXPECT_EQ(app_->Roles().InputWindow(), input);
  EXPECT_EQ(app_->Roles().OutputWindow(), input);
  // A scratch window reports itself ready for input although another window holds the input role.
  // To find the input window, ask Roles() and not InputRole().
  EXPECT_EQ(scratch->InputRole(), ProgramTextDocument::kInputReady);
  EXPECT_EQ(scratch->AsksToSaveOnClose(), 0);
  EXPECT_TRUE(scratch->MayRunLines());
  // Modified, it still closes without a question.
  Control(scratch).InsertText(0, "*");
  const std::size_t boxes = system_.Boxes().size();
  // No answer is scripted, and the box count below shows that none was needed, even with the
  // inserted "*" unsaved.
  EXPECT_TRUE(scratch->Close());
  EXPECT_EQ(system_.Boxes().size(), boxes);
}

TEST_F(ProgramWindowsTest, TheEditMenusLineCommandsActOnTheCurrentTextWindow) {
  ZOLTTextDocument* first = Open("a\nb\n");
  ZOLTTextDocument* second = Open("c\nd\n");
  // Positions 0 to 4 cover both lines, so each gets its own "*". The first window must stay as it
  // was, since the command goes to the active window alone.
  second->SetSelection(0, 4);
  app_->RunFrameCommand(command::kCommentOutLines);
  EXPECT_EQ(Control(second).Text(), "*c\n*d\n");
  EXPECT_EQ(Control(first).Text(), "a\nb\n");
  first->Activate();
  // Without a selection the command takes the caret's line: position 2 is the start of "b", which
  // moves right by three blanks.
  first->SetCaret(2);
  app_->RunFrameCommand(command::kIndentLines);
  EXPECT_EQ(Control(first).Text(), "a\n   b\n");
  app_->RunFrameCommand(command::kSetMarker);
  first->SetCaret(0);
  app_->RunFrameCommand(command::kGotoMarker);
  // The marker leads back to the start of the indented line, before its three blanks.
  EXPECT_EQ(first->CaretPosition(), 2);
}

TEST_F(ProgramWindowsTest, TheMenusFollowTheActiveProgramWindow) {
  ZOLTTextDocument* w = Open("a\nb\n");
  app_->OnInitMenu();
  // With no selection and no marker, and before any line has failed, these three items have
  // nothing to act on.
  EXPECT_FALSE(MenuEnabled(command::kIndentLines));
  EXPECT_FALSE(MenuEnabled(command::kGotoMarker));
  EXPECT_FALSE(MenuEnabled(command::kShowLastError));
  EXPECT_TRUE(MenuEnabled(command::kUseForInput));
  EXPECT_TRUE(MenuEnabled(command::kClearMemory));
  EXPECT_TRUE(MenuEnabled(command::kBatchMode));
  w->SetSelection(0, 3);
  w->SetMarker();
  // The menu states are marked stale so that the next OnInitMenu works them out again from the new
  // selection and marker.
  w->SetMenusStale();
  app_->OnInitMenu();
  EXPECT_TRUE(MenuEnabled(command::kIndentLines));
  EXPECT_TRUE(MenuEnabled(command::kGotoMarker));
}

TEST_F(ProgramWindowsTest, TheContextMenuGreysWhatCannotBeDone) {
  ZOLTTextDocument* w = Open("abc");
  // The popup's answer is queued first because the menu is shown and answered within
  // ShowContextMenu. What counts here are the entries it was given.
  system_.ScriptPopup(0);
  w->ShowContextMenu(5, 5);
  const auto& menu = system_.LastPopup();
  auto enabled = [&](int id) {
    for (const platform::MenuEntry& e : menu)
      if (e.id == id) return e.enabled;
    // A missing item is reported as a failure of its own; the false returned alone would satisfy
    // the checks for greyed items.
    ADD_FAILURE() << "no item " << id;
    return false;
  };
  EXPECT_TRUE(enabled(command::kSelectToTop));
  // Nothing is selected and no marker is set, so Cut and the jump to the marker are greyed.
  EXPECT_FALSE(enabled(command::kCut));
  EXPECT_FALSE(enabled(command::kGotoMarker));
  // Offered here without a selection, whereas the Edit menu greys the same command in that state.
  EXPECT_TRUE(enabled(command::kIndentLines));
}

TEST_F(ProgramWindowsTest, OpenedFilesAndNewWindowsAreProgramWindows) {
  app_->NewTextWindow();
  // The cast proves the window's type: a plain text document would give null.
  EXPECT_NE(dynamic_cast<ZOLTTextDocument*>(app_->Documents().GetActiveDocument()), nullptr);
  EXPECT_EQ(dynamic_cast<ZOLTTextDocument*>(app_->Documents().GetActiveDocument())->GetEditorSettings(),
            (std::vector<int>{3, 4, 5, 2, 0}));
}

TEST_F(ProgramWindowsTest, SplitIOWindowsFromTheToolbarGivesTheOutputRoleToANewWindowBesideOrBelow) {
  struct Case {
    int button;
    bool sideBySide;
  };
  for (const Case c : {Case{ZOLTTextDocument::kSplitSideBySideButton, true},
                       Case{ZOLTTextDocument::kSplitStackedButton, false}}) {
    // Each round starts with a single window holding both roles, which is what there is to split.
    ZOLTTextDocument* input = Open("A");
    ASSERT_NE(Title(input).find("{io}"), std::string::npos);
    input->DoToolbarCommand(c.button);
    ProgramTextDocument* output = app_->Roles().OutputWindow();
    ASSERT_NE(output, nullptr);
    // The output role has moved to another window, while the input window keeps its own role: {io}
    // becomes {i} in one title and {o} in the other.
    ASSERT_NE(output, input);
    EXPECT_NE(dynamic_cast<ZOLTTextDocument*>(output), nullptr);
    EXPECT_NE(Title(input).find("{i}"), std::string::npos) << Title(input);
    EXPECT_NE(Title(output).find("{o}"), std::string::npos) << Title(output);
    const platform::Rect in = system_.Get(input->GetFrameWindow()).frameRect;
    const platform::Rect out = system_.Get(output->GetFrameWindow()).frameRect;
    // The output window may be offset in one direction only: to the right and no lower when side
    // by side, lower and not to the right when stacked.
    EXPECT_EQ(out.x > in.x, c.sideBySide);
    EXPECT_EQ(out.y > in.y, !c.sideBySide);
    // The split leaves the input window active, so the person can go on typing there.
    EXPECT_EQ(app_->Documents().GetActiveDocument(), input);
    // Closes both windows, so that the window opened in the next round gets both roles again.
    app_->Documents().CloseDocuments(nullptr, 0);
  }
}

TEST_F(ProgramWindowsTest, AnOpenedFilesFolderLeadsTheRecentFoldersAndTheInputWindowsIsTheDialogsFolder) {
  testsupport::TempDir& dir = dir_;
  std::filesystem::create_directories(dir.path() + "/a");
  std::filesystem::create_directories(dir.path() + "/b");
  const std::string first = dir.Write("a/first.zpf", "A\n");
  const std::string second = dir.Write("b/second.zpf", "B\n");
  ASSERT_EQ(app_->OpenDocumentFile(first, 3, 1), 1);
  // The first file's window takes the input role, and its folder becomes the working folder.
  EXPECT_EQ(WorkingFolder(), dir.path() + "/a");
  ASSERT_EQ(app_->OpenDocumentFile(second, 3, 1), 1);
  RecentEntry top;
  // Entry 0 is the folder used last, so opening the second file puts "b" ahead of "a" in the
  // recent folders while the working folder stays.
  ASSERT_TRUE(app_->GetDirectory(0, top));
  EXPECT_EQ(top.path, dir.path() + "/b");
  EXPECT_EQ(WorkingFolder(), dir.path() + "/a");  // the second window is not the input window
}

}  // namespace
