// DATA and COPY over the FAME, Haver DLX and CRSP client libraries, run by
// the program against small fake libraries (tests/dataio/vendor/) that
// serve fixed objects and log every call: what the readers make of the
// values and dates, and what they and the FAME writer ask of the library.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

const std::string kVendorDir = ZOLT_FAKE_VENDOR_DIR;
constexpr double NA = NAN;

// The values of one DISPLAY line tagged `tag`, NA as NaN, against the
// wanted ones (exact: every value is a binary fraction or NA).
void ExpectValues(const std::string& output, const std::string& tag, const std::vector<double>& want) {
  const std::vector<double> got = testsupport::TaggedNumbers(output, tag);
  ASSERT_EQ(got.size(), want.size()) << tag << "\n" << output;
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (std::isnan(want[i])) EXPECT_TRUE(std::isnan(got[i])) << tag << " " << i << "\n" << output;
    else EXPECT_EQ(got[i], want[i]) << tag << " " << i << "\n" << output;
  }
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class VendorDatabases : public testing::Test {
 protected:
  void SetUp() override {
    setenv("ZOLT_FAKE_LOG", (folder_.path() + "/calls.log").c_str(), 1);
    setenv("FAME", (kVendorDir + "/fame").c_str(), 1);
    setenv("LD_LIBRARY_PATH", (kVendorDir + "/lib").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZOLT_FAKE_LOG");
    unsetenv("FAME");
    unsetenv("LD_LIBRARY_PATH");
  }
  void Settings(const std::string& lines) {
    std::filesystem::create_directories(folder_.path() + "/config/Quenmark");
    folder_.Write("config/Quenmark/ZOLT.ini", "[Software\\Quenmark\\ZOLT]\n" + lines);
  }
  std::string Calls() const { return folder_.Read("calls.log"); }

  ProgramFolder folder_;
};

TEST_F(VendorDatabases, FameWithoutItsFolderOrLibraryStops) {
  folder_.Write("prices.db", "");
  const std::string program = "ALLOCATE 3\nOPEN DATA prices.db\nDATA(FORMAT=FAME) / CPI\nDISPLAY \"reached\"\n";
  unsetenv("FAME");
  ProgramResult run = folder_.Run(program);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.output, "## 1901 FAME: FAME Environment Variable Not Defined\n")) << run.output;
  setenv("FAME", folder_.path().c_str(), 1);
  run = folder_.Run(program);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.output, "## 1901 FAME: FAME Not Installed\n")) << run.output;
  EXPECT_FALSE(Has(run.output, "reached")) << run.output;
}

// Names map through the table of unit FAME (its first line for a name
// wins); the library's missing-value patterns of each type read as NA.
TEST_F(VendorDatabases, FameReadsMappedObjectsAndMissingPatterns) {
  folder_.Write("prices.db", "");
  folder_.Write("names.txt", "CPI\n\nGDP   USGDPN extra words\nGDP OTHER\n");
  const ProgramResult run = folder_.Run(
      "CALENDAR(M) 1995 1\nALLOCATE 12\nOPEN DATA prices.db\nOPEN FAME names.txt\n"
      "DATA(FORMAT=FAME) / CPI GDP REAL4 FLAGS NOPE\n"
      "DISPLAY \"cpi\" CPI(1) CPI(2) CPI(3)\nDISPLAY \"real4\" REAL4(1) REAL4(2) REAL4(3)\n"
      "DISPLAY \"flags\" FLAGS(1) FLAGS(2) FLAGS(3)\nDISPLAY \"gdp\" GDP(1995:3) GDP(1995:4) GDP(1995:12)\n");
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectValues(run.output, "cpi", {100.5, NA, 102.25});
  ExpectValues(run.output, "real4", {1.5, NA, -2.5});
  ExpectValues(run.output, "flags", {1, NA, 0});
  // USGDPN is quarterly from 1995 Q2: 1 2 3 4 (GDP itself holds 999, OTHER 555).
  ExpectValues(run.output, "gdp", {NA, 1, 3});
  EXPECT_TRUE(Has(run.output, "## 1830 Series NOPE is not on the data source\n")) << run.output;
  const std::string calls = Calls();
  EXPECT_TRUE(Has(calls, "cfmini\ncfmopwk\ncfmfame overwrite on\ncfmopdb name=\"prices.db\" mode=1\n")) << calls;
  EXPECT_TRUE(Has(calls, "cfmrrng_f USGDPN\n")) << calls;
  EXPECT_FALSE(Has(calls, "cfmrrng_f GDP\n") || Has(calls, "OTHER")) << calls;
  EXPECT_TRUE(calls.ends_with("cfmcldb 3\n")) << calls;
}

