// The OECD MEI download from its menu command on the Qt back end,
// offscreen: the folder dialog accepted with Enter, the progress box of the
// download's thread on the real toolkit, and the files walked by the
// Python checker of the native file.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "dataio/sources/oecd/oecd_download.h"
#include "dataio/sources/web_service_settings.h"
#include "gui/browsers/oecd_download_command.h"
#include "gui/framework/message_boxes.h"
#include "gui/framework/windowed_application.h"
#include "platform/gui_calls.h"
#include "tests/gui/browsers/oecd_test_files.h"
#include "tests/support/loopback_server.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/temp_dir.h"

namespace {

class OecdQtApplication : public EWindowedApplication {
 public:
  OecdQtApplication() : EWindowedApplication("OECD") {}
};

// Enter once the dialog that runs has been initialised; posted again until
// then, at most so often.
void OecdPressEnterInDialog(platform::WindowSystem* system, platform::WindowId frame, int triesLeft) {
  if (CurrentDialogWindow() != frame || triesLeft == 0) {
    system->SendKey("Return");
    return;
  }
  platform::GuiCalls::Instance().Post([=] { OecdPressEnterInDialog(system, frame, triesLeft - 1); });
}

class OecdQtDownloadTest : public OffscreenFrameTest<OecdQtApplication> {
 protected:
  void SetUp() override {
    saved_ = CurrentWebServiceSettings();
    OpenFrame({});
  }
  void TearDown() override {
    StopOECDDownload();
    CloseFrame();
    CurrentWebServiceSettings() = saved_;
  }
  WebServiceSettings saved_;
};

TEST_F(OecdQtDownloadTest, TheDialogAcceptedWithEnterStartsADownloadThatLeavesSoundFiles) {
  testsupport::TempDir replies, folder;
  OecdWriteReplies(replies.path(), "countries");
  testsupport::LoopbackServer server(replies.path());
  ASSERT_TRUE(server.started());
  CurrentWebServiceSettings().oecdAddress = server.Url("");
  std::string chosen = folder.path();
  platform::WindowSystem* system = system_;
  const platform::WindowId frame = app_->Frame();
  platform::GuiCalls::Instance().Post([=] { OecdPressEnterInDialog(system, frame, 100000); });
  ASSERT_EQ(RunOECDDownloadCommand(*app_, chosen), 1);
  // The loop runs while the thread reports to its box.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (OECDDownloadBusy() && std::chrono::steady_clock::now() < end) system_->Dispatch(false);
  ASSERT_FALSE(OECDDownloadBusy());
  const OECDDownloadSummary summary = WaitForOECDDownload();
  EXPECT_EQ(summary.written, 3);
  EXPECT_FALSE(summary.cancelled);
  const std::string checked = OecdCheckFiles(folder.path(), {"usaoecd.zol", "allcountries.zol"});
  EXPECT_NE(checked.find("file usaoecd.zol 3\n"), std::string::npos) << checked;
  EXPECT_NE(checked.find("file allcountries.zol 9\n"), std::string::npos) << checked;
}

}  // namespace
