// What the FRED browser windows list and fetch, against recorded replies
// served on 127.0.0.1: category lists read with one record for every
// line, series lists with their calendars, and series values on demand.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "dataio/sources/fred_browsers.h"
#include "dataio/sources/web_service_settings.h"
#include "tests/support/loopback_server.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::TempDir;

// Serves recorded XML replies from a temporary folder over a loopback server and checks the
// addresses, list items, calendars and values that the browsers make of them. SetUp writes the
// replies, starts the server and points the shared web service settings at it; the browsers take
// address and key from there, and TearDown puts the former settings back. A list is loaded first,
// by ParseList or LoadSeriesList, then read through Items, and an item of a series list is what
// ReadSeriesValues needs to fetch its numbers.
class FREDBrowserLists : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.path() + "/fred/category");
    // The second line has its name in apostrophes and no parent_id, the third is written in
    // capitals, and &amp; must come back as a plain &.
    root_.Write("fred/category/children",
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                "<categories>\n"
                "  <category id=\"32991\" name=\"Money, Banking, &amp; Finance\" parent_id=\"5\"/>\n"
                "  <category id=\"10\" name='Population &amp; Labor'/>\n"
                "  <CATEGORY ID=\"32992\" NAME=\"National Accounts\" PARENT_ID=\"0\"/>\n"
                "</categories>\n");
    // The order matters: SEMI takes its expected calendar from the quarterly series on the line
    // before it.
    root_.Write("fred/category/series",
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                "<seriess count=\"4\">\n"
                "  <series id=\"GNPCA\" title=\"Real Gross National Product\" observation_start=\"1929-01-01\" "
                "observation_end=\"2019-01-01\" frequency=\"Annual\" frequency_short=\"A\"/>\n"
                "  <series id=\"GDPC1\" title=\"Real Gross Domestic Product\" observation_start=\"1947-04-01\" "
                "observation_end=\"1948-01-01\" frequency_short=\"Q\"/>\n"
                "  <series id=\"SEMI\" title=\"Twice a year\" observation_start=\"2000-07-01\" "
                "observation_end=\"2002-01-01\" frequency_short=\"S\"/>\n"
                "  <series id=\"GDPC1\" title=\"Real Gross Domestic Product\" observation_start=\"1947-04-01\" "
                "observation_end=\"1948-01-01\" frequency_short=\"Q\"/>\n"
                "</seriess>\n");
    // The first and last dates lie outside GDPC1's range of 1947-04 to 1948-01, and 1947-10 has no
    // line at all.
    root_.Write("fred/GDPC1.observations.xml",
                "<observations>\n"
                "  <observation realtime_start=\"2020-01-01\" date=\"1940-01-01\" value=\"9\"/>\n"
                "  <observation realtime_start=\"2020-01-01\" date=\"1947-04-01\" value=\"2033.061\"/>\n"
                "  <observation realtime_start=\"2020-01-01\" date=\"1947-07-01\" value=\".\"/>\n"
                "  <observation realtime_start=\"2020-01-01\" date=\"1948-01-01\" value=\"2087.5\"/>\n"
                "  <observation realtime_start=\"2020-01-01\" date=\"1950-01-01\" value=\"9\"/>\n"
                "</observations>\n");
    LoopbackServer::Options options;
    options.fredKey = "k3y";
    server_ = std::make_unique<LoopbackServer>(root_.path(), options);
    ASSERT_TRUE(server_->started());
    // Copied before the two fields are replaced, because the settings are shared and outlive this
    // test.
    saved_ = CurrentWebServiceSettings();
    CurrentWebServiceSettings().fredAddress = server_->Url("/");
    CurrentWebServiceSettings().fredKey = "k3y";
  }
  void TearDown() override { CurrentWebServiceSettings() = saved_; }

  TempDir root_;
  // Declared after root_ and so destroyed before it: the server goes first, then the folder it
  // serves.
  std::unique_ptr<LoopbackServer> server_;
  WebServiceSettings saved_;
};

