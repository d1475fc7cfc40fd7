// The FAME browser on the recording window system over the fake client
// library (tests/dataio/vendor/fake_fame.c): the dialog "Fame Browser
// Source" with its texts and choice kept, the list of the database's time
// series with their descriptions and dates, values read only when asked,
// and the library's failures as alerts that leave no window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/messages/message_file.h"
#include "gui/browsers/fame_series_browser.h"
#include "platform/common_dialogs.h"
#include "tests/gui/browsers/vendor_entry_check.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/alert_capture.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::RecordingDialogs;
using platform::WindowId;

class FAMEBrowserTest : public RecordingDocumentsTest {
 protected:
  void SetUp() override {
    RecordingDocumentsTest::SetUp();
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    setenv("FAME", (std::string(ZOLT_FAKE_VENDOR_DIR) + "/fame").c_str(), 1);
    setenv("ZOLT_FAKE_LOG", (folder_.path() + "/calls.log").c_str(), 1);
  }
  void TearDown() override {
    RecordingDocumentsTest::TearDown();
    unsetenv("ZOLT_FAKE_LOG");
    unsetenv("FAME");
  }
  std::string Calls() const { return testsupport::ReadFile(folder_.path() + "/calls.log"); }
  // The dialog picks the local choice and the file through Browse.
  void ScriptLocalFile(const std::string& path) {
    system_.RecordedDialogs().ScriptModal([](RecordingDialogs& d, WindowId w) {
      d.Press(w, platform::DialogControlId(kFameSetupLocal));
      d.Press(w, platform::DialogControlId(kFameSetupBrowse));
      d.Press(w, platform::DialogControlId(kFameSetupOk));
    });
    system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, 0});
  }
  FAMESeriesBrowser* Open() {
    FAMESeriesBrowser* browser = OpenFAMEBrowser(*app_, local_, server_, connection_);
    system_.Dispatch(false);
    return browser;
  }

  testsupport::TempDir folder_;
  std::string local_, server_, connection_;  // the settings the dialog keeps
};

TEST_F(FAMEBrowserTest, ListsTheDatabaseWithDescriptionsAndReadsValuesOnDemand) {
  const std::string db = folder_.Write("prices.db", "");
  ScriptLocalFile(db);
  testsupport::AlertCapture alerts;
  FAMESeriesBrowser* browser = Open();
  ASSERT_NE(browser, nullptr) << (alerts.Texts().empty() ? "" : alerts.Texts()[0]);
  EXPECT_EQ(local_, db);
  EXPECT_EQ(app_->Documents().GetActiveDocument(), browser);
  EXPECT_EQ(browser->ComposeTitle(), "FAME - Main Categories");
  EXPECT_NE(Calls().find("cfmopdb name=\"" + db + "\" mode=1"), std::string::npos) << Calls();
  EXPECT_EQ(Calls().find("cfmrrng_f"), std::string::npos) << "values read while listing";

  // Every numeric, boolean and precision series of the fake, the string
  // series left out; descriptions trimmed; monthly 129, quarterly 162.
  constexpr int M = kSchemePeriodsPerYear;
  ExpectVendorEntries(*browser, {
      {"CPI", "Consumer prices", 3, M, 12, 1995, 1, 1},
      {"USGDPN", "Nominal GDP", 4, M, 4, 1995, 2, 1},
      {"GDP", "", 1, M, 4, 1995, 2, 1},
      {"OTHER", "", 1, M, 4, 1995, 2, 1},
      {"REAL4", "", 3, M, 12, 1995, 1, 1},
      {"FLAGS", "", 3, M, 12, 1995, 1, 1},
  });

  // Each element type with FAME's own missing value in the middle.
  const struct {
    int item;
    double values[3];
  } reads[] = {{1, {100.5, NAN, 102.25}}, {5, {1.5, NAN, -2.5}}, {6, {1, NAN, 0}}};
  for (const auto& r : reads) {
    browser->LoadSeries(r.item);
    for (int entry = 1; entry <= 3; ++entry) {
      const double got = browser->GetSeriesValue(r.item, entry);
      if (std::isnan(r.values[entry - 1])) EXPECT_TRUE(std::isnan(got)) << r.item << " " << entry;
      else EXPECT_EQ(got, r.values[entry - 1]) << r.item << " " << entry;
    }
  }
  EXPECT_NE(Calls().find("cfmrrng_f CPI"), std::string::npos);
  EXPECT_TRUE(alerts.Texts().empty()) << alerts.Texts()[0];

  // A renamed entry names no object of the database: the library's
  // status in an alert, the values left NA.
  SeriesListEntry renamed = *browser->Entry(2);
  std::snprintf(renamed.name, sizeof renamed.name, "NOPE");
  browser->SetEntryImage(2, kEntryHeaderChanged, renamed);
  browser->LoadSeries(2);
  for (int entry = 1; entry <= 4; ++entry) EXPECT_TRUE(std::isnan(browser->GetSeriesValue(2, entry))) << entry;
  ASSERT_EQ(alerts.Texts().size(), 1u);
  EXPECT_NE(alerts.Texts()[0].find("Status: 13"), std::string::npos) << alerts.Texts()[0];

  const std::size_t before = Calls().size();
  browser->CloseWithoutPrompt();
  system_.Dispatch(false);
  EXPECT_EQ(Calls().substr(before), "cfmcldb 3\n");
}

