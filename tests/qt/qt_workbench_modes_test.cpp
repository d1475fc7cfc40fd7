// The workbench's main loop on the Qt back end, offscreen, with its real
// worker: File/Batch Mode stops a long loop on the worker within a second
// and checks the item; a program opened in batch mode runs to its output
// file; switching back starts a session in which the command line's
// definitions exist again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/application_menu.h"
#include "app/batch/command_definitions.h"
#include "app/interactive_run.h"
#include "app/batch/settings.h"
#include "app/program_commands.h"
#include "app/zolt_application.h"
#include "app/zolt_text_document.h"
#include "gui/framework/file_types.h"
#include "language/interpreter/run_state.h"
#include "tests/app/batch_session_fixture.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

class QtWorkbenchModesTest : public OffscreenFrameTest<ZOLTAppl> {
 protected:
  void SetUp() override {
    SetUpBatchSession();
    RunState().interactiveFlag = 1;
    Settings().newWind = 0;
    Settings().newOutput = 0;
    OpenFrame(ApplicationMenu());
  }
  void TearDown() override {
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) d->SetTextFlag(0);
    app_->Documents().CloseDocuments(nullptr, 0);
    CloseFrame();
    RunState().interactiveFlag = 0;
    TearDownBatchSession();
    Settings() = ProgramSettings();
  }

  // Runs the main loop while the steps are taken in turn, each when its
  // condition holds (polled every 10 ms); a step not reached within 30 s
  // fails the test and ends the loop.
  struct Step {
    const char* what;
    std::function<bool()> ready;
    std::function<void()> act;
  };
  void RunSteps(std::vector<Step> steps) {
    std::size_t next = 0;
    Clock::time_point since = Clock::now();
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (next == steps.size()) return;
      if (Clock::now() - since > std::chrono::seconds(30)) {
        ADD_FAILURE() << "never reached: " << steps[next].what;
        next = steps.size();
        EndLoop();
        return;
      }
      if (!steps[next].ready()) return;
      steps[next++].act();
      since = Clock::now();
    });
    timer.start(10);
    RunSessions(*app_);
    EXPECT_EQ(next, steps.size());
  }
  // As a quit ends it: the interactive session ends with the flag set.
  static void EndLoop() {
    RunState().interactiveFlag = 1;
    RunState().stopFlag.store(true);
  }
  static bool BatchModeChecked() {
    for (QWidget* w : QApplication::topLevelWidgets())
      for (QMenuBar* bar : w->findChildren<QMenuBar*>())
        for (QAction* popup : bar->actions())
          if (popup->menu())
            for (QAction* item : popup->menu()->actions())
              if (item->text().startsWith("&Batch Mode")) return item->isChecked();
    ADD_FAILURE() << "no Batch Mode item";
    return false;
  }
  // The output after the line holds the digit.
  static bool Displayed(const std::string& text, const std::string& line, char digit) {
    const std::size_t at = text.rfind(line);
    return at != std::string::npos && text.find(digit, at + line.size()) != std::string::npos;
  }
  static std::string Text(ETextDocument* w) { return w->GetTextRange(0, w->TextLength()); }
  void Run(ZOLTTextDocument* w, const std::string& lines) {
    w->SetSelection(w->TextLength(), w->TextLength());
    w->InsertText(lines);
    w->SetSelection(w->TextLength() - static_cast<TextPosition>(lines.size()), w->TextLength());
    ASSERT_EQ(app_->ExecuteInputLines(*w), 1);
  }

  testsupport::TempDir dir_;
};

TEST_F(QtWorkbenchModesTest, BatchModeStopsTheWorkerRunsOpenedProgramsAndSwitchingBackDefinesAgain) {
  SetCommandLineDefinitions({"N=5"});
  auto* w = new ZOLTTextDocument(*app_);
  w->InitNew();
  w->Activate();
  const std::string program = dir_.Write("batch.zpf", "DISPLAY N+1\n");
  double stopSeconds = 0;
  RunSteps({
      {"a worker", [&] { return app_->Worker() != nullptr; },
       [&] { Run(w, "DO i=1,100000000\nEND DO\n"); }},
      {"the loop running", [] { return true; },
       [&] {
         QTest::qWait(300);
         EXPECT_TRUE(app_->LinesQueued());  // the loop still runs
         const Clock::time_point start = Clock::now();
         app_->RunFrameCommand(command::kBatchMode);
         stopSeconds = std::chrono::duration<double>(Clock::now() - start).count();
       }},
      {"batch mode", [&] { return RunState().interactiveFlag == 0 && app_->Worker() == nullptr; },
       [&] {
         EXPECT_TRUE(BatchModeChecked());
         EXPECT_EQ(app_->OpenDocumentFile(program, filetype::kProgramFiles, 1), 0);
         app_->RunFrameCommand(command::kBatchMode);
       }},
      {"a new session's worker", [&] { return RunState().interactiveFlag == 1 && app_->Worker() != nullptr; },
       [&] {
         EXPECT_FALSE(BatchModeChecked());
         Run(w, "DISPLAY N\n");
       }},
      {"the definition displayed", [&] { return !app_->LinesQueued() && Displayed(Text(w), "DISPLAY N\n", '5'); },
       [] { EndLoop(); }},
  });
  EXPECT_LT(stopSeconds, 1.0);
  // N is defined in the batch run's session too.
  EXPECT_NE(testsupport::ReadFile(dir_.path() + "/batch.out").find("6"), std::string::npos);
}

}  // namespace
