// The OECD MEI download from its menu command on the recording window
// system: the folder dialog and its checks, Browse, the refusal while a
// download runs, a whole download against replies served on 127.0.0.1
// (its files walked by the Python checker of the native file), Cancel on
// the progress box after the second country, the exit's stop while the
// download runs, and an alert of the download's thread posted to the GUI
// thread.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/app/window_requests.h"
#include "dataio/sources/oecd/oecd_download.h"
#include "dataio/sources/web_service_settings.h"
#include "gui/browsers/oecd_dialog.h"
#include "gui/browsers/oecd_download_command.h"
#include "gui/progress/progress_dialog.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "language/interpreter/run_state.h"
#include "platform/gui_calls.h"
#include "platform/recording_window_system.h"
#include "tests/gui/browsers/oecd_test_files.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::BoxAnswer;
using platform::RecordingDialogs;
using platform::WindowId;
using testsupport::LoopbackServer;
using testsupport::TempDir;

// The windowed requests, except that the download's thread, at the status
// line naming the country to hold at, waits there until its break flag is
// raised (by the box's Cancel or the exit's stop). The box of the thread
// is noted when it opens.
class OecdHoldingRequests : public WindowedRequests {
 public:
  using WindowedRequests::WindowedRequests;
  void ProgressBegin(const char* text) override {
    WindowedRequests::ProgressBegin(text);
    if (auto* box = static_cast<ProgressDialog*>(CurrentThreadRecord()->progress.window))
      if (box->Window() != platform::kNoWindow) boxWindow = box->Window();
    firstLine = text;
  }
  void ProgressText(const char* text) override {
    WindowedRequests::ProgressText(text);
    statusLines += text;
    if (holdAt.empty() || text != "Downloading Data for " + holdAt + "\n") return;
    EThread* self = CurrentThreadRecord();
    held = true;
    platform::GuiCalls::Instance().Notify();
    while (!self->breakFlag.load(std::memory_order_acquire))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }

  std::string holdAt;  // set before the download starts
  std::atomic<bool> held{false};
  std::atomic<WindowId> boxWindow{platform::kNoWindow};
  std::string firstLine, statusLines;  // read once the download ended
};

class OecdDownloadTest : public testing::Test {
 protected:
  void SetUp() override {
    RunState().stopFlag.store(false);
    saved_ = CurrentWebServiceSettings();
    system_.SetScreen({0, 0, 1280, 1024});
    app_ = std::make_unique<EWindowedApplication>("Tests");
    ASSERT_TRUE(app_->SetUpMainWindow(&system_, {}));
    requests_ = std::make_unique<OecdHoldingRequests>(*app_);
    InstallWindowRequests(requests_.get());
  }
  void TearDown() override {
    StopOECDDownload();
    InstallWindowRequests(nullptr);
    app_->ReleaseWindowSystem();
    requests_.reset();
    app_.reset();
    CurrentWebServiceSettings() = saved_;
  }
  // Replies of the scenario of tests/support/oecd_replies.py, served.
  void Serve(const std::string& scenario) {
    OecdWriteReplies(replies_.path(), scenario);
    server_ = std::make_unique<LoopbackServer>(replies_.path());
    ASSERT_TRUE(server_->started());
    CurrentWebServiceSettings().oecdAddress = server_->Url("");
  }
  // The menu command, the dialog accepted as it comes.
  int StartAccepted(std::string& folder) {
    system_.RecordedDialogs().ScriptModal([](RecordingDialogs& d, WindowId dialog) { d.Press(dialog, 1); });
    return RunOECDDownloadCommand(*app_, folder);
  }
  void ServeUntilEnded() {
    platform::GuiCalls::Instance().ServeUntil([] { return !OECDDownloadBusy(); });
  }
  void ServeUntilHeld() {
    platform::GuiCalls::Instance().ServeUntil([this] { return requests_->held.load() || !OECDDownloadBusy(); });
    ASSERT_TRUE(requests_->held.load()) << requests_->statusLines;
  }

