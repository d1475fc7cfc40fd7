// The FRED browser windows on the recording window system, against
// recorded replies served on 127.0.0.1: the root lists of the two menu
// commands, the windows each level opens (a category with series and
// subcategories, a leaf, an empty one; a source's releases; a release
// without series), an unreachable service, and the export of a series
// window, which fetches the selected series' observations and reads back
// in pandas with "." as NA. The FRED key shows in no title and no alert.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dataio/sources/web_service_settings.h"
#include "gui/browsers/fred_list_windows.h"
#include "gui/browsers/fred_series_window.h"
#include "tests/gui/browsers/fred_browser_replies.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/alert_capture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using fredbrowsertest::FREDListedSeries;
using fredbrowsertest::ListReply;
using fredbrowsertest::ObservationsReply;
using fredbrowsertest::SeriesReply;
using platform::RecordingDialogs;
using platform::WindowId;
using testsupport::AlertCapture;
using testsupport::LoopbackServer;

const FREDListedSeries kFREDGDP = {"GDPC1", "Real Gross Domestic Product", "1947-04-01", "1948-01-01", "Q"};
const FREDListedSeries kFREDInvestment = {"GPDIC1", "Real Investment", "1947-04-01", "1948-01-01", "Q"};
const FREDListedSeries kFREDUnlisted = {"NOOBS", "No observations served", "1947-04-01", "1948-01-01", "Q"};
const FREDListedSeries kFREDAnnual = {"GNPCA", "Real Gross National Product", "1929-01-01", "2019-01-01", "A"};

class FREDBrowsersTest : public RecordingDocumentsTest {
 protected:
  void SetUp() override {
    RecordingDocumentsTest::SetUp();
    fredbrowsertest::MakeFREDFolders(root_);
    LoopbackServer::Options options;
    options.fredKey = fredbrowsertest::kKey;
    server_ = std::make_unique<LoopbackServer>(root_.path(), options);
    ASSERT_TRUE(server_->started());
    saved_ = CurrentWebServiceSettings();
    CurrentWebServiceSettings().fredAddress = server_->Url("/");
    CurrentWebServiceSettings().fredKey = fredbrowsertest::kKey;
    alerts_ = std::make_unique<AlertCapture>();
  }
  void TearDown() override {
    alerts_.reset();
    CurrentWebServiceSettings() = saved_;
    RecordingDocumentsTest::TearDown();
  }
  // The names of the open windows in the order they were made.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument()) titles.push_back(d->GetName());
    return titles;
  }
  template <class Window>
  Window* Named(const std::string& title) {
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (d->GetName() == title) return dynamic_cast<Window*>(d);
    return nullptr;
  }
  // The request paths since the last call.
  std::string NewRequests() {
    const std::string all = server_->Requests();
    std::string fresh = all.substr(std::min(seen_, all.size()));
    seen_ = all.size();
    return fresh;
  }
  static std::string Line(EScrollList* list, int row) {
    std::string text;
    int selected = 0;
    return list->GetItemText(row, text, &selected) ? text : "(none)";
  }
  std::string Request(const std::string& path, const std::string& query) {
    return path + "?" + (query.empty() ? "" : query + "&") + "api_key=" + fredbrowsertest::kKey + "\n";
  }

  testsupport::TempDir root_;
  std::unique_ptr<LoopbackServer> server_;
  WebServiceSettings saved_;
  // Made after the frame, whose requests install the alert box.
  std::unique_ptr<AlertCapture> alerts_;
  std::size_t seen_ = 0;
};