// Without requests every numeric, boolean or precision series is listed;
// a requested object of another type is error 1840. A local name is
// quoted (its trailing blanks kept as one); over a connection it is not.
TEST_F(VendorDatabases, FameListsSeriesAndOpensLocalAndServerDatabases) {
  folder_.Write("prices.db", "");
  folder_.Write("spaced.db ", "");
  const ProgramResult run = folder_.Run(
      "CALENDAR(M) 1995 1\nALLOCATE 12\nOPEN DATA \"spaced.db   \"\nDATA(FORMAT=FAME)\n"
      "DISPLAY \"listed\" CPI(1) OTHER(4) USGDPN(7) REAL4(1) FLAGS(3)\n"
      "OPEN DATA remote.db\nDATA(FORMAT=FAME,SER=\"svc|host|me\") / CPI\n"
      "OPEN DATA prices.db\nDATA(FORMAT=FAME) / LABELS\n");
  EXPECT_EQ(run.status, 1);
  ExpectValues(run.output, "listed", {100.5, 555, 2, 1.5, 0});
  EXPECT_TRUE(Has(run.output,
                  "## 1840 Expected legal ZOLT time series from FAME data base, found \"object with class = 1, type = 4, "
                  "frequency = 129\"\n"))
      << run.output;
  const std::string calls = Calls();
  EXPECT_TRUE(Has(calls, "cfmopdb name=\"spaced.db \" mode=1\ncfminwc ?\n")) << calls;
  EXPECT_FALSE(Has(calls, "cfmrrng_f LABELS")) << calls;
  EXPECT_TRUE(
      Has(calls, "cfmopcn service=svc host=host user=me password=\ncfmopdc name=remote.db mode=1 connection=5\n"))
      << calls;
  EXPECT_TRUE(Has(calls, "cfmrrng_f CPI\ncfmcldb 4\ncfmclcn 5\n")) << calls;
  // The database an error left open is closed all the same.
  EXPECT_TRUE(calls.ends_with("cfmdlen LABELS\ncfmcldb 3\n")) << calls;
}