  platform::RecordingWindowSystem system_;
  std::unique_ptr<EWindowedApplication> app_;
  std::unique_ptr<OecdHoldingRequests> requests_;
  WebServiceSettings saved_;
  TempDir replies_, folder_;
  std::unique_ptr<LoopbackServer> server_;
};

std::set<std::string> OecdNames(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

TEST_F(OecdDownloadTest, TheDialogKeepsAFolderThatIsNoDirectoryAndTakesOneThatIs) {
  const std::string plain = folder_.Write("plain.txt", "x");
  std::string folder = folder_.path() + "/missing";
  std::vector<std::string> alerts;
  std::string shownFirst, focusAfter, selectedAfter;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& d, WindowId dialog) {
    const RecordingDialogs::Dialog& shown = d.Get(dialog);
    EXPECT_EQ(shown.title, "OECD MEI Download");
    EXPECT_EQ(d.GetControl(dialog, platform::DialogControlId(kOECDFolderLabel)).text, "To Directory");
    EXPECT_EQ(d.GetControl(dialog, platform::DialogControlId(kOECDBrowse)).text, "Browse");
    EXPECT_EQ(d.GetControl(dialog, platform::DialogControlId(kOECDNote)).text,
              "Note that this can take 20-40 minutes depending upon your Internet connection");
    shownFirst = d.GetControl(dialog, platform::DialogControlId(kOECDFolderEdit)).text;
    EXPECT_EQ(shown.focus, platform::DialogControlId(kOECDFolderEdit));
    // A folder longer than the dialog keeps is refused too, though it exists.
    std::string longFolder = folder_.path() + "/";
    longFolder += std::string(kOECDFolderLimit + 1 - longFolder.size(), 'f');
    std::filesystem::create_directory(longFolder);
    for (const std::string& bad : {std::string(), folder_.path() + "/missing", plain, longFolder}) {
      system_.ScriptAnswer(BoxAnswer::kOk);
      d.Type(dialog, platform::DialogControlId(kOECDFolderEdit), bad);
      d.Press(dialog, 1);
      ASSERT_TRUE(d.IsDialog(dialog) && !d.Get(dialog).ended) << bad;
      alerts.push_back(system_.Boxes().back().text);
      EXPECT_EQ(d.Get(dialog).focus, platform::DialogControlId(kOECDFolderEdit));
      const RecordingDialogs::Control& field = d.GetControl(dialog, platform::DialogControlId(kOECDFolderEdit));
      EXPECT_EQ(field.selStart, 0) << bad;
      EXPECT_GE(field.selEnd, static_cast<int>(bad.size())) << bad;
    }
    d.Type(dialog, platform::DialogControlId(kOECDFolderEdit), folder_.path());
    d.Press(dialog, 1);
  });
  OECDDialogClass dialog(*app_, folder);
  EXPECT_EQ(dialog.RunModal(), 1);
  EXPECT_EQ(shownFirst, folder_.path() + "/missing");
  EXPECT_EQ(alerts, std::vector<std::string>(4, "Please provide a valid directory/folder"));
  EXPECT_EQ(system_.Boxes().back().title, "Alert");
  EXPECT_EQ(folder, folder_.path());
  int context = 0;
  const char* topic = nullptr;
  EXPECT_EQ(dialog.GetHelpTopic(&context, &topic), 1);
  EXPECT_EQ(context, 13080);
  EXPECT_STREQ(topic, "oecddownload");
}

