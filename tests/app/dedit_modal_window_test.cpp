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
#include "platform/key_codes.h"
#include "tests/app/interactive_session_fixture.h"
#include "tests/support/alert_capture.h"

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
  // A line entered meanwhile does not run: the status line names the
  // window (no alert takes the keys typed next), and the line stays to be
  // entered again.
  {
    testsupport::AlertCapture alerts;
    const TextPosition end = w->TextLength();
    w->InsertText("DISPLAY 5*5\n");
    w->SetCaret(end);
    EXPECT_EQ(app_->ExecuteInputLines(*w), 1);
    EXPECT_TRUE(alerts.Texts().empty());
    const std::string status = system_.Get(app_->Frame()).status;
    EXPECT_NE(status.find("2020"), std::string::npos) << status;
    EXPECT_NE(status.find(series->GetName()), std::string::npos) << status;
    // The window's own status line keeps saying it after the caret's place.
    w->UpdateStatus();
    EXPECT_NE(std::string(w->StatusText()).find("2020"), std::string::npos) << w->StatusText();
  }
  // Lines typed while it waits stay lines: Enter types a line break.
  {
    testsupport::AlertCapture alerts;
    w->SetCaret(w->TextLength());
    EXPECT_EQ(w->OnEditKey(platform::kVkReturn, 1), 0);
    EXPECT_TRUE(alerts.Texts().empty());
  }
  // The window the program waits for is not busy: its title-bar button
  // closes it.
  EXPECT_EQ(series->IsBusy(), 0);
  system_.Inject(series->GetFrameWindow(), {platform::EventKind::kClose});
  Serve();
  EXPECT_EQ(SeriesWindow(), nullptr);
  EXPECT_EQ(RunState().interactiveWaitCount.load(), 0);
  EXPECT_NE(Text(w).find("\n42\n"), std::string::npos) << Text(w);
  EXPECT_EQ(Text(w).find("\n25\n"), std::string::npos) << Text(w);
  // Entered again after the window closed, the line runs.
  Run(w, static_cast<TextPosition>(Text(w).rfind("DISPLAY 5*5")));
  EXPECT_NE(Text(w).find("\n25\n"), std::string::npos) << Text(w);
  // The wait over, the status line no longer says it.
  w->UpdateStatus();
  EXPECT_EQ(std::string(w->StatusText()).find("2020"), std::string::npos) << w->StatusText();
}

}  // namespace