TEST_F(VendorDatabases, FameStatusesAreReportedWithTheirMessages) {
  const struct {
    const char* database;
    const char* report;
  } cases[] = {
      {"unknown-status.db", "##\t Function: cfmopdb \n##\t Status: 7 \n##\t Message: Unknown status code: 7.\n"},
      {"own-message.db", "##\t Status: 513 \n##\t Message: The fake library's own message.\n"},
      // The library cannot give its message either: the original status stands.
      {"failing-message.db", "##\t Status: 513 \n##\t Message: Unknown status code: 513.\n"},
      {"missing.db", "##\t Status: 23 \n##\t Message: Trying to read or update a file that does not exist.\n"},
  };
  for (const auto& c : cases) {
    const ProgramResult run =
        folder_.Run(std::string("ALLOCATE 3\nOPEN DATA ") + c.database + "\nDATA(FORMAT=FAME) / CPI\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Has(run.output, "## 1901 FAME: \n")) << run.output;
    EXPECT_TRUE(Has(run.output, c.report)) << run.output;
  }
}

// The writer: FAME frequency and start from the calendar, NA as FAME's
// missing value, the description set on the object made, an existing
// database updated in place and a missing one created, and the database
// closed at the end.
TEST_F(VendorDatabases, FameCopyWritesFrequenciesStartsAndMissingValues) {
  folder_.Write("kept.db", "keep me\n");
  const ProgramResult run = folder_.Run(
      "CALENDAR(M) 1995 1\nALLOCATE 12\nSET X = T\nSET X 1995:4 1995:4 = %NA\n"
      "OPEN(APP) COPY kept.db\nCOPY(FORMAT=FAME) 1995:3 1995:5 X\n"
      "CALENDAR(W) 1995 3 1\nSET W = 2*T\nOPEN(APP) COPY new.db\nCOPY(FORMAT=FAME,HEADER) 1 2 W\nWeekly\n");
  ASSERT_EQ(run.status, 0) << run.output;
  // The database path was never opened as a file of the unit.
  EXPECT_EQ(folder_.Read("kept.db"), "keep me\n");
  EXPECT_EQ(folder_.Read("new.db"), "fake FAME database\n");
  const std::string calls = Calls();
  EXPECT_TRUE(Has(calls,
                  "cfmopdb name=kept.db mode=4\ncfmosiz X\ncfmnwob name=X class=1 freq=129 type=5 basis=1 observed=4\n"
                  "cfmsrng freq=129 start=1995 3 count=3\n"
                  "cfmwrng_f name=X values=4008000000000000,47E0000200000000,4014000000000000\ncfmcldb 3\n"))
      << calls;
  // Every 7 days from a Wednesday: 16 + 3.
  EXPECT_TRUE(Has(calls, "cfmopdb name=new.db mode=4\ncfmopdb name=new.db mode=3\ncfmddat freq=19 date=1995 3 1\n"
                         "cfmosiz W\ncfmnwob name=W class=1 freq=19 type=5 basis=1 observed=4\ncfmsdes W Weekly\n"))
      << calls;
  EXPECT_TRUE(Has(calls, "cfmwrng_f name=W values=4000000000000000,4010000000000000\ncfmcldb 3\n")) << calls;
}

// STORE's import from FAME gives the reader its SERIES text as DATA does:
// the same connection to the server, and the object read onto the file
// with its values and dates.
TEST_F(VendorDatabases, FameStoreTakesTheServerSpecificationAsDataDoes) {
  const std::string connection = "cfmopcn service=svc host=host user=me password=\n"
                                 "cfmopdc name=remote.db mode=1 connection=";
  const ProgramResult data = folder_.Run(
      "CALENDAR(M) 1995 1\nALLOCATE 12\nOPEN DATA remote.db\nDATA(FORMAT=FAME,SER=\"svc|host|me\") / CPI\n");
  ASSERT_EQ(data.status, 0) << data.output;
  const std::string dataCalls = Calls();
  EXPECT_TRUE(Has(dataCalls, connection)) << dataCalls;
  std::filesystem::remove(folder_.path() + "/calls.log");
  const ProgramResult store = folder_.Run(
      "CALENDAR(M) 1995 1\nALLOCATE 12\nDEDIT(NEW) work.zol\nOPEN DATA remote.db\n"
      "DECLARE VECTOR[STRING] wanted(1)\nCOMPUTE wanted(1) = \"CPI\"\n"
      "STORE(CONVERT=FAME,SERIES=\"svc|host|me\",REQUEST=wanted)\nCATALOG(FULL)\nPRTSER CPI\n");
  ASSERT_EQ(store.status, 0) << store.output;
  const std::string storeCalls = Calls();
  EXPECT_TRUE(Has(storeCalls, connection)) << storeCalls;
  EXPECT_TRUE(Has(storeCalls, "cfmrrng_f CPI\n")) << storeCalls;
  EXPECT_FALSE(Has(store.output, "## ")) << store.output;
  EXPECT_TRUE(Has(store.output, "CPI               1995:01          - 1995:03           Monthly\n")) << store.output;
  EXPECT_TRUE(Has(store.output, "   1995:01    100.50000000              NA    102.25000000\n")) << store.output;
}

// Series of an edited file keep their own calendars: one FAME has no
// frequency for (every 5 years) is written undated, not with the dates of
// the series written before it.
TEST_F(VendorDatabases, FameCopyGivesEachSeriesItsOwnDates) {
  const ProgramResult run = folder_.Run(
      "DEDIT(NEW) mixed.zol\nCALENDAR(M) 1995 1\nALLOCATE 12\nSET X = T\nSTORE X\n"
      "CALENDAR(YPP=5) 1950\nALLOCATE 3\nSET Y = T\nSTORE Y\nOPEN COPY five.db\nPRTDATA(FORMAT=FAME) X Y\n");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string calls = Calls();
  EXPECT_TRUE(Has(calls, "cfmnwob name=X class=1 freq=129 ")) << calls;
  EXPECT_TRUE(Has(calls, "cfmnwob name=Y class=1 freq=232 ")) << calls;
  EXPECT_TRUE(Has(calls, "cfmsrng freq=232 start=1 -1 count=3\n")) << calls;
}

// Appending to a file that exists but is not a FAME database stops with
// the library's status; the file is never created over.
TEST_F(VendorDatabases, FameCopyAppendingToAnotherKindOfFileLeavesIt) {
  folder_.Write("notes.txt", "my notes\n");
  const ProgramResult run = folder_.Run(
      "CALENDAR(M) 1995 1\nALLOCATE 12\nSET X = T\nOPEN(APP) COPY notes.txt\nCOPY(FORMAT=FAME) 1 3 X\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.output, "##\t Function: cfmopdb \n##\t Status: 22 \n")) << run.output;
  EXPECT_EQ(folder_.Read("notes.txt"), "my notes\n");
  EXPECT_FALSE(Has(Calls(), "mode=3")) << Calls();
}

TEST_F(VendorDatabases, HaverReadsDatesFromItsCodesAndTheUnitWinsOverTheSetting) {
  std::filesystem::create_directories(folder_.path() + "/dlx");
  Settings("HAVER=" + folder_.path() + "/elsewhere\n");
  const ProgramResult run = folder_.Run(
      "OPEN HAVER dlx\n"
      "CALENDAR(M) 1995 1\nALLOCATE 12\nDATA(FORMAT=HAVER) / MONTHLY BROKEN UNKNOWN HUGE\n"
      "DISPLAY \"monthly\" MONTHLY(1995:2) MONTHLY(1995:3) MONTHLY(1995:4) MONTHLY(1995:5)\n"
      "DISPLAY \"broken\" BROKEN(1995:1) BROKEN(1995:2)\n"
      "CALENDAR(Q) 1995 1\nALLOCATE 4\nDATA(FORMAT=HAVER) / QUARTERLY\n"
      "DISPLAY \"quarterly\" QUARTERLY(1) QUARTERLY(2) QUARTERLY(3)\n"
      "CALENDAR(D) 1995 3 13\nALLOCATE 8\nDATA(FORMAT=HAVER) / DAILY\n"
      "DISPLAY \"daily\" DAILY(1) DAILY(2) DAILY(6) DAILY(7)\n");
  ASSERT_EQ(run.status, 0) << run.output;
  // Code 40, 9503: 1995:3; 1.0e9 is NA.
  ExpectValues(run.output, "monthly", {NA, 1.5, NA, 3.5});
  // A failed value request leaves nothing of what the library wrote.
  ExpectValues(run.output, "broken", {NA, NA});
  // Code 30, 952: 1995 Q2.
  ExpectValues(run.output, "quarterly", {NA, 10, 20});
  // Code 60, 950314: Tuesday 14 March 1995 on, five days a week (Monday 20th is the fifth).
  ExpectValues(run.output, "daily", {NA, 1, 5, NA});
  EXPECT_TRUE(Has(run.output, "## 1830 Series BROKEN is not on the data source\n")) << run.output;
  EXPECT_TRUE(Has(run.output, "## 1830 Series UNKNOWN is not on the data source\n")) << run.output;
  // A count past any series is a damaged record: no room is taken for it.
  EXPECT_TRUE(Has(run.output, "## 1830 Series HUGE is not on the data source\n")) << run.output;
  const std::string calls = Calls();
  EXPECT_FALSE(Has(calls, "ord_3 HUGE")) << calls;
  EXPECT_TRUE(Has(calls, "ord_9 dlx\n")) << calls;
  EXPECT_FALSE(Has(calls, "elsewhere")) << calls;
}

TEST_F(VendorDatabases, HaverWithoutDatabaseOrLibraryStops) {
  const std::string program = "ALLOCATE 3\nDATA(FORMAT=HAVER) / MONTHLY\nDISPLAY \"reached\"\n";
  ProgramResult run = folder_.Run(program);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.output, "## 1803 File Haver Database. Use OPEN HAVER <<root for database>> could not be opened\n"))
      << run.output;
  Settings("HAVER=" + folder_.path() + "/gone\n");
  run = folder_.Run(program);
  EXPECT_TRUE(Has(run.output, "## 1803 File " + folder_.path() + "/gone could not be opened\n")) << run.output;
  Settings("HAVER=" + folder_.path() + "\nLIBHAVER=" + folder_.path() + "/libnone.so\n");
  run = folder_.Run(program);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.output, "## 1803 File " + folder_.path() + "/libnone.so could not be opened: ")) << run.output;
  EXPECT_FALSE(Has(run.output, "reached")) << run.output;
}