TEST_F(OecdDownloadTest, BrowseStartsAtTheFieldAndCancelLeavesTheFolderAsItWas) {
  TempDir chosen;
  std::string folder = folder_.path();
  platform::FolderDialogAnswer picked;
  picked.cancelled = false;
  picked.folder = chosen.path();
  system_.Dialogs().Script(picked);
  system_.Dialogs().Script(platform::FolderDialogAnswer{});
  std::string afterPick, afterCancel;
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& d, WindowId dialog) {
    d.Press(dialog, platform::DialogControlId(kOECDBrowse));
    afterPick = d.GetControl(dialog, platform::DialogControlId(kOECDFolderEdit)).text;
    d.Press(dialog, platform::DialogControlId(kOECDBrowse));
    afterCancel = d.GetControl(dialog, platform::DialogControlId(kOECDFolderEdit)).text;
    d.Press(dialog, 2);
  });
  OECDDialogClass dialog(*app_, folder);
  EXPECT_EQ(dialog.RunModal(), 0);
  ASSERT_EQ(system_.Dialogs().FolderRequests().size(), 2u);
  EXPECT_EQ(system_.Dialogs().FolderRequests()[0].folder, folder_.path());
  EXPECT_EQ(system_.Dialogs().FolderRequests()[1].folder, chosen.path());
  EXPECT_EQ(afterPick, chosen.path());
  EXPECT_EQ(afterCancel, chosen.path());
  EXPECT_EQ(folder, folder_.path());  // Cancel keeps the setting
  // The command's Cancel starts nothing.
  system_.RecordedDialogs().ScriptModal([](RecordingDialogs& d, WindowId dialog) { d.Press(dialog, 2); });
  EXPECT_EQ(RunOECDDownloadCommand(*app_, folder), 0);
  EXPECT_FALSE(OECDDownloadBusy());
  EXPECT_TRUE(OecdNames(folder_.path()).empty());
}

TEST_F(OecdDownloadTest, AFinishedDownloadLeavesSoundFilesAndClosesItsBox) {
  Serve("countries");
  CurrentWebServiceSettings().oecdFolder.clear();
  std::string folder = folder_.path();
  ASSERT_EQ(StartAccepted(folder), 1);
  EXPECT_EQ(CurrentWebServiceSettings().oecdFolder, folder_.path());
  ServeUntilEnded();
  const OECDDownloadSummary summary = WaitForOECDDownload();
  EXPECT_TRUE(summary.ran);
  EXPECT_FALSE(summary.cancelled);
  EXPECT_EQ(summary.written, 3);
  EXPECT_EQ(summary.skipped, 59);
  EXPECT_EQ(requests_->firstLine, "Downloading OECD MEI");
  ASSERT_NE(requests_->boxWindow.load(), platform::kNoWindow);
  EXPECT_FALSE(system_.IsWindow(requests_->boxWindow));
  system_.Dispatch(false);  // the posts to the gone box are dropped
  EXPECT_EQ(OecdNames(folder_.path()),
            (std::set<std::string>{"allcountries.zol", "aggoecd.zol", "gbroecd.zol", "usaoecd.zol"}));
  const std::string checked =
      OecdCheckFiles(folder_.path(), {"usaoecd.zol", "gbroecd.zol", "aggoecd.zol", "allcountries.zol"});
  for (const char* line : {"file usaoecd.zol 3\n", "file gbroecd.zol 3\n", "file aggoecd.zol 3\n",
                           "file allcountries.zol 9\n"})
    EXPECT_NE(checked.find(line), std::string::npos) << line << checked;
}

