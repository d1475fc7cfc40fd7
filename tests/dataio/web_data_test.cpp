// DATA over the web, run by the program against a server on 127.0.0.1: a
// table read from a page, pages that must stop the read, and the FRED
// reader with its settings (key and service address) from the settings
// file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "tests/support/loopback_server.h"
#include "tests/support/oracle.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TempDir;

// Drives the program end to end: each test writes pages into a temporary folder, serves them
// through a LoopbackServer, runs a short script in a ProgramFolder and checks exit status, output,
// error stream and the server's request log. Plain pages come in through OPEN DATA, with DATA or
// READ taking the values. FRED series go through the FredTest fixture, whose SetUp writes the
// canned replies and whose RunWith writes the settings file before the run that depends on it. A
// fatal failure is expected as status 1 with no output from the statement after the read, a
// missing series as a 1830 message with status 0.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes behind the whole match, so overlapping hits count once: "aa" is found one
  // time in "aaa". The part must not be empty, or the position would never advance.
  for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
  return n;
}

// The settings file of the runs in the folder; `more` adds lines.
void WriteSettings(const ProgramFolder& folder, const std::string& key, const std::string& address,
                   const std::string& more = "") {
  // An existing folder is no error here, so a test may write its settings again before a second
  // run.
  std::filesystem::create_directories(folder.path() + "/config/Quenmark");
  // Added lines land in the same section, after the address, and must bring their own line ends.
  folder.Write("config/Quenmark/ZOLT.ini",
               "[Software\\Quenmark\\ZOLT]\nFRED=" + key + "\nURLFRED=" + address + "\n" + more);
}

TEST(WebData, ATableOnAPageReadsAsTheCsvModuleReadsIt) {
  TempDir root;
  // CR LF lines, a byte 0xFF in a heading and no line end after the last row.
  const std::string table = "X,Y,Note\xff\r\n1.5,2,a\r\n-3,4e2,b\xff\r\n7,,c";
  // The blank in the file name makes the address one that has to be escaped on its way to the
  // server.
  root.Write("my table.csv", table);
  LoopbackServer server(root.path());
  ASSERT_TRUE(server.started());
  ProgramFolder folder;
  // The address is quoted in the script because it may hold a blank. Naming X and Y leaves the
  // Note column, with its odd byte, unread but still to be stepped over.
  const ProgramResult run = folder.Run("ALLOCATE 3\nOPEN DATA \"" + server.Url("/my table.csv") +
                                       "\"\nDATA(FORMAT=CDF,ORG=COL) 1 3 X Y\n"
                                       "DISPLAY \"X\" X(1) X(2) X(3)\nDISPLAY \"Y\" Y(1) Y(2) Y(3)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  // Comparing the whole log also shows that the page was asked for exactly once.
  EXPECT_EQ(server.Requests(), "/my%20table.csv\n");
  // Python's csv module on the same bytes; an empty field is missing.
  const std::vector<double> want = testsupport::ParseNumbers(testsupport::RunPython(
      "import csv, io, sys\n"
      "rows = list(csv.reader(io.StringIO(sys.stdin.buffer.read().decode('latin-1'), newline='')))\n"
      "for c in (0, 1):\n"
      "    print(' '.join(r[c] if r[c] else 'nan' for r in rows[1:]))\n",
      table));
  // Both sides run column by column: X gives 1.5, -3, 7 and Y gives 2, 400, missing. Decoding as
  // Latin-1 gives each byte a character, so 0xFF does not stop Python.
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, {"X", "Y"}), want, 0, 0, run.output);
}