// The library converts each item to the calendar the workspace asks for;
// the reader places the result by the calendar's date and first index.
TEST_F(VendorDatabases, CrspReadsItemsInTheTargetCalendar) {
  const ProgramResult run = folder_.Run(
      "CALENDAR(M) 1995 1\nALLOCATE 6\nDATA(FORMAT=CRSP) / X999 P10107 R10107 LOW<<\"p10107\"\n"
      "DISPLAY \"p\" P10107(1) P10107(2) P10107(3) P10107(4) P10107(5)\n"
      "DISPLAY \"r\" R10107(1) R10107(2) R10107(4)\n"
      "DISPLAY \"low\" LOW(1) LOW(2) LOW(4)\n"
      "CALENDAR(Q) 1995 1\nALLOCATE 4\nDATA(FORMAT=CRSP) / Q<<\"P10107\"\n"
      "DISPLAY \"q\" Q(1) Q(2) Q(3)\n");
  ASSERT_EQ(run.status, 0) << run.output;
  ExpectValues(run.output, "p", {NA, 10.5, 11.5, 12.5, NA});
  ExpectValues(run.output, "r", {NA, 0.25, 0.75});
  ExpectValues(run.output, "low", {NA, 10.5, 12.5});
  ExpectValues(run.output, "q", {10.5, 11.5, NA});
  // Once, by the target: the reader goes on with the next name.
  EXPECT_EQ(run.output.find("## 1830 Series X999"), run.output.rfind("## 1830 Series X999")) << run.output;
  EXPECT_TRUE(Has(run.output, "## 1830 Series X999 is not on the data source\n")) << run.output;
  const std::string calls = Calls();
  EXPECT_TRUE(Has(calls, "ord_43 root=(none) set=10 wanted=883 mode=r count=1\nord_83 handle=7 calendar=101 kind=2\n"))
      << calls;
  EXPECT_TRUE(Has(calls, "ord_83 handle=7 calendar=310 kind=2\n")) << calls;
  // Prices go through the translation (dated by the price item's last
  // index), returns straight to the return conversion.
  EXPECT_TRUE(Has(calls,
                  "ord_44 key=10107\nord_193 type=4 word8=8 calendar=21 kind=2 word12=12\n"
                  "ord_193 type=4 word8=8 calendar=11 kind=2 word12=12\nord_194 kind=240 word16=77 size=24\n"
                  "ord_341 date=19950105\nord_284 mark=3\nord_343 first=1 last=3\nord_377 word8=8\n"))
      << calls;
  EXPECT_TRUE(Has(calls, "ord_44 key=10107\nord_193 type=1 word8=9 calendar=21 kind=2 word12=13\nord_376 word8=9\n"))
      << calls;
}