// Each category opens the windows its two replies give: both, the series
// alone, or nothing; the windows it does not show are not left behind.
TEST_F(FREDBrowsersTest, EachCategoryOpensTheSeriesAndSubcategoriesItHas) {
  root_.Write("fred/category/children",
              ListReply("categories", "category", {{"32991", "Money"}, {"22", "Leaf"}, {"33", "Empty"}}));
  OpenFREDBrowser(*app_);
  EXPECT_EQ(NewRequests(), Request("/fred/category/children", "category_id=0"));
  auto* root = dynamic_cast<FREDCategoryWindow*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "FRED - Main Categories");
  ASSERT_EQ(root->Items().Count(), 3);
  EXPECT_EQ(Line(root, 0), "Money");
  EXPECT_EQ(Line(root, 2), "Empty");
  EXPECT_EQ(root->Items().SelectedCount(), 0);

  struct Case {
    int line;
    std::vector<FREDListedSeries> series;
    fredbrowsertest::Pairs children;
    std::vector<std::string> opened;
  };
  const std::vector<Case> cases = {
      {0, {kFREDGDP, kFREDAnnual, kFREDGDP}, {{"5", "Banking"}, {"6", "Exchange Rates"}},
       {"FRED - Series from Money", "FRED - Subcategories of Money"}},
      {1, {kFREDAnnual}, {}, {"FRED - Series from Leaf"}},
      {2, {}, {}, {}},
  };
  for (const Case& c : cases) {
    root_.Write("fred/category/series", SeriesReply(c.series));
    root_.Write("fred/category/children", ListReply("categories", "category", c.children));
    const std::string id = root->List().Items()[static_cast<std::size_t>(c.line)].id;
    const std::vector<std::string> before = Titles();
    root->OpenLine(c.line);
    app_->RefreshAfterCommand();
    EXPECT_EQ(NewRequests(), Request("/fred/category/series", "category_id=" + id) +
                                 Request("/fred/category/children", "category_id=" + id))
        << c.line;
    std::vector<std::string> want = before;
    want.insert(want.end(), c.opened.begin(), c.opened.end());
    EXPECT_EQ(Titles(), want) << c.line;
    if (!c.opened.empty()) {
      EXPECT_EQ(app_->Documents().GetActiveDocument()->GetName(), c.opened.back()) << c.line;
    }
  }
  EXPECT_TRUE(AlertCapture::Texts().empty());

  // The series window lists the series in reply order with their dates,
  // a series listed twice twice; the subcategories window its items, and
  // opens further down.
  auto* series = Named<FREDSeriesWindow>("FRED - Series from Money");
  ASSERT_NE(series, nullptr);
  ASSERT_EQ(series->Items().Count(), 3);
  EXPECT_EQ(Line(series, 0), "GDPC1\t4\tQ\t1947:02  1948:01\tReal Gross Domestic Product");
  EXPECT_EQ(Line(series, 1), "GNPCA\t91\tA\t1929:01  2019:01\tReal Gross National Product");
  EXPECT_EQ(Line(series, 2), Line(series, 0));
  auto* sub = Named<FREDCategoryWindow>("FRED - Subcategories of Money");
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(Line(sub, 1), "Exchange Rates");
  root_.Write("fred/category/series", SeriesReply({kFREDGDP}));
  sub->OpenLine(1);
  EXPECT_NE(Named<FREDSeriesWindow>("FRED - Series from Exchange Rates"), nullptr);
  EXPECT_EQ(NewRequests(), Request("/fred/category/series", "category_id=6") +
                               Request("/fred/category/children", "category_id=6"));
}

// Sources lead to their releases (a source without releases to nothing),
// a release to its series window, shown also when it lists none.
TEST_F(FREDBrowsersTest, SourcesLeadToReleasesAndAReleaseAlwaysToItsSeriesWindow) {
  root_.Write("fred/sources", ListReply("sources", "source", {{"1", "Board of Governors"}, {"7", "Silent Source"}}));
  OpenFREDSourcesBrowser(*app_);
  EXPECT_EQ(NewRequests(), Request("/fred/sources", ""));
  auto* sources = dynamic_cast<FREDSourceWindow*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(sources, nullptr);
  EXPECT_EQ(sources->GetName(), "FRED - Data Sources");
  EXPECT_EQ(Line(sources, 1), "Silent Source");

  root_.Write("fred/source/releases", ListReply("releases", "release", {{"18", "H.15 Selected Interest Rates"}}));
  sources->OpenLine(0);
  EXPECT_EQ(NewRequests(), Request("/fred/source/releases", "source_id=1"));
  auto* releases = dynamic_cast<FREDReleaseWindow*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(releases, nullptr);
  EXPECT_EQ(releases->GetName(), "FRED - Releases from Board of Governors");

  root_.Write("fred/source/releases", ListReply("releases", "release", {}));
  const std::vector<std::string> before = Titles();
  sources->OpenLine(1);
  EXPECT_EQ(NewRequests(), Request("/fred/source/releases", "source_id=7"));
  EXPECT_EQ(Titles(), before);

  root_.Write("fred/release/series", SeriesReply({}));
  releases->OpenLine(0);
  EXPECT_EQ(NewRequests(), Request("/fred/release/series", "release_id=18"));
  auto* series = dynamic_cast<FREDSeriesWindow*>(app_->Documents().GetActiveDocument());
  ASSERT_NE(series, nullptr);
  EXPECT_EQ(series->GetName(), "FRED - Series from H.15 Selected Interest Rates");
  EXPECT_EQ(series->EntryCount(), 0);
  EXPECT_TRUE(AlertCapture::Texts().empty());
}

// A service that cannot be reached: the page's failure (its address
// without the key), then the command's own alert; no window stays.
TEST_F(FREDBrowsersTest, AnUnreachableServiceOpensNoWindowAndSaysSo) {
  CurrentWebServiceSettings().fredAddress = "http://127.0.0.1:1";
  OpenFREDBrowser(*app_);
  OpenFREDSourcesBrowser(*app_);
  EXPECT_TRUE(Titles().empty());
  const std::vector<std::string>& alerts = AlertCapture::Texts();
  ASSERT_EQ(alerts.size(), 4u);
  EXPECT_EQ(alerts[0].rfind("Can't Open Page http://127.0.0.1:1/fred/category/children?category_id=0&api_key=(hidden)\n",
                            0),
            0u)
      << alerts[0];
  EXPECT_EQ(alerts[1], "Can't open FRED browser");
  EXPECT_EQ(alerts[2].rfind("Can't Open Page http://127.0.0.1:1/fred/sources?api_key=(hidden)\n", 0), 0u) << alerts[2];
  EXPECT_EQ(alerts[3], "Can't Open FRED Browser");
  for (const std::string& a : alerts) EXPECT_EQ(a.find(fredbrowsertest::kKey), std::string::npos) << a;
}