TEST_F(OecdDownloadTest, ASecondRequestWhileOneRunsIsRefusedAndCancelAfterTheSecondCountryKeepsTheFirstTwo) {
  Serve("cancel");
  requests_->holdAt = "AUT";
  std::string folder = folder_.path();
  // A program runs meanwhile: the download's box must not pause it.
  app_->BeginRun();
  ASSERT_EQ(StartAccepted(folder), 1);
  ServeUntilHeld();
  EXPECT_TRUE(app_->IsBusy());
  app_->EndRun();
  // No dialog is scripted: the refusal asks for no folder.
  system_.ScriptAnswer(BoxAnswer::kOk);
  EXPECT_EQ(RunOECDDownloadCommand(*app_, folder), 0);
  EXPECT_EQ(system_.Boxes().back().text, "Cancelled Download Isn't Cleared Yet. Please Wait");
  EXPECT_TRUE(OECDDownloadBusy());

  const WindowId box = requests_->boxWindow;
  ASSERT_TRUE(system_.IsWindow(box));
  system_.Dispatch(false);  // the thread's changes reach the box
  const RecordingDialogs::Dialog& shown = system_.RecordedDialogs().Get(box);
  EXPECT_EQ(shown.title, "Progress Box");
  EXPECT_FALSE(shown.modal);
  EXPECT_EQ(system_.RecordedDialogs().GetControl(box, ProgressControlId(kProgressFirstLine)).text, "Downloading OECD MEI");
  EXPECT_EQ(system_.RecordedDialogs().GetControl(box, ProgressControlId(kProgressSecondLine)).text, "Downloading Data for AUT\n");
  system_.RecordedDialogs().Press(box, kProgressCancel);
  EXPECT_FALSE(system_.IsWindow(box));
  ServeUntilEnded();
  EXPECT_FALSE(OECDDownloadBusy());
  const OECDDownloadSummary summary = WaitForOECDDownload();
  EXPECT_TRUE(summary.cancelled);
  EXPECT_EQ(summary.written, 2);
  EXPECT_NE(requests_->statusLines.find("Download cancelled\n"), std::string::npos) << requests_->statusLines;
  // Whole files only: no temporary file is left.
  EXPECT_EQ(OecdNames(folder_.path()),
            (std::set<std::string>{"allcountries.zol", "aggoecd.zol", "argoecd.zol", "ausoecd.zol"}));
  const std::string checked =
      OecdCheckFiles(folder_.path(), {"argoecd.zol", "ausoecd.zol", "aggoecd.zol", "allcountries.zol"});
  EXPECT_NE(checked.find("file allcountries.zol 6\n"), std::string::npos) << checked;
  EXPECT_NE(checked.find("file aggoecd.zol 0\n"), std::string::npos) << checked;

  // Cleared: the next request asks for the folder again and runs.
  requests_->holdAt.clear();
  ASSERT_EQ(StartAccepted(folder), 1);
  ServeUntilEnded();
  EXPECT_EQ(WaitForOECDDownload().written, 3);
}

TEST_F(OecdDownloadTest, TheExitStopsARunningDownloadAndWaitsUntilItsFilesAreClosed) {
  Serve("cancel");
  requests_->holdAt = "AUS";
  std::string folder = folder_.path();
  ASSERT_EQ(StartAccepted(folder), 1);
  ServeUntilHeld();
  const WindowId box = requests_->boxWindow;
  ASSERT_TRUE(system_.IsWindow(box));
  // The thread closes its box through the GUI thread, which serves it
  // while it waits.
  StopOECDDownload();
  EXPECT_FALSE(OECDDownloadBusy());
  EXPECT_FALSE(system_.IsWindow(box));
  EXPECT_EQ(OecdNames(folder_.path()), (std::set<std::string>{"allcountries.zol", "aggoecd.zol", "argoecd.zol"}));
  const std::string checked = OecdCheckFiles(folder_.path(), {"argoecd.zol", "aggoecd.zol", "allcountries.zol"});
  EXPECT_NE(checked.find("file allcountries.zol 3\n"), std::string::npos) << checked;
}

TEST_F(OecdDownloadTest, TheThreadsAlertIsPostedAndTheThreadDoesNotWaitForIt) {
  // A directory where not even root may make a file.
  std::string closed = "/sys";
  ASSERT_TRUE(OECDFolderIsValid(closed));
  CurrentWebServiceSettings().oecdAddress = "http://127.0.0.1:9";
  ASSERT_EQ(StartAccepted(closed), 1);
  // Nothing is dispatched or served: the thread ends on its own.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (OECDDownloadBusy() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_FALSE(OECDDownloadBusy());
  EXPECT_FALSE(WaitForOECDDownload().ran);
  const std::size_t before = system_.Boxes().size();
  system_.ScriptAnswer(BoxAnswer::kOk);
  system_.Dispatch(false);
  ASSERT_EQ(system_.Boxes().size(), before + 1);
  EXPECT_EQ(system_.Boxes().back().title, "Alert");
  EXPECT_EQ(system_.Boxes().back().text, "Can't create " + closed + "/allcountries.zol: Permission denied");
}

}  // namespace
