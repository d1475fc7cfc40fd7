// Lines run from program windows on the interpreter's worker, as a person
// runs them: Enter on the last line, the Execute button while a block is
// fed, three selected lines with an error in the second, a scratch window
// beside an output window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/program_commands.h"
#include "app/zolt_scratch_document.h"
#include "app/zolt_text_document.h"
#include "platform/key_codes.h"
#include "tests/app/interactive_session_fixture.h"
#include "tests/app/workbench_fixture.h"

namespace {

class ProgramWindowRunsTest : public InteractiveSessionFixture {
 protected:
  // Enter as the control reports it: the key-down, then the character.
  static void PressEnter(ETextDocument* w) {
    if (!w->OnControlKey(platform::kVkReturn, 1)) w->OnControlKey(ZOLTTextDocument::kEnterKey, 0);
  }
  bool Beeped() const {
    return std::find(system_.Calls().begin(), system_.Calls().end(), "Beep") != system_.Calls().end();
  }
  bool MenuEnabled(int id) const { return MenuItemEnabled(system_, app_->Frame(), id); }
};

TEST_F(ProgramWindowRunsTest, EnterOnTheLastLineRunsItAndLeavesTheCaretOnANewEmptyLine) {
  ProgramTextDocument* w = OpenWindow("DISPLAY 6*7");
  w->Activate();
  w->SetCaret(11);
  PressEnter(w);
  Serve();
  const std::string text = Text(w);
  EXPECT_EQ(text.rfind("DISPLAY 6*7\n", 0), 0u) << text;
  EXPECT_NE(text.find("42", 12), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(w->CaretPosition(), w->TextLength());
}

TEST_F(ProgramWindowRunsTest, EnterWhileABlockIsFedBeepsAndExecuteBreaksIt) {
  ProgramTextDocument* w = OpenWindow("COMPUTE k = 0\nDO i=1,100000000\nEND DO\nDISPLAY 1\n");
  w->Activate();
  // A first line run: the worker is reading its input when the block comes.
  Run(w, 0);
  w->SetSelection(w->LineStartOf(w->NextLineStart(0)), w->TextLength());
  PressEnter(w);
  system_.ClearCalls();
  PressEnter(w);
  EXPECT_TRUE(Beeped());
  EXPECT_TRUE(app_->LinesQueued());
  // Execute shows Stop while lines are fed, and breaks the run.
  w->DoToolbarCommand(ZOLTTextDocument::kExecuteButton);
  Serve();
  EXPECT_FALSE(app_->LinesQueued());
  const std::string text = Text(w);
  EXPECT_EQ(text.find("\n1\n"), std::string::npos) << text;  // the line after the loop never ran
}

TEST_F(ProgramWindowRunsTest, AnErrorInTheSecondOfThreeLinesStopsThemAndShowLastErrorGoesThere) {
  ProgramTextDocument* w = OpenWindow("DISPLAY 1\nDISPLAY nosuch+\nDISPLAY 3\n");
  w->Activate();
  const TextPosition second = 10;
  w->SetSelection(0, w->TextLength());
  PressEnter(w);
  Serve();
  const std::string text = Text(w);
  EXPECT_EQ(text.find("\n3\n"), std::string::npos) << text;
  w->SetMenusStale();
  app_->OnInitMenu();
  EXPECT_TRUE(MenuEnabled(command::kShowLastError));
  w->SetCaret(0);
  app_->RunFrameCommand(command::kShowLastError);
  EXPECT_EQ(w->CaretPosition(), second);
}

TEST_F(ProgramWindowRunsTest, AScratchWindowsOutputLandsUnderItsBlockDespiteAnOutputWindow) {
  ProgramTextDocument* input = OpenWindow("X");
  auto* scratch = new ZOLTScratchDocument(*app_);
  scratch->InitNew();
  scratch->InsertText("DISPLAY 7\nDISPLAY 8\nEND OF BLOCK\n");
  scratch->Activate();
  ASSERT_EQ(app_->Roles().OutputWindow(), input);
  scratch->SetSelection(0, 20);
  PressEnter(scratch);
  Serve();
  const std::string text = Text(scratch);
  const std::size_t seven = text.find('7', 20), eight = text.find('8', 20), end = text.find("END OF BLOCK");
  EXPECT_LT(seven, end) << text;
  EXPECT_LT(eight, end) << text;
  EXPECT_GT(seven, 19u) << text;
  EXPECT_EQ(Text(input), "X");
}

}  // namespace
