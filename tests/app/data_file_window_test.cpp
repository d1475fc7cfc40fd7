// Native data files opened in the workbench: the data-file window binds
// the unit DATA to its file, so that the next DATA(FORMAT=ZOL) of a
// program reads the file on screen, even when DATA was bound to another
// file before; an untitled new window binds nothing. The files are
// written by COPY(FORMAT=ZOL) in batch runs of the same session.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/batch/batch_run.h"
#include "app/program_commands.h"
#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "core/io/unit_table.h"
#include "gui/framework/command_ids.h"
#include "gui/data_file/zolt_data_file_document.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/file_types.h"
#include "app/windowed_requests.h"
#include "platform/recording_window_system.h"
#include "tests/app/batch_session_fixture.h"
#include "tests/app/recording_workbench.h"

namespace {

class DataFileWindowTest : public BatchSessionFixture {
 protected:
  void SetUp() override {
    BatchSessionFixture::SetUp();
    OpenRecordingWorkbench(system_, app_, requests_);
  }
  void TearDown() override {
    CloseRecordingWorkbench(app_, requests_);
    BatchSessionFixture::TearDown();
  }
  // Runs the lines as a batch program; its output.
  std::string Run(const std::string& name, const std::string& lines) {
    const std::string program = dir_.Write(name + ".zpf", lines);
    EXPECT_EQ(RunBatchFile(program), BatchResult::kCompleted) << testsupport::ReadFile(dir_.path() + "/" + name + ".out");
    return testsupport::ReadFile(dir_.path() + "/" + name + ".out");
  }
  static UNIT* DataUnit() { return UnitTable::FindUnit("DATA", UnitTable::kIfPresent); }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<ZOLTAppl> app_;
  std::unique_ptr<WindowedRequests> requests_;
};

TEST_F(DataFileWindowTest, OpeningANativeFileRebindsDataSoThatTheNextDataInstructionReadsIt) {
  Run("make",
      "ALLOCATE 3\n"
      "SET a = 10*T\n"
      "OPEN COPY shown.zol\n"
      "COPY(FORMAT=ZOL) / a\n"
      "CLOSE COPY\n"
      "SET a = -T\n"
      "OPEN COPY other.zol\n"
      "COPY(FORMAT=ZOL) / a\n"
      "CLOSE COPY\n");
  const std::string shown = dir_.path() + "/shown.zol";
  // DATA bound by the program to the other file, and read from it.
  EXPECT_NE(Run("before", "ALLOCATE 3\nOPEN DATA other.zol\nDATA(FORMAT=ZOL) / a\nPRINT / a\n").find("-2"),
            std::string::npos);

  // File/New/ZOLTData Window: untitled, DATA left as it was.
  ASSERT_EQ(app_->DoCommand(command::kNewDataWindow), 1);
  auto* untitled = dynamic_cast<ZOLTDataFileDocument*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(untitled, nullptr);
  EXPECT_EQ(untitled->GetName().substr(0, 6), "noname");
  ASSERT_NE(DataUnit(), nullptr);
  EXPECT_EQ(DataUnit()->FileName().substr(DataUnit()->FileName().size() - 9), "other.zol");

  ASSERT_EQ(app_->OpenDocumentFile(shown, filetype::kNativeDataFiles, 1), 1);
  auto* window = dynamic_cast<ZOLTDataFileDocument*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Path(), shown);
  UNIT* data = DataUnit();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->FileName(), shown);
  EXPECT_EQ(data->Mode() & unitmode::kOpenBits, unitmode::kBinary);

  // A program's DATA(FORMAT=ZOL) now reads the file on screen.
  const std::string printed = Run("after", "ALLOCATE 3\nDATA(FORMAT=ZOL) / a\nPRINT / a\n");
  EXPECT_NE(printed.find("30"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("-2"), std::string::npos) << printed;
}

// Keys act on the menu states of the moment, whether or not a menu was
// opened: Ctrl+A, then Edit > Delete, then Ctrl+S writes the file without
// the deleted series.
TEST_F(DataFileWindowTest, CtrlSAfterSelectAllAndDeleteSavesTheFileWithNoMenuOpened) {
  Run("make",
      "ALLOCATE 3\n"
      "SET a = 10*T\n"
      "SET b = -T\n"
      "OPEN COPY shown.zol\n"
      "COPY(FORMAT=ZOL) / a b\n"
      "CLOSE COPY\n");
  const std::string shown = dir_.path() + "/shown.zol";
  const std::string read = "ALLOCATE 3\nOPEN DATA shown.zol\nDATA(FORMAT=ZOL) / a\nPRINT / a\nCLOSE DATA\n";
  EXPECT_NE(Run("before", read).find("30"), std::string::npos);
  ASSERT_EQ(app_->OpenDocumentFile(shown, filetype::kNativeDataFiles, 1), 1);
  auto* window = dynamic_cast<ZOLTDataFileDocument*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(window, nullptr);
  const platform::WindowId frame = app_->Frame();
  ASSERT_TRUE(system_.PressKey(frame, "Ctrl+A"));
  system_.Inject(frame, {platform::EventKind::kCommand, command::kDelete});
  ASSERT_TRUE(system_.PressKey(frame, "Ctrl+S"));
  EXPECT_EQ(window->IsModified(), 0);
  // The series is gone from the file: DATA finds nothing to read.
  const std::string program = dir_.Write("after.zpf", read);
  EXPECT_EQ(RunBatchFile(program), BatchResult::kStoppedOnError);
  const std::string after = testsupport::ReadFile(dir_.path() + "/after.out");
  EXPECT_NE(after.find("## 1830 Series A is not on the data source"), std::string::npos) << after;
}

}  // namespace