// Export writes the selected series with the values fetched for each of
// them ("." and dates without an observation NA; one the service does not
// serve all NA after its page's alert), fetching nothing for the others.
TEST_F(FREDBrowsersTest, ExportFetchesEachSelectedSeriesAndReadsBackInPandas) {
  root_.Write("fred/release/series", SeriesReply({kFREDGDP, kFREDAnnual, kFREDInvestment, kFREDUnlisted}));
  root_.Write("fred/GDPC1.observations.xml",
              ObservationsReply({{"1947-04-01", "2033.061"}, {"1947-07-01", "."}, {"1948-01-01", "2087.5"}}));
  root_.Write("fred/GPDIC1.observations.xml", ObservationsReply({{"1947-04-01", "1.5e2"},
                                                                  {"1947-07-01", "151.25"},
                                                                  {"1947-10-01", "-3"},
                                                                  {"1948-01-01", "160"},
                                                                  {"1948-04-01", "999"}}));
  auto* window = new FREDSeriesWindow(*app_, "release", "53");
  window->SetTitleFromPath("FRED - Series from GDP");
  window->Activate();
  system_.Resize(window->GetFrameWindow(), 600, 300);
  app_->RefreshAfterCommand();
  NewRequests();
  ASSERT_EQ(window->Items().Count(), 4);
  for (int row : {0, 2, 3}) window->Items().SelectRange(row, row, 1);

  const std::string path = root_.path() + "/out.csv";
  system_.Dialogs().Script(platform::FileDialogAnswer{false, {path}, 4});  // Comma separated
  system_.RecordedDialogs().ScriptModal([&](RecordingDialogs& r, WindowId w) { r.Press(w, 1); });
  ASSERT_EQ(window->Export(), 1);
  EXPECT_EQ(NewRequests(), Request("/fred/series/observations", "series_id=GDPC1") +
                               Request("/fred/series/observations", "series_id=GPDIC1") +
                               Request("/fred/series/observations", "series_id=NOOBS"));
  const std::vector<std::string>& alerts = AlertCapture::Texts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].rfind("Can't Open Page ", 0), 0u) << alerts[0];
  EXPECT_NE(alerts[0].find("series_id=NOOBS&api_key=(hidden)"), std::string::npos) << alerts[0];

  const std::string script = root_.Write("check.py",
                                         "import sys, pandas\n"
                                         "f = pandas.read_csv(sys.argv[1])\n"
                                         "for c in f.columns[1:]:\n"
                                         "    print(c, ' '.join(repr(v) for v in f[c]))\n");
  const std::string out = root_.path() + "/out.txt";
  ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + path + " > " + out).c_str()), 0);
  EXPECT_EQ(testsupport::ReadFile(out),
            "GDPC1 2033.061 nan nan 2087.5\n"
            "GPDIC1 150.0 151.25 -3.0 160.0\n"
            "NOOBS nan nan nan nan\n");
}

// A series renamed in the window still fetches the series it was listed
// for; one replaced by a dropped series of its name gives the dropped
// values and fetches nothing.
TEST_F(FREDBrowsersTest, RenamedSeriesFetchTheirListedIdAndReplacedOnesKeepTheirValues) {
  root_.Write("fred/category/series", SeriesReply({kFREDGDP, kFREDInvestment}));
  root_.Write("fred/GDPC1.observations.xml", ObservationsReply({{"1947-04-01", "1"}, {"1948-01-01", "4"}}));
  auto* window = new FREDSeriesWindow(*app_, "category", "32991");
  window->Activate();
  NewRequests();
  std::snprintf(window->Entry(1)->name, kEntryNameSize, "%s", "MYGDP");
  window->LoadSeries(1);
  EXPECT_EQ(NewRequests(), Request("/fred/series/observations", "series_id=GDPC1"));
  const double nan = std::nan("");
  testsupport::ExpectAllNear({window->GetSeriesValue(1, 1), window->GetSeriesValue(1, 2),
                              window->GetSeriesValue(1, 3), window->GetSeriesValue(1, 4)},
                             {1, nan, nan, 4}, 0, 0, "renamed");

  SeriesListEntry dropped = *window->Entry(2);
  dropped.observations = 2;
  const double values[] = {7.5, 8.5};
  window->AddSeriesEntry(dropped, values);
  window->LoadSeries(2);
  EXPECT_EQ(NewRequests(), "");
  EXPECT_EQ(window->GetSeriesValue(2, 1), 7.5);
  EXPECT_EQ(window->GetSeriesValue(2, 2), 8.5);
  EXPECT_EQ(window->EntryObservations(2), 2);
  EXPECT_TRUE(AlertCapture::Texts().empty());
}

}  // namespace