TEST_F(VendorDatabases, CrspRefusesCalendarsAndDatabasesItCannotServe) {
  ProgramResult run = folder_.Run("CALENDAR(B) 1995 1 6\nALLOCATE 6\nDATA(FORMAT=CRSP) / P10107\nDISPLAY \"reached\"\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.output, "## 1838 ")) << run.output;
  EXPECT_FALSE(Has(run.output, "reached")) << run.output;
  run = folder_.Run("OPEN CRSP nowhere\nCALENDAR(M) 1995 1\nALLOCATE 6\nDATA(FORMAT=CRSP) / P10107\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Has(run.output, "## 1803 File nowhere could not be opened\n")) << run.output;
}

// Each reader given another vendor's library names the first entry point
// it lacks.
TEST_F(VendorDatabases, ALibraryLackingAnEntryPointIsNamedWithIt) {
  folder_.Write("prices.db", "");
  const std::string crsp = kVendorDir + "/lib/libcrsp.so", haver = kVendorDir + "/lib/libdlxapi.so";
  const struct {
    std::string setting, read, library, entry;
  } cases[] = {
      // The FAME library's name follows the folder its variable names.
      {"LIBFAME=../lib/libcrsp.so", "OPEN DATA prices.db\nDATA(FORMAT=FAME) / CPI\n",
       kVendorDir + "/fame/../lib/libcrsp.so", "cfmini"},
      {"HAVER=" + folder_.path() + "\nLIBHAVER=" + crsp, "DATA(FORMAT=HAVER) / MONTHLY\n", crsp, "ord_9"},
      {"LIBCRSP=" + haver, "DATA(FORMAT=CRSP) / P10107\n", haver, "ord_43"},
  };
  for (const auto& c : cases) {
    Settings(c.setting + "\n");
    const ProgramResult run = folder_.Run("CALENDAR(M) 1995 1\nALLOCATE 6\n" + c.read + "DISPLAY \"reached\"\n");
    EXPECT_EQ(run.status, 1) << c.setting;
    EXPECT_TRUE(Has(run.output, "## 1803 File " + c.library + " could not be opened: the library has no entry point " +
                                    c.entry + "\n"))
        << run.output;
    EXPECT_FALSE(Has(run.output, "reached")) << run.output;
  }
}

}  // namespace