TEST(WebData, ReadTakesValuesFromAPageToItsLastLine) {
  TempDir root;
  // Two values, an empty line, then two more without a closing line end: READ has to pass over the
  // gap and still take the 7. The -4e1 must come out as -40.
  root.Write("values.txt", "1.5 2.5\r\n\r\n-4e1 7");
  LoopbackServer server(root.path());
  ASSERT_TRUE(server.started());
  ProgramFolder folder;
  const ProgramResult run = folder.Run("DECLARE REAL a b c d\nOPEN DATA " + server.Url("/values.txt") +
                                       "\nREAD a b c d\nDISPLAY \"v\" a b c d\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "v"), (std::vector<double>{1.5, 2.5, -40, 7})) << run.output;
}

// A page that cannot be fetched is a data unit that cannot be opened: the
// read stops with 1803 naming the address, after the fetch's own reason.
TEST(WebData, PagesThatCannotBeFetchedStopTheRead) {
  TempDir root;
  // A sound table, so that the TLS case fails for its certificate and not for its content.
  root.Write("t.csv", "X\n1\n");
  LoopbackServer server(root.path());
  LoopbackServer secure(root.path(), {.tls = true, .fredKey = {}});
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(secure.started());
  // The reason is looked for as a fragment of the error stream; "edirect" leaves out its first
  // letter so that either case of it matches. The loop, to-file, short and huge paths have no file
  // in the folder.
  const struct {
    std::string url;
    const char* reason;
  } cases[] = {
      {server.Url("/missing.csv"), "404"},       {server.Url("/loop"), "edirect"},
      {server.Url("/to-file"), "file"},          {server.Url("/short"), "transfer closed"},
      {server.Url("/huge"), "larger than 256 MiB"}, {secure.Url("/t.csv"), "certificate"},
  };
  // The runs are independent: side by side they take the time of one.
  std::vector<std::future<ProgramResult>> runs;
  for (const auto& c : cases)
    runs.push_back(std::async(std::launch::async, [url = c.url] {
      // Each task has a folder of its own, so runs going on at the same time share no files.
      ProgramFolder folder;
      // The DISPLAY is a marker: its text may appear only if the program went on past the failed
      // read.
      return folder.Run("ALLOCATE 2\nSET X = 5\nOPEN DATA " + url +
                        "\nDATA(FORMAT=CDF,ORG=COL) 1 2 X\nDISPLAY \"reached\" X(1)\n");
    }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const ProgramResult run = runs[i].get();
    EXPECT_EQ(run.status, 1) << c.url;
    // The message ends right after "opened"; for plain pages the reason goes to the error stream,
    // whereas the FRED reader puts it on this same line.
    EXPECT_NE(run.output.find("## 1803 File " + c.url + " could not be opened\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("reached"), std::string::npos) << run.output;
    EXPECT_NE(run.errors.find("Can't Open Page " + c.url + "\n"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
  }
  // Eleven is the first request and ten redirects followed. Every run has ended by now, since
  // get() waited for each, so the log is complete.
  EXPECT_EQ(Count(server.Requests(), "/loop\n"), 11u);
}

// Holds the canned FRED replies and the folder the program runs in. GoogleTest builds a fresh
// fixture for each test, so files a test adds do not reach the next one.
class FredTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.path() + "/fred");
    // A long attribute ahead of the dates and the frequency on one line.
    const std::string notes(3000, 'n');
    // The start date lies inside a quarter: the observation of 2000-04-01 belongs to the quarter
    // holding 2000-05-01 and must be kept. The title carries XML entities that have to be decoded
    // before it is printed.
    root_.Write("fred/QGDP.series.xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                "<seriess realtime_start=\"2024-01-05\" realtime_end=\"2024-01-05\">\n"
                "  <series id=\"QGDP\" realtime_start=\"2024-01-05\" notes=\"" + notes +
                "\" title=\"Output &amp; &quot;Income&quot;\" observation_start=\"2000-05-01\" "
                "observation_end=\"2001-01-01\" frequency=\"Quarterly\" frequency_short=\"Q\" units=\"Index\"/>\n"
                "</seriess>\n");
    // The first and last observations, 98 and 99, lie outside the described dates and must not
    // show up in the workspace. A value of "." is a missing one.
    root_.Write("fred/QGDP.observations.xml",
                "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
                "<observations realtime_start=\"2024-01-05\" count=\"5\">\n"
                "  <observation realtime_start=\"2024-01-05\" date=\"1999-10-01\" value=\"98\"/>\n"
                "  <observation realtime_start=\"2024-01-05\" date=\"2000-04-01\" value=\"10.5\"/>\n"
                "  <observation realtime_start=\"2024-01-05\" date=\"2000-07-01\" value=\".\"/>\n"
                "  <observation realtime_start=\"2024-01-05\" date=\"2001-01-01\" value=\"40\"/>\n"
                "  <observation realtime_start=\"2024-01-05\" date=\"2001-04-01\" value=\"99\"/>\n"
                "</observations>\n");
    root_.Write("fred/MRATE.series.xml",
                "<seriess>\n<series id=\"MRATE\" title=\"Rate\" observation_start=\"2000-01-01\" "
                "observation_end=\"2000-03-01\" frequency_short=\"M\"/>\n</seriess>\n");
    root_.Write("fred/MRATE.observations.xml",
                "<observations>\n<observation date=\"2000-01-01\" value=\"1\"/>\n"
                "<observation date=\"2000-02-01\" value=\"2.25\"/>\n"
                "<observation date=\"2000-03-01\" value=\"-3\"/>\n</observations>\n");
    // Described, but its observations are not to be had.
    root_.Write("fred/LOST.series.xml",
                "<seriess>\n<series id=\"LOST\" title=\"Lost\" observation_start=\"2000-01-01\" "
                "observation_end=\"2000-03-01\" frequency_short=\"M\"/>\n</seriess>\n");
  }

  // The common opening sets a monthly calendar from 2000:1 to 2001:6, so entry n is the nth month:
  // entry 13 is 2001:1 and entry 18 the last.
  ProgramResult RunWith(const std::string& key, const std::string& address, const std::string& program) {
    WriteSettings(folder_, key, address);
    return folder_.Run("CALENDAR(M) 2000 1\nALLOCATE 2001:6\n" + program);
  }

  TempDir root_;
  ProgramFolder folder_;
};

TEST_F(FredTest, ListedSeriesAreReadIntoTheWorkspaceCalendar) {
  LoopbackServer server(root_.path(), {.fredKey = "k3y"});
  ASSERT_TRUE(server.started());
  const ProgramResult run = RunWith("k3y", server.Url(""),
                                    "DATA(FORMAT=FRED,VERBOSE) 2000:1 2001:6 QGDP NOPE MRATE\n"
                                    "DISPLAY \"Q\" QGDP(1) QGDP(3) QGDP(4) QGDP(6) QGDP(7) QGDP(9) QGDP(10)\n"
                                    "DISPLAY \"R\" QGDP(12) QGDP(13) QGDP(15) QGDP(16) QGDP(18)\n"
                                    "DISPLAY \"M\" MRATE(1) MRATE(2) MRATE(3) MRATE(4)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const double na = std::nan("");
  // A quarterly value fills its three months: 10.5 stands in entries 4 to 6 and 40 in 13 to 15.
  // Entries 7 to 9 are the "." quarter, 10 to 12 a quarter with no observation, and 16 to 18 lie
  // past the series' end. MRATE has three months, so its fourth is missing.
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, {"Q", "R", "M"}),
                             {na, na, 10.5, 10.5, na, na, na, na, 40, 40, na, na, 1, 2.25, -3, na}, 0, 0,
                             run.output);
  EXPECT_EQ(Count(run.output, "## 1830"), 1u) << run.output;
  EXPECT_NE(run.output.find("## 1830 Series NOPE is not on the data source"), std::string::npos);
  EXPECT_NE(run.output.find("Processing QGDP\n  Output & \"Income\"\n"), std::string::npos) << run.output;
  // The key may appear in neither stream, even in a run that succeeds.
  EXPECT_EQ(run.output.find("k3y"), std::string::npos);
  EXPECT_EQ(run.errors.find("k3y"), std::string::npos);
  // QGDP and MRATE take two requests each, description then observations; NOPE ends after its
  // description, which makes 2 + 1 + 2 = 5.
  EXPECT_EQ(Count(server.Requests(), "api_key=k3y"), 5u) << server.Requests();
}

// Replies laid out on one line, as a server may send them: every
// observation is read, not the first alone.
TEST_F(FredTest, RepliesOnOneLineReadEveryObservation) {
  root_.Write("fred/ONE.series.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><seriess><series id=\"ONE\" title=\"One line\" "
              "observation_start=\"2000-01-01\" observation_end=\"2000-04-01\" frequency_short=\"M\"/></seriess>");
  root_.Write("fred/ONE.observations.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><observations><observation date=\"2000-01-01\" value=\"1.5\"/>"
              "<observation date=\"2000-02-01\" value=\"2.5\"/><observation date=\"2000-03-01\" value=\".\"/>"
              "<observation date=\"2000-04-01\" value=\"4.5\"/></observations>");
  LoopbackServer server(root_.path(), {.fredKey = "k3y"});
  ASSERT_TRUE(server.started());
  const ProgramResult run =
      RunWith("k3y", server.Url(""), "DATA(FORMAT=FRED) 2000:1 2000:5 ONE\nDISPLAY \"v\" ONE(1) ONE(2) ONE(3) ONE(4) ONE(5)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const double na = std::nan("");
  // The third month is the "." value and the fifth lies past the last observation, so both are
  // missing.
  testsupport::ExpectAllNear(testsupport::TaggedNumbers(run.output, "v"), {1.5, 2.5, na, 4.5, na}, 0, 0, run.output);
}

// Replies that are no FRED document, error statuses, a description whose
// dates run to the year 400,000 and a server that sends two bytes a second
// (the fetch limit set to 3 s): each stops the read with 1803 and its
// reason, within the limit and in little memory.
TEST_F(FredTest, BrokenRepliesStopTheReadWithTheirReasonSoon) {
  // A sound monthly description, so a series that uses it fails for something other than its
  // content.
  const auto monthly = [](const std::string& id) {
    return "<seriess>\n<series id=\"" + id + "\" observation_start=\"2000-01-01\" observation_end=\"2000-03-01\" "
           "frequency_short=\"M\"/>\n</seriess>\n";
  };
  root_.Write("fred/UNSIZED.series.xml", monthly("UNSIZED"));
  // Cut off in the middle of an attribute, so the reply cannot pass for a complete document with
  // one observation.
  root_.Write("fred/UNSIZED.observations.xml",
              "<observations>\n<observation date=\"2000-01-01\" value=\"1\"/>\n<observation date=\"2000-02-01\" va");
  root_.Write("fred/FAR.series.xml", "<seriess>\n<series id=\"FAR\" observation_start=\"2000-01-03\" "
                                     "observation_end=\"400000-01-01\" frequency_short=\"D\"/>\n</seriess>\n");
  // These observations are sound, which leaves the dates in the description as the cause of the
  // failure.
  root_.Write("fred/FAR.observations.xml", "<observations>\n<observation date=\"2000-01-03\" value=\"1\"/>\n"
                                           "</observations>\n");
  root_.Write("fred/PAGE.series.xml", "<html><body>Down for maintenance</body></html>\n");
  // The elements are never closed either, yet the expected reason is the depth: the limit has to
  // act while the reply is being parsed.
  std::string deep = "<seriess>";
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  root_.Write("fred/DEEP.series.xml", deep);
  // The description is about 120 bytes, a minute's worth at two bytes a second, so the limit of 3
  // s strikes long before its end.
  root_.Write("fred/DRIP.series.xml", monthly("DRIP"));
  LoopbackServer server(root_.path(), {.fredKey = "k3y"});
  ASSERT_TRUE(server.started());
  // The path tells which of the two requests must fail; UNSIZED gets past its description and
  // fails on the observations. Each reason begins with the colon that joins it to the 1803
  // message.
  const struct {
    const char* series;
    const char* path;
    const char* reason;
  } cases[] = {
      {"STATUS500", "/fred/series", ": The requested URL returned error: 500"},
      {"STATUS429", "/fred/series", ": The requested URL returned error: 429"},
      {"UNSIZED", "/fred/series/observations", ": the reply is no whole XML document"},
      {"FAR", "/fred/series", ": the series' observation dates are not dates"},
      {"PAGE", "/fred/series", ": the reply is a html document, not seriess"},
      {"DEEP", "/fred/series", ": the reply nests its elements more than 256 deep"},
      {"DRIP", "/fred/series", ": Operation timed out"},
  };
  // Declared after the server, so destroyed before it: a future from std::async waits for its
  // task, and no task can outlive the server it refers to.
  std::vector<std::future<std::pair<ProgramResult, double>>> runs;
  for (const auto& c : cases)
    runs.push_back(std::async(std::launch::async, [&server, series = std::string(c.series)] {
      // The fixture's folder_ would not do here, as the tasks would write the same settings file
      // at once.
      ProgramFolder folder;
      WriteSettings(folder, "k3y", server.Url(""), "URLTIMEOUT=3\n");
      // The clock starts inside the task, once the settings are written, so it times one run of
      // the program.
      const auto start = std::chrono::steady_clock::now();
      ProgramResult run = folder.Run("CALENDAR(M) 2000 1\nALLOCATE 2001:6\nDATA(FORMAT=FRED) * * " + series +
                                     "\nDISPLAY \"reached\"\n");
      return std::make_pair(run, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const auto [run, seconds] = runs[i].get();
    EXPECT_EQ(run.status, 1) << c.series << run.output;
    EXPECT_NE(run.output.find("## 1803 File " + server.Url("") + c.path + "?series_id=" + c.series +
                              "&api_key=(hidden) could not be opened" + c.reason),
              std::string::npos)
        << run.output;
    // A failing server must not be mistaken for a series the source does not have, which would let
    // the program continue.
    EXPECT_EQ(run.output.find("## 1830"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("reached"), std::string::npos) << run.output;
    // Well above the 3 s limit to allow for a busy machine, yet far below the minute the slow
    // reply would need.
    EXPECT_LT(seconds, 10) << c.series;
  }
  // Room for each day up to the year 400,000 would be some 145 million values, over a gigabyte at
  // eight bytes each, so this bound fails if the FAR dates are ever allocated.
  EXPECT_LT(testsupport::ChildrenPeakMegabytes(), 100);
}

// A refused key does not stop the program: each of the two series is reported with 1830 and the
// run still ends with status 0.
TEST_F(FredTest, AnotherKeyIsRefusedAndEverySeriesIsMissing) {
  LoopbackServer server(root_.path(), {.fredKey = "k3y"});
  ASSERT_TRUE(server.started());
  const ProgramResult run = RunWith("other", server.Url("/"), "DATA(FORMAT=FRED) * * QGDP MRATE\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(Count(run.output, "## 1830"), 2u) << run.output;
}

// A name travels as one query value: it cannot add fields of its own.
TEST_F(FredTest, NamesAreEscapedInTheQuery) {
  LoopbackServer server(root_.path(), {.fredKey = "k3y"});
  ASSERT_TRUE(server.started());
  // The label after << holds a blank, an ampersand and an equals sign, and spells out the right
  // key as if it were a field of its own.
  const ProgramResult run = RunWith("k3y", server.Url(""), "DATA(FORMAT=FRED) * * x<<\"q&api_key=k3y x\"\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  // The label, not the name x, is what is asked for, in upper case, with & as %26, = as %3D and
  // the blank as %20. The single request shows that the observations are not sought for a series
  // that was not found.
  EXPECT_EQ(server.Requests(), "/fred/series?series_id=Q%26API_KEY%3DK3Y%20X&api_key=k3y\n");
  EXPECT_EQ(Count(run.output, "## 1830"), 1u) << run.output;
}

TEST_F(FredTest, FailedTransfersStopTheReadWithTheKeyHidden) {
  LoopbackServer server(root_.path(), {.fredKey = "k3y"});
  ASSERT_TRUE(server.started());
  // The first case expects no server at its address, so the description itself fails. LOST is
  // described but has no observations: unlike a missing description, which is 1830, that is a
  // fatal 1803.
  const struct {
    std::string address;
    std::string series;
    std::string path;
  } cases[] = {
      {"http://127.0.0.1:1", "QGDP", "/fred/series?series_id=QGDP"},
      {server.Url(""), "LOST", "/fred/series/observations?series_id=LOST"},
  };
  for (const auto& c : cases) {
    // The cases run one after another because they share folder_, where RunWith writes the
    // settings anew with each address.
    const ProgramResult run = RunWith("k3y", c.address, "DATA(FORMAT=FRED) * * " + c.series + "\nDISPLAY \"reached\"\n");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("## 1803 File " + c.address + c.path + "&api_key=(hidden) could not be opened: "),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("## 1830"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("reached"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("k3y"), std::string::npos) << run.output;
    EXPECT_EQ(run.errors.find("k3y"), std::string::npos) << run.errors;
  }
}

}  // namespace
