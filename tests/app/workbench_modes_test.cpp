// The workbench around its sessions, on the recording back end: Batch Mode
// switched on and off, program files opened or dropped in batch mode run
// to their output files, the DEDIT question on the way out, the About box.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/about_box.h"
#include "app/program_commands.h"
#include "core/messages/errors.h"
#include "dataio/dedit_file.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/file_types.h"
#include "language/interpreter/run_state.h"
#include "tests/app/workbench_fixture.h"
#include "tests/support/oracle.h"

namespace {

using platform::BoxAnswer;

class WorkbenchModesTest : public WorkbenchFixture {
 protected:
  void TearDown() override {
    DiscardDedit();
    WorkbenchFixture::TearDown();
  }
};

TEST_F(WorkbenchModesTest, BatchModeFlipsTheModeAndAsksTheMessageLoopToReturn) {
  // The command ends with an interrupt, which the frame's handler swallows.
  app_->RunFrameCommand(command::kBatchMode);
  EXPECT_EQ(RunState().interactiveFlag, 0);
  EXPECT_TRUE(app_->RunFinished());
  RunState().stopFlag.store(false);
  app_->RunFrameCommand(command::kBatchMode);
  EXPECT_EQ(RunState().interactiveFlag, 1);
  EXPECT_TRUE(app_->RunFinished());
  EXPECT_THROW(app_->HandleSpecialCommand(command::kBatchMode), InterruptException);
}

TEST_F(WorkbenchModesTest, InBatchModeProgramsOpenedOrDroppedRunToTheirOutputFiles) {
  RunState().interactiveFlag = 0;
  const std::string opened = dir_.Write("opened.zpf", "DISPLAY 6*7\n");
  const std::string dropped = dir_.Write("dropped.prg", "DISPLAY 2+3\n");
  RunState().stopFlag.store(true);
  EXPECT_EQ(app_->OpenDocumentFile(opened, filetype::kProgramFiles, 1), 0);
  EXPECT_FALSE(app_->RunFinished());  // the quit flag is cleared after the run
  app_->DropFiles({dropped});
  EXPECT_NE(testsupport::ReadFile(dir_.path() + "/opened.out").find("42"), std::string::npos);
  EXPECT_NE(testsupport::ReadFile(dir_.path() + "/dropped.out").find("5"), std::string::npos);
  // A recent program file runs too, with nothing to say.
  const std::string recent = dir_.Write("recent.zpf", "DISPLAY 9\n");
  const std::size_t boxesBefore = system_.Boxes().size();
  app_->OpenRecent(recent, filetype::kProgramFiles);
  EXPECT_NE(testsupport::ReadFile(dir_.path() + "/recent.out").find("9"), std::string::npos);
  EXPECT_EQ(system_.Boxes().size(), boxesBefore);
  // No window opened; the mode stays.
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
  EXPECT_EQ(RunState().interactiveFlag, 0);
  // A file that cannot be opened is told as in interactive mode.
  system_.ScriptAnswer(BoxAnswer::kOk);
  EXPECT_EQ(app_->OpenDocumentFile(dir_.path() + "/none.zpf", filetype::kProgramFiles, 1), 0);
  ASSERT_FALSE(system_.Boxes().empty());
  EXPECT_EQ(system_.Boxes().back().text, "Can't Open " + dir_.path() + "/none.zpf");
}

TEST_F(WorkbenchModesTest, ShutDownAsksToSaveAModifiedDeditFile) {
  const std::string path = dir_.path() + "/edit.zol";
  for (const BoxAnswer answer : {BoxAnswer::kNo, BoxAnswer::kYes}) {
    OpenDeditFile(path, true, false);
    DeditSeries& record = CurrentDedit()->ReplaceSeries("X", 3);
    record.values = {1, 2, 3};
    record.count = 3;
    system_.ScriptAnswer(answer);
    const std::size_t boxes = system_.Boxes().size();
    app_->ShutDown();
    ASSERT_EQ(system_.Boxes().size(), boxes + 1);
    EXPECT_EQ(system_.Boxes().back().text, "Save Changes to DEDIT file?");
    EXPECT_EQ(system_.Boxes().back().defaultButton, BoxAnswer::kYes);
    EXPECT_EQ(CurrentDedit()->modified, answer == BoxAnswer::kNo);
    DiscardDedit();
  }
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  // Nothing modified: no question.
  OpenDeditFile(path, false, false);
  const std::size_t boxes = system_.Boxes().size();
  app_->ShutDown();
  EXPECT_EQ(system_.Boxes().size(), boxes);
}

TEST_F(WorkbenchModesTest, TheAboutBoxNamesTheProductAndItsVersion) {
  bool shown = false;
  system_.RecordedDialogs().ScriptModal([&](platform::RecordingDialogs& r, platform::WindowId w) {
    shown = true;
    EXPECT_EQ(r.Get(w).title, "About ZOLT");
    EXPECT_EQ(r.GetControl(w, platform::DialogControlId(AboutClass::kVersionLine)).text, "Korvane Pro (32-bit), Version 9.20e");
    r.PressEnter(w);
  });
  app_->RunFrameCommand(command::kAbout);
  EXPECT_TRUE(shown);
}

}  // namespace