TEST_F(FREDBrowserLists, AnAttributeALineLacksKeepsTheLineBeforesValue) {
  FREDCategoryBrowser root("category", "0");
  ASSERT_EQ(root.ParseList(root.ListURL(), root.Kind()), 1);
  // This is the whole request log, so one request was enough for the list.
  EXPECT_EQ(server_->Requests(), "/fred/category/children?category_id=0&api_key=k3y\n");
  const std::vector<FREDListItem>& items = root.Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].name, "Money, Banking, & Finance");
  EXPECT_EQ(items[0].parentId, "5");
  EXPECT_EQ(items[1].id, "10");
  EXPECT_EQ(items[1].name, "Population & Labor");
  EXPECT_EQ(items[1].parentId, "5");  // none on its line
  EXPECT_EQ(items[2].id, "32992");
  EXPECT_EQ(items[2].parentId, "0");
  // A list with no such element reads nothing.
  EXPECT_EQ(root.ParseList(root.ListURL(), "release"), 0);
  // A parse that finds nothing also drops the items of the parse before.
  EXPECT_TRUE(root.Items().empty());
}

TEST_F(FREDBrowserLists, ListAddressesCarryTheKindTheIdAndTheKey) {
  // The settings hold Url("/"), while the expected addresses add a path with its own slash to
  // Url(""): the join must not double the slash.
  const std::string base = server_->Url("");
  EXPECT_EQ(FREDSourceBrowser().ListURL(), base + "/fred/sources?api_key=k3y");
  EXPECT_EQ(FREDReleaseBrowser("22").ListURL(), base + "/fred/source/releases?source_id=22&api_key=k3y");
  EXPECT_EQ(FREDSeriesBrowser("release", "53").ListURL(), base + "/fred/release/series?release_id=53&api_key=k3y");
  // Left as it is, the & in the id would start a new query parameter, so it has to be sent as %26.
  EXPECT_EQ(FREDSeriesBrowser("category", "a&b").ListURL(),
            base + "/fred/category/series?category_id=a%26b&api_key=k3y");
}

TEST_F(FREDBrowserLists, SeriesListsKeepRepeatsAndUnknownFrequenciesKeepTheCalendarBefore) {
  FREDSeriesBrowser browser("category", "32991");
  ASSERT_EQ(browser.LoadSeriesList(), 1);
  const std::vector<FREDSeriesItem>& items = browser.Items();
  ASSERT_EQ(items.size(), 4u);
  // Counts include both ends: 2019 - 1929 + 1 = 91, and 2000 Q3 to 2002 Q1 is 2 + 4 + 1 = 7
  // quarters.
  struct Want {
    const char* name;
    int periods, year, period, count;
  } want[] = {
      {"GNPCA", 1, 1929, 1, 91},  // 1929 to 2019
      {"GDPC1", 4, 1947, 2, 4},   // 1947 Q2 to 1948 Q1
      {"SEMI", 4, 2000, 3, 7},    // S: quarterly as the series before, 2000 Q3 to 2002 Q1
      {"GDPC1", 4, 1947, 2, 4},
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(items[i].name, want[i].name);
    EXPECT_EQ(items[i].calendar.scheme, kSchemePeriodsPerYear) << i;
    EXPECT_EQ(items[i].calendar.periods, want[i].periods) << i;
    EXPECT_EQ(items[i].calendar.startYear, want[i].year) << i;
    EXPECT_EQ(items[i].calendar.startPeriod, want[i].period) << i;
    EXPECT_EQ(items[i].count, want[i].count) << i;
  }
  EXPECT_EQ(items[0].title, "Real Gross National Product");

  // Values at their entries; a full stop and a missing date are NA, dates
  // outside the series are left out.
  std::vector<double> values(6, 0.0);
  // Entries count quarters from 1947 Q2, so 1948-01 lands at entry 4. The buffer starts as zeros,
  // so NA at entries 5 and 6 shows that the space beyond the series is filled too.
  ASSERT_EQ(browser.ReadSeriesValues(items[1], values.data(), 6), 1);
  testsupport::ExpectAllNear(values, {2033.061, NAN, NAN, 2087.5, NAN, NAN}, 0, 0, "values");
  std::vector<double> two(2, 0.0);
  // With room for two values, the 2087.5 of entry 4 must be dropped, not written past the buffer.
  ASSERT_EQ(browser.ReadSeriesValues(items[1], two.data(), 2), 1);
  testsupport::ExpectAllNear(two, {2033.061, NAN}, 0, 0, "two values");
  // A series the service does not know stays NA.
  ASSERT_EQ(browser.ReadSeriesValues(items[0], two.data(), 2), 0);
  EXPECT_TRUE(std::isnan(two[0]) && std::isnan(two[1]));
}

}  // namespace
