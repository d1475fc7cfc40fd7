// The Haver DLX browser on the recording window system over the fake
// client library (tests/dataio/vendor/fake_haver.c): a database that
// cannot be opened is an alert and leaves no window; a good one lists
// every series with its dates and reads values only when asked.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/messages/message_file.h"
#include "dataio/vendor/vendor_settings.h"
#include "gui/browsers/dlx_series_browser.h"
#include "tests/gui/browsers/vendor_entry_check.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

class DLXBrowserTest : public RecordingDocumentsTest {
 protected:
  void SetUp() override {
    RecordingDocumentsTest::SetUp();
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    saved_ = CurrentVendorSettings();
    CurrentVendorSettings().haverLibrary = std::string(ZOLT_FAKE_VENDOR_DIR) + "/lib/libdlxapi.so";
    CurrentVendorSettings().haverRoot = folder_.path();
    setenv("ZOLT_FAKE_LOG", (folder_.path() + "/calls.log").c_str(), 1);
  }
  void TearDown() override {
    RecordingDocumentsTest::TearDown();
    unsetenv("ZOLT_FAKE_LOG");
    CurrentVendorSettings() = saved_;
  }
  std::string Calls() const { return testsupport::ReadFile(folder_.path() + "/calls.log"); }

  testsupport::TempDir folder_;
  VendorSettings saved_;
};

TEST_F(DLXBrowserTest, ADatabaseThatDoesNotOpenIsAnAlertAndNoWindow) {
  const struct {
    std::string root;
    std::string alert;
  } cases[] = {
      {"", "No Haver Database to Open\nUse OPEN HAVER <<root for database>>"},
      {"   ", "No Haver Database to Open\nUse OPEN HAVER <<root for database>>"},
      {folder_.path() + "/gone", "Can't open Haver data base " + folder_.path() + "/gone"},
  };
  for (const auto& c : cases) {
    testsupport::AlertCapture alerts;
    CurrentVendorSettings().haverRoot = c.root;
    EXPECT_EQ(OpenDLXBrowser(*app_), nullptr) << c.root;
    system_.Dispatch(false);
    EXPECT_EQ(alerts.Texts(), std::vector<std::string>{c.alert}) << c.root;
    EXPECT_EQ(app_->Documents().FirstDocument(), nullptr) << c.root;
  }
}

TEST_F(DLXBrowserTest, AGoodRootListsEverySeriesAndReadsValuesOnlyWhenAsked) {
  testsupport::AlertCapture alerts;
  DLXSeriesBrowser* browser = OpenDLXBrowser(*app_);
  ASSERT_NE(browser, nullptr);
  system_.Dispatch(false);
  EXPECT_EQ(app_->Documents().GetActiveDocument(), browser);
  EXPECT_EQ(browser->ComposeTitle(), "DLX - Main Categories");
  EXPECT_EQ(Calls().find("ord_3"), std::string::npos) << "values read while listing";

  // The fake's records: start values 9503, 952 and 950314 under codes 40,
  // 30 and 60; the damaged record is listed without observations, with
  // its warning.
  ExpectVendorEntries(*browser, {
      {"MONTHLY", "Monthly series", 3, kSchemePeriodsPerYear, 12, 1995, 3, 1},
      {"QUARTERLY", "Quarterly series", 2, kSchemePeriodsPerYear, 4, 1995, 2, 1},
      {"DAILY", "Business days", 5, kSchemeDaysPerWeek, 5, 1995, 3, 14},
      {"BROKEN", "Values that cannot be read", 2, kSchemePeriodsPerYear, 12, 1995, 1, 1},
      {"HUGE", "A damaged record", 0, -1, 0, 0, 0, 0},
  });
  ASSERT_EQ(alerts.Texts().size(), 1u);
  EXPECT_NE(alerts.Texts()[0].find("HUGE"), std::string::npos) << alerts.Texts()[0];

  // 1.0e9 is Haver's NA; a failed request leaves every value NA, warned.
  alerts.Texts().clear();
  browser->LoadSeries(1);
  EXPECT_EQ(browser->GetSeriesValue(1, 1), 1.5);
  EXPECT_TRUE(std::isnan(browser->GetSeriesValue(1, 2)));
  EXPECT_EQ(browser->GetSeriesValue(1, 3), 3.5);
  EXPECT_NE(Calls().find("ord_3 MONTHLY"), std::string::npos);
  EXPECT_TRUE(alerts.Texts().empty());
  browser->LoadSeries(4);
  for (int entry = 1; entry <= 2; ++entry) EXPECT_TRUE(std::isnan(browser->GetSeriesValue(4, entry))) << entry;
  ASSERT_EQ(alerts.Texts().size(), 1u);
  EXPECT_NE(alerts.Texts()[0].find("BROKEN"), std::string::npos) << alerts.Texts()[0];

  // Closing the window closes the database.
  const std::size_t before = Calls().size();
  browser->CloseWithoutPrompt();
  system_.Dispatch(false);
  EXPECT_EQ(Calls().substr(before), "ord_10\n");
  EXPECT_EQ(app_->Documents().FirstDocument(), nullptr);
}

}  // namespace
