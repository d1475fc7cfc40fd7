// Wizards in the workbench: their text goes to the input window whichever
// window is active, and a program window's Paste Function button opens the
// function lookup.
#include <gtest/gtest.h>

#include <string>

#include "app/zolt_text_document.h"
#include "tests/app/interactive_session_fixture.h"
#include "wizards/smoothing/smoothing_menu_commands.h"
#include "wizards/smoothing/smoothing_templates.h"
#include "wizards/smoothing/smoothing_wizards.h"

namespace {

using WizardInputWindowTest = InteractiveSessionFixture;

// Running the program makes its window the input window, and activating a second window then
// separates the two roles. Without that step the test could not tell text sent to the input window
// from text sent to the active one.
TEST_F(WizardInputWindowTest, AWizardWritesIntoTheInputWindowWhileAnotherWindowIsActive) {
  ProgramTextDocument* input = OpenWindow("ALLOCATE 10\nSET X = T\n");
  Run(input, 0, input->TextLength());
  ASSERT_EQ(app_->Roles().InputWindow(), input);
  ProgramTextDocument* other = OpenWindow("", 1);
  other->Activate();
  ASSERT_EQ(app_->Documents().GetActiveDocument(), other);
  // Choice 0 is the first series offered, X from the program run above; with DX typed as the
  // output, the wizard has to write DIFF X / DX.
  system_.RecordedDialogs().ScriptModal([&](platform::RecordingDialogs& r, platform::WindowId d) {
    r.Choose(d, platform::DialogControlId(kSmoothingInput), 0);
    r.Type(d, platform::DialogControlId(kSmoothingOutput), "DX");
    r.Press(d, platform::kOkId);
  });
  EXPECT_EQ(app_->DoCommand(command::kDifferencingWizard), 1);
  Serve();
  EXPECT_NE(Text(input).find("DIFF X / DX\n"), std::string::npos) << Text(input);
  EXPECT_EQ(Text(other), "");
}

TEST_F(WizardInputWindowTest, PasteFunctionOpensTheFunctionLookup) {
  auto* window = dynamic_cast<ZOLTTextDocument*>(OpenWindow(""));
  ASSERT_NE(window, nullptr);
  std::string title;
  // The title is copied out while the dialog exists and checked after Cancel has closed it. If no
  // dialog opened, it would stay empty and the last check would fail.
  system_.RecordedDialogs().ScriptModal([&](platform::RecordingDialogs& r, platform::WindowId d) {
    title = r.Get(d).title;
    r.Press(d, platform::kCancelId);
  });
  EXPECT_EQ(window->ToolbarHook(ZOLTTextDocument::kPasteFunctionButton), 1);
  EXPECT_EQ(title, "Function Lookup");
}

}  // namespace
