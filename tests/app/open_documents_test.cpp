// Files opened in the workbench's windows on the recording window system:
// a dropped program file opens in an editor, a data file that is not
// native is refused by the native engine, a file that is no graph by the
// graph reader, a missing file says it cannot be opened, and a FIFO, a
// folder or a device is refused at once by every way in.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/file_types.h"
#include "gui/graph/graph_document.h"
#include "gui/text/text_document.h"
#include "app/windowed_requests.h"
#include "platform/recording_editing_control.h"
#include "platform/recording_window_system.h"
#include "core/messages/message_file.h"
#include "language/interpreter/run_state.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/app/batch_session_fixture.h"
#include "wizards/framework/paste_and_execute.h"
#include "tests/app/recording_workbench.h"

namespace {

class OpenDocumentsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The workbench in interactive mode (in batch mode the files run).
    RunState().interactiveFlag = 1;
    OpenRecordingWorkbench(system_, app_, requests_);
    // The language as a session has it: closing the input window resets it.
    SetUpBatchSession();
  }
  void TearDown() override {
    CloseRecordingWorkbench(app_, requests_);
    TearDownBatchSession();
    RunState().interactiveFlag = 0;
  }
  // The texts of the alerts shown since the test began.
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const auto& box : system_.Boxes()) texts.push_back(box.text);
    return texts;
  }
  ETextDocument* ActiveTextWindow() { return dynamic_cast<ETextDocument*>(app_->Documents().GetActiveDocument()); }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<ZOLTAppl> app_;
  std::unique_ptr<WindowedRequests> requests_;
  testsupport::TempDir folder_;
};

TEST_F(OpenDocumentsTest, ADroppedProgramFileOpensInAnActiveEditor) {
  // An unknown extension opens as a program file too.
  for (const char* name : {"model.zpf", "notes.qqq"}) {
    const std::string path = folder_.Write(name, std::string("x = 1\n") + name + "\n");
    app_->DropFiles({path});
    ETextDocument* window = ActiveTextWindow();
    ASSERT_NE(window, nullptr) << name;
    EXPECT_EQ(window->FilePath(), path);
    EXPECT_EQ(static_cast<platform::RecordingEditingControl*>(window->Control())->Text(),
              std::string("x = 1\n") + name + "\n");
    EXPECT_FALSE(window->GetTextFlag());
  }
  EXPECT_TRUE(Alerts().empty());
}

TEST_F(OpenDocumentsTest, DataFilesAndFilesThatAreNoGraphsAreRefusedAndAMissingFileCannotOpen) {
  struct Case {
    std::string path;
    int type;
    std::string alert;  // its start
  };
  const std::string data = folder_.Write("gdp.zol", "data");
  const std::string graph = folder_.Write("plot.zgf", "graph");
  const std::string missing = folder_.path() + "/absent.zpf";
  const Case cases[] = {
      {data, filetype::kNativeDataFiles, "File is not ZOLT format"},
      {graph, filetype::kGraphFiles, "File is not ZGF format"},
      {missing, filetype::kProgramFiles, "Can't Open " + missing},
  };
  std::size_t shown = 0;
  for (const Case& c : cases) {
    system_.ScriptAnswer(platform::BoxAnswer::kOk);
    EXPECT_EQ(app_->OpenDocumentFile(c.path, c.type, 1), 0) << c.path;
    ASSERT_EQ(Alerts().size(), ++shown) << c.path;
    EXPECT_EQ(Alerts().back().rfind(c.alert, 0), 0u) << Alerts().back();
  }
  // Dropped, the data file is refused alike and no window opens.
  system_.ScriptAnswer(platform::BoxAnswer::kOk);
  app_->DropFiles({data});
  ASSERT_EQ(Alerts().size(), ++shown);
  EXPECT_EQ(Alerts().back(), "File is not ZOLT format");
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
}

