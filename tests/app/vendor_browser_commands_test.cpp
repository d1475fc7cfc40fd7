// Data Browsers/Haver DLX database... and Fame database... in the
// workbench, over the fake client libraries (tests/dataio/vendor/): both
// items stay enabled without a window, the Haver command opens its browser
// on the database folder setting, and the FAME command keeps the texts of
// its dialog in the FAMEDBLOCAL, FAMEDBSERVER and FAMESERVER settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/batch/settings.h"
#include "app/program_commands.h"
#include "dataio/vendor/vendor_settings.h"
#include "gui/browsers/dlx_series_browser.h"
#include "gui/browsers/fame_series_browser.h"
#include "platform/common_dialogs.h"
#include "tests/app/workbench_fixture.h"
#include "tests/support/alert_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the two database commands of the Data Browsers menu with both vendor lookups pointed at the
// fakes: the Haver library by its path, FAME through the FAME environment variable. The vendor and
// program settings are shared by the whole process and handed out by reference, so the fixture
// copies both before it changes anything and puts the copies back at the end. Each test sets its
// settings and queues its dialog answers first, then sends the command, dispatches the window
// system and reads the result from the active document.
class VendorBrowserCommandsTest : public WorkbenchFixture {
 protected:
  void SetUp() override {
    WorkbenchFixture::SetUp();
    savedVendor_ = CurrentVendorSettings();
    savedSettings_ = Settings();
    CurrentVendorSettings().haverLibrary = std::string(ZOLT_FAKE_VENDOR_DIR) + "/lib/libdlxapi.so";
    setenv("FAME", (std::string(ZOLT_FAKE_VENDOR_DIR) + "/fame").c_str(), 1);
  }
  // The workbench closes its documents first, while the FAME variable and the fake library's path
  // are still in place; the settings go back last.
  void TearDown() override {
    WorkbenchFixture::TearDown();
    unsetenv("FAME");
    CurrentVendorSettings() = savedVendor_;
    Settings() = savedSettings_;
  }

  testsupport::TempDir folder_;
  VendorSettings savedVendor_;
  ProgramSettings savedSettings_;
};

TEST_F(VendorBrowserCommandsTest, HaverOpensOnTheFolderSettingOrTellsWhyNot) {
  app_->OnInitMenu();
  EXPECT_TRUE(MenuEnabled(command::kHaverDatabase));
  EXPECT_TRUE(MenuEnabled(command::kFameDatabase));

  testsupport::AlertCapture alerts;
  // With an empty root the command still returns 1, so the return value does not tell success from
  // failure. The alert text and the empty document list do.
  CurrentVendorSettings().haverRoot = "";
  EXPECT_EQ(app_->DoCommand(command::kHaverDatabase), 1);
  EXPECT_EQ(alerts.Texts(), std::vector<std::string>{"No Haver Database to Open\nUse OPEN HAVER <<root for database>>"});
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);

  CurrentVendorSettings().haverRoot = folder_.path();
  EXPECT_EQ(app_->DoCommand(command::kHaverDatabase), 1);
  system_.Dispatch(false);
  // The cast gives null both for no document and for one of another class, so the assertion has to
  // come before the browser is used.
  auto* browser = dynamic_cast<DLXSeriesBrowser*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->ComposeTitle(), "DLX - Main Categories");
  EXPECT_EQ(browser->EntryCount(), 5);
}

TEST_F(VendorBrowserCommandsTest, FameKeepsTheDialogsTextsInTheSettings) {
  const std::string db = folder_.Write("prices.db", "");
  Settings().fameDbServer = "remote.db";
  Settings().fameServer = "svc|host";
  // The script is queued before the command is sent because the modal dialog runs inside
  // DoCommand. It checks that the settings filled the two text fields, then chooses the local
  // database, browses for it and accepts.
  system_.RecordedDialogs().ScriptModal([](platform::RecordingDialogs& d, platform::WindowId w) {
    EXPECT_EQ(d.GetControl(w, platform::DialogControlId(kFameSetupServerFile)).text, "remote.db");
    EXPECT_EQ(d.GetControl(w, platform::DialogControlId(kFameSetupConnection)).text, "svc|host");
    d.Press(w, platform::DialogControlId(kFameSetupLocal));
    d.Press(w, platform::DialogControlId(kFameSetupBrowse));
    d.Press(w, kFameSetupOk);
  });
  // This answers the file dialog that the scripted Browse button opens, so it too must be queued
  // before the command.
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {db}, 0});
  EXPECT_EQ(app_->DoCommand(command::kFameDatabase), 1);
  system_.Dispatch(false);
  auto* browser = dynamic_cast<FAMESeriesBrowser*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->ComposeTitle(), "FAME - Main Categories");
  EXPECT_EQ(Settings().fameDbLocal, db);
  // Choosing a local file leaves the server's database name as it was.
  EXPECT_EQ(Settings().fameDbServer, "remote.db");
  // What the workbench writes at its exit.
  const SettingValues written = ExitSettingValues(Settings());
  bool found = false;
  for (const auto& value : written) found = found || (value.first == "FAMEDBLOCAL" && value.second == db);
  EXPECT_TRUE(found);
}

}  // namespace
