// Parts of the vendor database readers that a program cannot reach: the
// FAME name table on names of any bytes, and opening a Haver database for
// a series browser, whose failures go to alert boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "dataio/vendor/fame_names.h"
#include "dataio/vendor/haver_read.h"
#include "dataio/vendor/vendor_settings.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scripted_requests.h"

namespace {

TEST(FameNameTable, FirstLineOfANameWinsWhateverItsBytes) {
  // Latin-1 names sum to more than 127 per byte.
  std::istringstream text(
      "CPI\n"
      "   \n"
      "gdp UsGdpN rest of line\n"
      "GDP OTHER\n"
      "\xC9T\xC9 SUMMER\n"
      "\xFF\xFF\xFF\xFF\n"
      "ABCDEFGHIJKLMNOPQRSTUVWXYZ LONG\n");
  ReadFAMENameTable(text);
  const struct {
    const char* name;
    const char* fame;  // null: not in the table
  } cases[] = {
      {"CPI", "CPI"},       {"Gdp", "USGDPN"},         {"GDP      ", "USGDPN"},
      {"\xC9T\xC9", "SUMMER"}, {"\xFF\xFF\xFF\xFF", "\xFF\xFF\xFF\xFF"},
      {"ABCDEFGHIJKLMNOP", "LONG"},  // 16 characters are compared
      {"OTHER", nullptr},   {"CP", nullptr},
  };
  for (const auto& c : cases) {
    const FAMENameEntry* entry = FindFAMEName(c.name);
    if (!c.fame) {
      EXPECT_EQ(entry, nullptr) << c.name;
      continue;
    }
    ASSERT_NE(entry, nullptr) << c.name;
    EXPECT_STREQ(entry->fameName, c.fame) << c.name;
  }
  // Reading again replaces the table.
  std::istringstream other("X Y\n");
  ReadFAMENameTable(other);
  EXPECT_EQ(FindFAMEName("CPI"), nullptr);
  ASSERT_NE(FindFAMEName("x"), nullptr);
}

class HaverBrowserOpen : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = CurrentVendorSettings();
    alerts_.clear();
    requests_.alert = [](const char* text) {
      alerts_.push_back(text);
      return 0;
    };
    CurrentVendorSettings().haverLibrary = std::string(ZOLT_FAKE_VENDOR_DIR) + "/lib/libdlxapi.so";
  }
  void TearDown() override {
    CurrentVendorSettings() = saved_;
  }
  static std::vector<std::string> alerts_;
  VendorSettings saved_;
  testsupport::ScriptedRequests requests_;
};

std::vector<std::string> HaverBrowserOpen::alerts_;

TEST_F(HaverBrowserOpen, FailuresAreAlertsAndAnOpenDatabaseCloses) {
  testsupport::TempDir dir;
  struct Case {
    std::string root;
    int opened;
    std::string alert;
  };
  const Case cases[] = {
      {"  ", 0, "No Haver Database to Open\nUse OPEN HAVER <<root for database>>"},
      {dir.path() + "/gone", 0, "Can't open Haver data base " + dir.path() + "/gone"},
      {dir.path(), 1, ""},
  };
  for (const Case& c : cases) {
    alerts_.clear();
    CurrentVendorSettings().haverRoot = c.root;
    DataDLX reader;
    EXPECT_EQ(reader.OpenForBrowser(), c.opened) << c.root;
    EXPECT_EQ(alerts_, c.alert.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.alert}) << c.root;
  }
}

}  // namespace