TEST_F(OpenDocumentsTest, AFifoAFolderOrADeviceIsRefusedAtOnceByEveryWayIn) {
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  // A FIFO without a writer once blocked the window thread in open().
  const std::string fifo = folder_.path() + "/x.zpf";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = folder_.path() + "/d.zol";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  struct Case {
    std::string path;
    const char* kind;
  };
  const Case cases[] = {{fifo, "a FIFO"}, {folder, "a folder"}, {"/dev/zero", "a device"}};
  const std::function<void(const std::string&)> ways[] = {
      [&](const std::string& p) { app_->DropFiles({p}); },
      [&](const std::string& p) { app_->OpenRecent(p, filetype::kProgramFiles); },
      [&](const std::string& p) { app_->OpenCommandLineFiles({p}); },
      [&](const std::string& p) { app_->OpenDocumentFile(p, filetype::kNativeDataFiles, 1); },
      [&](const std::string& p) { app_->OpenDocumentFile(p, filetype::kGraphFiles, 1); },
  };
  std::size_t shown = 0;
  for (const Case& c : cases)
    for (const auto& open : ways) {
      system_.ScriptAnswer(platform::BoxAnswer::kOk);
      open(c.path);
      ASSERT_EQ(Alerts().size(), ++shown) << c.path;
      EXPECT_EQ(Alerts().back(), "3130 " + c.path + " is " + c.kind + ", not a file: it is not opened");
    }
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
}

// A workbook or a CSV file given on the command line, dropped or opened by
// type is not shown in a window, and the alert says how to read it.
TEST_F(OpenDocumentsTest, DataOfOtherFormatsIsNotOpenedAndTheAlertSaysHowToReadIt) {
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  const std::string book = folder_.Write("book.xlsx", "PK");
  const std::string csv = folder_.Write("gdp.csv", "A\n1\n");
  const std::function<void(const std::string&)> ways[] = {
      [&](const std::string& p) { app_->OpenCommandLineFiles({p}); },
      [&](const std::string& p) { app_->DropFiles({p}); },
      [&](const std::string& p) { app_->OpenDocumentFile(p, TypeCodeForExtension(p), 1); },
  };
  std::size_t shown = 0;
  for (const std::string& path : {book, csv})
    for (const auto& open : ways) {
      system_.ScriptAnswer(platform::BoxAnswer::kOk);
      open(path);
      ASSERT_EQ(Alerts().size(), ++shown) << path;
      EXPECT_EQ(Alerts().back(), "3262 " + path +
                                     " is not opened: windows here show programs, texts, ZOLT data files and graphs; "
                                     "read its data with Data/Graphics > Data (Other Formats), or import it into a "
                                     "ZOLT data file with zoltdatav9");
    }
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
}

TEST_F(OpenDocumentsTest, AGraphFileOpensInAGraphWindow) {
  // The ZGF magic, no sizes, then the end of the graph (records 25 and 1).
  const std::string graph = folder_.Write("plot.zgf", std::string("\x56\x56\x12\x12\0\0\0\0\0\0\0\0\x19\x01", 14));
  EXPECT_EQ(app_->OpenDocumentFile(graph, filetype::kGraphFiles, 1), 1);
  auto* window = dynamic_cast<EGraphWindow*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetName(), "plot.zgf");
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace

namespace {

TEST_F(OpenDocumentsTest, PasteAndExecuteStartsOnAndTheWindowMenuItemTogglesItsMark) {
  ASSERT_EQ(PasteAndExecute(), 1);
  app_->OnInitMenu();
  EXPECT_TRUE(system_.Get(app_->Frame()).checked.at(command::kPasteAndExecute));
  EXPECT_EQ(app_->DoCommand(command::kPasteAndExecute), 1);
  EXPECT_EQ(PasteAndExecute(), 0);
  EXPECT_FALSE(system_.Get(app_->Frame()).checked.at(command::kPasteAndExecute));
  app_->DoCommand(command::kPasteAndExecute);
  EXPECT_EQ(PasteAndExecute(), 1);
  EXPECT_TRUE(system_.Get(app_->Frame()).checked.at(command::kPasteAndExecute));
}

}  // namespace
