// The workbench's OECD MEI download from its menu item, and its exit while
// the download runs: the thread is cancelled and the exit returns only once
// its files are closed and sound (walked by the Python checker).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "app/batch/settings.h"
#include "app/program_commands.h"
#include "dataio/sources/oecd/oecd_download.h"
#include "dataio/sources/web_service_settings.h"
#include "gui/browsers/oecd_dialog.h"
#include "tests/app/workbench_fixture.h"
#include "tests/gui/browsers/oecd_test_files.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

class OecdExitTest : public WorkbenchFixture {
 protected:
  void SetUp() override {
    WorkbenchFixture::SetUp();
    saved_ = CurrentWebServiceSettings();
    savedFolder_ = Settings().oecdDirectory;
  }
  void TearDown() override {
    StopOECDDownload();
    Settings().oecdDirectory = savedFolder_;
    CurrentWebServiceSettings() = saved_;
    WorkbenchFixture::TearDown();
  }
  WebServiceSettings saved_;
  std::string savedFolder_;
};

// The names in the folder; whether a temporary file is among them.
std::set<std::string> OecdExitNames(const std::string& folder, bool* temporary) {
  std::set<std::string> names;
  *temporary = false;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    names.insert(e.path().filename().string());
    if (e.path().filename().string().rfind(".", 0) == 0) *temporary = true;
  }
  return names;
}

TEST_F(OecdExitTest, TheMenuItemAsksForTheSettingsFolderAndTheExitStopsTheDownloadItStarted) {
  testsupport::TempDir replies, folder;
  OecdWriteReplies(replies.path(), "countries");
  testsupport::LoopbackServer server(replies.path());
  ASSERT_TRUE(server.started());
  CurrentWebServiceSettings().oecdAddress = server.Url("");
  Settings().oecdDirectory = folder.path();
  std::string offered;
  const auto start = [&] {
    system_.RecordedDialogs().ScriptModal([&](platform::RecordingDialogs& d, platform::WindowId dialog) {
      offered = d.GetControl(dialog, platform::DialogControlId(kOECDFolderEdit)).text;
      d.Press(dialog, 1);
    });
    app_->RunFrameCommand(command::kOecdDownload);
    EXPECT_EQ(offered, folder.path());
    EXPECT_TRUE(OECDDownloadBusy());
  };
  bool temporary = false;

  // At once: the thread may not have begun; whatever it made is whole.
  start();
  app_->ShutDown();
  EXPECT_FALSE(OECDDownloadBusy());
  std::set<std::string> names = OecdExitNames(folder.path(), &temporary);
  EXPECT_FALSE(temporary);
  if (!names.empty()) OecdCheckFiles(folder.path(), {names.begin(), names.end()});

  // Once its files are open: the thread then waits for its progress box,
  // which only the GUI thread makes, so the exit finds it running.
  start();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!temporary && std::chrono::steady_clock::now() < end) {
    OecdExitNames(folder.path(), &temporary);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(temporary);
  app_->ShutDown();
  EXPECT_FALSE(OECDDownloadBusy());
  const OECDDownloadSummary summary = WaitForOECDDownload();
  EXPECT_TRUE(summary.ran);
  EXPECT_TRUE(summary.cancelled);
  names = OecdExitNames(folder.path(), &temporary);
  EXPECT_FALSE(temporary);
  EXPECT_EQ(names, (std::set<std::string>{"allcountries.zol", "aggoecd.zol"}));
  const std::string checked = OecdCheckFiles(folder.path(), {names.begin(), names.end()});
  EXPECT_NE(checked.find("file aggoecd.zol 0\nfile allcountries.zol 0\n"), std::string::npos) << checked;
}

}  // namespace
