// EDI(MOD) in the workbench: the program's worker opens the series window
// through the GUI thread and waits in the interpreter's interactive wait;
// the line after EDI runs only once the window has closed, the GUI thread
// serving the whole time.
#include <gtest/gtest.h>

#include <string>

#include "app/interpreter_session.h"
#include "dataio/dedit_file.h"
#include "gui/dedit/dedit_edit_document.h"
#include "gui/dedit/dedit_windows.h"
#include "tests/app/interactive_session_fixture.h"

namespace {

class DeditModalWindowTest : public InteractiveSessionFixture {
 protected:
  void SetUp() override {
    InteractiveSessionFixture::SetUp();
    InstallDeditWindows(*app_, EnterInteractiveWait);
  }
  void TearDown() override {
    RemoveDeditWindows();
    InteractiveSessionFixture::TearDown();
  }
  DeditEditDocument* SeriesWindow() {
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (auto* w = dynamic_cast<DeditEditDocument*>(d)) return w;
    return nullptr;
  }
};

TEST_F(DeditModalWindowTest, TheLineAfterEdiModRunsOnlyAfterTheWindowCloses) {
  const std::string file = dir_.path() + "/m.zol";
  ProgramTextDocument* w = OpenWindow("ALLOCATE 3\nSET a = 2*T\nDEDIT(NEW) \"" + file +
                                      "\"\nINCLUDE a\nEDI(MOD) A\nDISPLAY 6*7\n");
  w->Activate();
  w->SetSelection(0, w->TextLength());
  ASSERT_EQ(app_->ExecuteInputLines(*w), 1);
  Serve(true);
  DeditEditDocument* series = SeriesWindow();
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->SeriesName(), "A");
  EXPECT_EQ(series->Value(2), 6.0);
  EXPECT_EQ(RunState().interactiveWaitCount.load(), 1);
  EXPECT_TRUE(app_->IsBusy());
  EXPECT_EQ(Text(w).find("\n42\n"), std::string::npos) << Text(w);
  // Saving while the program waits for the window is allowed.
  EXPECT_EQ(series->Save(), 1);
  series->CloseWithoutPrompt();
  Serve();
  EXPECT_EQ(RunState().interactiveWaitCount.load(), 0);
  EXPECT_NE(Text(w).find("\n42\n"), std::string::npos) << Text(w);
}

}  // namespace