TEST_F(FAMEBrowserTest, TheDialogReopensOnTheLastChoiceAndTheServerOpensOverItsConnection) {
  local_ = "/kept/local.db";
  system_.RecordedDialogs().ScriptModal([](RecordingDialogs& d, WindowId w) {
    d.Press(w, platform::DialogControlId(kFameSetupServer));
    d.Type(w, platform::DialogControlId(kFameSetupServerFile), "remote.db");
    d.Type(w, platform::DialogControlId(kFameSetupConnection), "svc|host|me");
    d.Press(w, platform::DialogControlId(kFameSetupOk));
  });
  FAMESeriesBrowser* browser = Open();
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->EntryCount(), 6);
  EXPECT_EQ(local_, "/kept/local.db");
  EXPECT_EQ(server_, "remote.db");
  EXPECT_EQ(connection_, "svc|host|me");
  // Over a connection the name goes unquoted.
  const std::string calls = Calls();
  EXPECT_NE(calls.find("cfmopcn service=svc host=host user=me password=\n"), std::string::npos) << calls;
  EXPECT_NE(calls.find("cfmopdc name=remote.db mode=1 connection=5"), std::string::npos) << calls;

  // Twice: the dialog shows the server choice with its texts, the local
  // file's controls greyed; Cancel keeps the choice and opens nothing.
  for (int run = 0; run < 2; ++run) {
    system_.RecordedDialogs().ScriptModal([run](RecordingDialogs& d, WindowId w) {
      const auto control = [&](int n) { return d.GetControl(w, platform::DialogControlId(n)); };
      EXPECT_EQ(d.Get(w).title, "Fame Browser Source");
      EXPECT_TRUE(control(kFameSetupServer).checked) << run;
      EXPECT_FALSE(control(kFameSetupLocal).checked) << run;
      EXPECT_EQ(control(kFameSetupLocalFile).text, "/kept/local.db");
      EXPECT_EQ(control(kFameSetupServerFile).text, "remote.db");
      EXPECT_EQ(control(kFameSetupConnection).text, "svc|host|me");
      EXPECT_FALSE(control(kFameSetupBrowse).enabled);
      EXPECT_TRUE(control(kFameSetupConnection).enabled);
      // The local choice swaps what can be used.
      d.Press(w, platform::DialogControlId(kFameSetupLocal));
      EXPECT_TRUE(control(kFameSetupBrowse).enabled);
      EXPECT_FALSE(control(kFameSetupServerFile).enabled);
      EXPECT_FALSE(control(kFameSetupConnection).enabled);
      d.Press(w, platform::DialogControlId(kFameSetupCancel));
    });
    EXPECT_EQ(Open(), nullptr);
  }
  EXPECT_EQ(app_->Documents().FirstDocument(), browser);
  EXPECT_EQ(browser->NextDocument(), nullptr);

  const std::size_t before = Calls().size();
  browser->CloseWithoutPrompt();
  EXPECT_EQ(Calls().substr(before), "cfmcldb 4\ncfmclcn 5\n");
}

TEST_F(FAMEBrowserTest, ALibraryFailureIsAnAlertAndLeavesNoWindow) {
  // The fake answers 23 for a file that is not there, 22 for one that is
  // no FAME database.
  const struct {
    std::string file;
    int status;
  } cases[] = {{folder_.path() + "/gone.db", 23}, {folder_.Write("notes.txt", "text"), 22}};
  for (const auto& c : cases) {
    ScriptLocalFile(c.file);
    testsupport::AlertCapture alerts;
    EXPECT_EQ(Open(), nullptr) << c.file;
    ASSERT_EQ(alerts.Texts().size(), 1u) << c.file;
    const std::string& alert = alerts.Texts()[0];
    EXPECT_NE(alert.find("1901"), std::string::npos) << alert;
    EXPECT_NE(alert.find("cfmopdb"), std::string::npos) << alert;
    EXPECT_NE(alert.find("Status: " + std::to_string(c.status)), std::string::npos) << alert;
    EXPECT_EQ(app_->Documents().FirstDocument(), nullptr) << c.file;
  }
}

}  // namespace
