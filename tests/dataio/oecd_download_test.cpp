// The OECD main-economic-indicators download: the texts it builds, the
// reading of SDMX-JSON replies (tests/support/oecd_replies.py writes them
// from the layout such a reply has), and whole downloads by the test
// driver and in process against a server on 127.0.0.1, whose files are
// walked by a checker written in Python from the native file's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dataio/sources/oecd/oecd_countries.h"
#include "dataio/sources/oecd/oecd_download.h"
#include "dataio/sources/oecd/oecd_reply.h"
#include "dataio/sources/oecd/oecd_series_list.h"
#include "dataio/sources/web_service_settings.h"
#include "tests/support/loopback_server.h"
#include "tests/support/oracle.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zol_fixture.h"
#include "tests/support/scripted_requests.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::ReadFile;
using testsupport::RunPython;
using testsupport::TempDir;


// Runs the Python checker over the named files and returns what it prints. The script sets
// sys.argv before the checker's own text, so the checker finds the paths as command line
// arguments. Paths stand between single quotes in that script, so they must not hold a quote
// themselves.
std::string CheckFiles(const std::string& folder, const std::vector<std::string>& names) {
  std::string script = "import sys\nsys.argv = ['check'";
  for (const std::string& n : names) script += ", '" + folder + "/" + n + "'";
  return RunPython(script + "]\n" + testsupport::ZolCheckScript());
}

// Puts an import of oecd_replies in front of Python code. The folder of that module goes first on
// sys.path because the script is not run from there; sys and json are imported too, so the code
// passed in may use both.
std::string Replies(const std::string& arguments) {
  return "import sys, json\nsys.path.insert(0, '" + testsupport::SourceDir() +
         "/tests/support')\nimport oecd_replies\n" + arguments;
}

// The names in a folder, temporary files included.
std::set<std::string> Names(const std::string& folder) {
  // A set compares equal whatever order the directory is walked in, and an unexpected extra name
  // makes the comparison fail.
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

// The text is the short name, the subject and the shortened measure. The measure is cut after the
// S of its first SA, then an IX left in it loses its I: IXNSA becomes IXNS and then XNS. The
// longest text here, OTOXTEXVA01CXMLS, has 3 + 8 + 5 = 16 characters, the width to which Series()
// below pads a name.
TEST(OECDTexts, SeriesTextsCutTheMeasureId) {
  struct Case {
    const char *shortName, *subject, *measure, *want;
  } cases[] = {
      {"USA", "CPALTT01", "IXOBSA", "USACPALTT01XOBS"},  // SA ends at its S, then IX loses its I
      {"GRB", "LRHUTTTT", "STSA", "GRBLRHUTTTTSTS"},
      {"EMU", "MANMM101", "IXOB", "EMUMANMM101XOB"},      // no SA
      {"OTO", "XTEXVA01", "CXMLSA", "OTOXTEXVA01CXMLS"},
      {"BRIC", "A", "GPSA", "BRICAGPS"},
      {"SDR", "B", "SAIX", "SDRBS"},                      // the first SA cuts the IX away
      {"USA", "C", "IXNSA", "USACXNS"},
      {"USA", "D", "", "USAD"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildOECDSeriesText(c.shortName, c.subject, c.measure), c.want) << c.measure;
}

// Known phrases are replaced wherever they occur, not just at the start, and each " > " between
// levels loses its spaces.
TEST(OECDTexts, SubjectNamesAreShortened) {
  struct Case {
    const char *name, *want;
  } cases[] = {
      {"Labour Force Survey - quarterly rates > Unemployment", "Labour force-quarterly rates>Unemployment"},
      {"Labour Force Survey - quarterly levels", "Labour force-quarterly levels"},
      {"Monetary aggregates and their components > Broad money", "Monetary aggregates/components>Broad money"},
      {"National Accounts > GDP", "Nat'l Accounts>GDP"},
      {"Early Estimate of Quarterly ULC indicators > Total", "Early Estimate>Total"},
      {"Balance of Payments > Current account", "BOP>Current account"},
      {"Producer Prices Index > Manufacturing", "PPI>Manufacturing"},
      {"Consumer Price Index > All items > Food", "CPI>All items>Food"},
      {"a > b > c", "a>b>c"},
      {"National Accounts and National Accounts", "Nat'l Accounts and Nat'l Accounts"},
      {"national accounts", "national accounts"},  // case counts
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ShortenOECDSubject(c.name), c.want) << c.name;
  // Nothing in 600 letters x can be shortened, so this shows the length limit alone: the end is
  // cut off.
  EXPECT_EQ(ShortenOECDSubject(std::string(600, 'x')).size(), 511u);
}

// The table's order matters: the tests address entries by position. Positions 0 to 49 are single
// countries and 50 to 61 are groups, which share the file prefix AGG. The request is what the
// server is asked for, while the short name begins the series names.
TEST(OECDTexts, TheCountryTableNamesTheUKGRBAndSharesTheGroupFile) {
  // An assertion that ends the test, since the lines below index the table up to 61.
  ASSERT_EQ(kOECDCountryCount, 62);
  const OECDCountry& uk = kOECDCountries[20];
  EXPECT_STREQ(uk.request, "GBR");
  EXPECT_STREQ(uk.shortName, "GRB");
  EXPECT_STREQ(uk.filePrefix, "GBR");
  EXPECT_STREQ(kOECDCountries[0].request, "ARG");
  EXPECT_STREQ(kOECDCountries[49].request, "ZAF");
  for (int i = 0; i < 62; ++i) {
    const OECDCountry& c = kOECDCountries[i];
    if (i >= 50) {
      EXPECT_STREQ(c.filePrefix, "AGG") << i;
    } else if (i != 20) {
      // Outside the groups and the UK at position 20, all three texts of an entry are the same.
      EXPECT_TRUE(std::string(c.request) == c.shortName && std::string(c.request) == c.filePrefix) << i;
    }
  }
  EXPECT_STREQ(kOECDCountries[51].request, "BRIICS");
  EXPECT_STREQ(kOECDCountries[51].shortName, "BRIC");
  EXPECT_STREQ(kOECDCountries[56].request, "G-7");
  EXPECT_STREQ(kOECDCountries[56].shortName, "G7M");
  EXPECT_STREQ(kOECDCountries[60].request, "OECD");
  EXPECT_STREQ(kOECDCountries[60].shortName, "OTO");
}

TEST(OECDSeriesList, FindTakesTheFirstMatchAndSortGoesByBytes) {
  JSONMDXHandle list;
  const char* texts[] = {"USAa", "USA_b", "USAB", "USA", "USAB"};
  for (int i = 0; i < 5; ++i) {
    JSONMDXRecord r;
    r.location = 0;
    // The subjects run 0, 1, 2, 0, 1, so records 0 and 3 share their ids, as do 1 and 4. That
    // gives Find a duplicate to choose from.
    r.subject = i % 3;
    r.measure = 1;
    r.frequency = i;
    std::snprintf(r.text, sizeof r.text, "%s", texts[i]);
    list.Records().push_back(r);
  }
  // Records 1 and 4 both match, and the earlier one is returned. The search for measure 0 below
  // matches no record and gives -1.
  EXPECT_EQ(list.Find(0, 1, 1), 1);
  EXPECT_EQ(list.Find(0, 0, 1), 0);
  EXPECT_EQ(list.Find(0, 0, 0), -1);
  // By bytes a text comes before its own extensions, and B (66) before _ (95) before a (97). An
  // order that ignored case would put USAa ahead of USAB.
  list.Sort();
  std::vector<std::string> sorted;
  for (const JSONMDXRecord& r : list.Records()) sorted.push_back(r.text);
  EXPECT_EQ(sorted, (std::vector<std::string>{"USA", "USAB", "USAB", "USA_b", "USAa"}));
}

const OECDCountry kUSA = {"USA", "USA", "USA"};

// Reads a reply as one for the USA. The result is the reason for a refusal, empty when the reply
// was read; the callback passed last does nothing here.
std::string Read(const std::string& reply, OECDCountryReply& out) {
  return ReadOECDReply(reply.data(), static_cast<long>(reply.size()), kUSA, out, [] {});
}

TEST(OECDReply, TheHighestFrequencyIsKeptWhateverTheOrder) {
  // Each order of the frequency values gives other keys, and so another
  // order of the series in the reply.
  for (const char* order : {"MQA", "MAQ", "QMA", "QAM", "AMQ", "AQM"}) {
    // Both values of the generator's last argument must read to the same three series.
    for (const char* fifth : {"False", "True"}) {
      const std::string reply = RunPython(Replies(std::string("print(json.dumps(oecd_replies.country('USA', 'x', '") +
                                                  order + "', " + fifth + ")))"));
      OECDCountryReply out;
      ASSERT_EQ(Read(reply, out), "") << order;
      // Must stop the test when it fails, because the lines below index the three series. Their
      // positions hold for each order of the keys, with the names rising by bytes.
      ASSERT_EQ(out.series.size(), 3u) << order;  // the fourth has no observations
      // firstIndex counts periods of the series' own frequency from the start of this year: index
      // 1 is 1961 for an annual series but the second quarter of 1960 for a quarterly one.
      EXPECT_EQ(out.firstYear, 1960);
      EXPECT_EQ(out.lastYear, 1965);
      const OECDSeries& annual = out.series[0];
      EXPECT_EQ(annual.name, "USAB6BLTT02STS");
      EXPECT_EQ(annual.periods, 1);
      EXPECT_EQ(annual.firstIndex, 1);  // 1961
      ASSERT_EQ(annual.values.size(), 3u);
      EXPECT_EQ(annual.values[0], 100);
      // A period without a value keeps its place as NaN, so that 300 still belongs to 1963. NaN is
      // unequal to itself, hence the element by element checks here; the quarterly values have no
      // gap and are compared as a whole.
      EXPECT_TRUE(std::isnan(annual.values[1]));
      EXPECT_EQ(annual.values[2], 300);
      const OECDSeries& monthly = out.series[1];
      EXPECT_EQ(monthly.name, "USACPALTT01XOBS") << order;
      EXPECT_EQ(monthly.periods, 12) << order;
      EXPECT_EQ(monthly.firstIndex, 0);
      ASSERT_EQ(monthly.values.size(), 3u);  // the period the list lacks is left out
      EXPECT_EQ(monthly.values[0], 1.5);
      EXPECT_TRUE(std::isnan(monthly.values[1]));  // null
      EXPECT_EQ(monthly.values[2], 2.25);
      const OECDSeries& quarterly = out.series[2];
      EXPECT_EQ(quarterly.name, "USALRHUTTTTSTS");
      EXPECT_EQ(quarterly.periods, 4) << order;
      EXPECT_EQ(quarterly.firstIndex, 1);  // 1960 Q2
      EXPECT_EQ(quarterly.values, (std::vector<double>{7, 8}));
      // The second comment is the name of the measure followed by that of the frequency.
      EXPECT_EQ(quarterly.comments[1], "Level, rate or quantity s.a. Quarterly");
    }
  }
}

TEST(OECDReply, KeysWrittenWithEscapesReadAsPlainOnes) {
  // The series are found by their bytes and parsed one by one; keys the
  // bytes do not show plainly are read by the parser all the same.
  const std::string plain = RunPython(Replies("print(json.dumps(oecd_replies.country('USA', 'x', 'MQA')))"));
  // Returns a copy of the plain reply with the first occurrence changed. A text that is not found
  // fails the test; otherwise the variant would equal the plain reply and prove nothing.
  const auto replaced = [&plain](const std::string& from, const std::string& to) {
    std::string text = plain;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const std::string variants[] = {
      plain,
      replaced("\"dataSets\"", "\"data\\u0053ets\""),
      replaced("\"series\": {\"0:3", "\"s\\u0065ries\": {\"0:3"),
      replaced("\"0:0:0:0\"", "\"0:0:0:\\u0030\""),
      replaced("\"dataSets\"", "\"dataSets\": [], \"dataSets\""),  // the last one counts, as for the parser
  };
  for (const std::string& reply : variants) {
    OECDCountryReply out;
    ASSERT_EQ(Read(reply, out), "") << reply.substr(0, 200);
    ASSERT_EQ(out.series.size(), 3u) << reply.substr(0, 200);
    EXPECT_EQ(out.series[1].name, "USACPALTT01XOBS");
    EXPECT_EQ(out.series[1].periods, 12);
    EXPECT_EQ(out.series[1].values.size(), 3u);
  }
}

TEST(OECDReply, HostileRepliesYieldNothingAndSayWhy) {
  // One reply of each kind, as oecd_replies.py breaks them; the bytes
  // travel as hex.
  const std::string listing = RunPython(Replies(
      "for code, text in sorted(oecd_replies.hostile().items()):\n"
      "    if code != 'USA': print(code, text.encode().hex())\n"));
  // Each line is a code and the reply in hex. Hex has no spaces or line ends, so >> takes a reply
  // whole whatever characters it holds.
  std::istringstream lines(listing);
  std::string code, hex;
  int cases = 0;
  while (lines >> code >> hex) {
    std::string reply;
    // Two digits make one byte: 7b gives an opening brace.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) reply += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    OECDCountryReply out;
    EXPECT_NE(Read(reply, out), "") << code;
    EXPECT_TRUE(out.series.empty()) << code;
    ++cases;
  }
  // The loop would pass without checking anything if the generator printed nothing, so the number
  // of replies is checked too.
  EXPECT_EQ(cases, 11);
  OECDCountryReply out;
  // This is valid JSON, so the refusal comes from the check of the contents and not from the
  // parser.
  EXPECT_EQ(Read("{}", out), "the reply has no series dimensions");
  EXPECT_NE(Read("", out), "");
  EXPECT_NE(Read("[1, 2]", out), "");
  // Values nested 100,000 deep would exhaust the parser's stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The reason names the parser's own nesting limit, which shows that the text was refused for its
  // depth and not for being an array.
  EXPECT_NE(Read(deep, out).find("stackLimit"), std::string::npos);
}

// The driver run against a server; standard error in `errors`.
int RunDriver(const LoopbackServer& server, const std::string& folder, const TempDir& config, std::string& errors,
              const std::string& shellPrefix = "") {
  // The driver looks for its settings below XDG_CONFIG_HOME, so a private folder there points it
  // at the test server and leaves the user's own settings alone.
  std::filesystem::create_directories(config.path() + "/Quenmark");
  config.Write("Quenmark/ZOLT.ini", "[Software\\Quenmark\\ZOLT]\nURLOECD=" + server.Url("/") + "\n");
  // Standard error goes through a pipe: a file size limit of the prefix
  // would cut a file short.
  const std::string errorFile = config.path() + "/errors.txt", statusFile = config.path() + "/status.txt";
  // The order of the redirections matters: standard error takes over the pipe first, then standard
  // output is dropped; the other way round both would be lost. A pipeline's status is that of cat,
  // so the driver's own status goes through a file. The prefix stands inside the braces, so its
  // limits reach the driver but not cat.
  const std::string command = "{ " + shellPrefix + "XDG_CONFIG_HOME='" + config.path() + "' '" +
                              testsupport::BuildDir() + "/oecd_download' '" + folder + "' 2>&1 >/dev/null; echo $? >'" +
                              statusFile + "'; } | cat >'" + errorFile + "'";
  // -1 means that the shell command itself failed, which no exit status of the driver can be
  // mistaken for.
  if (std::system(command.c_str()) != 0) return -1;
  errors = ReadFile(errorFile);
  return std::atoi(ReadFile(statusFile).c_str());
}

// Builds the line the checker prints for one series, so that whole outputs can be compared as
// text.
std::string Series(const std::string& name, int periods, const std::string& start, int n, const std::string& c1,
                   const std::string& c2, const std::string& values) {
  std::string padded = name;
  // Names are filled with spaces to 16 characters: the 15 of USACPALTT01XOBS get one.
  padded.resize(16, ' ');
  return "series " + padded + "|2|" + std::to_string(periods) + "|" + start + "|" + std::to_string(n) + "|2|" + c1 +
         "|" + c2 + "|" + values + "\n";
}

// The three series of every valid reply, for a location and short name.
std::string CountrySeries(const std::string& location, const std::string& shortName) {
  // The first comment is cut to 80 characters below. With a location of three letters this text
  // has exactly 80 and stays whole; with OECD it has 81 and loses its last letter.
  const std::string cpi = location + " CPI>All items>Total>Total for the whole country, every item and every region";
  // The series stand in the byte order of their names, which here happens to be annual, monthly,
  // quarterly.
  return Series(shortName + "B6BLTT02STS", 1, "1961:1", 3, location + " BOP>Current account balance as a share of GDP",
                "Level, rate or quantity s.a. Annual", "100 NA 300") +
         Series(shortName + "CPALTT01XOBS", 12, "1960:1", 3, cpi.substr(0, 80),
                "Index 2015=100, seasonally adjusted Monthly", "1.5 NA 2.25") +
         Series(shortName + "LRHUTTTTSTS", 4, "1960:2", 2,
                location + " Labour force-quarterly rates>Harmonised unemployment rate",
                "Level, rate or quantity s.a. Quarterly", "7 8");
}

TEST(OECDDownload, TheDriverWritesCountryGroupAndCollectionFilesAndSkipsHostileReplies) {
  TempDir root, work, config;
  // sys.argv is set ahead of the import and of main(), which takes the folder and the kind of
  // replies from it. The next call adds the hostile replies to the same folder, so one server
  // offers both kinds.
  RunPython(Replies("oecd_replies.main()\n").insert(0, "import sys\nsys.argv = ['r', '" + root.path() +
                                                          "', 'countries']\n"));
  RunPython(Replies("oecd_replies.main()\n").insert(0, "import sys\nsys.argv = ['r', '" + root.path() +
                                                          "', 'hostile']\n"));
  LoopbackServer server(root.path());
  ASSERT_TRUE(server.started());
  const std::string folder = work.path() + "/oecd";
  std::filesystem::create_directories(folder);
  // A file of an earlier download, whose country now replies with rubbish.
  work.Write("oecd/ausoecd.zol", "an earlier file");
  std::string errors;
  // Skipped countries do not make the run a failure: the status is 0 although most requests bring
  // nothing usable.
  ASSERT_EQ(RunDriver(server, folder, config, errors), 0) << errors;
  EXPECT_EQ(Names(folder),
            (std::set<std::string>{"allcountries.zol", "aggoecd.zol", "ausoecd.zol", "gbroecd.zol", "usaoecd.zol"}));
  // Nothing may be left beside the target folder either.
  EXPECT_EQ(Names(work.path()), std::set<std::string>{"oecd"});
  EXPECT_EQ(ReadFile(folder + "/ausoecd.zol"), "an earlier file");
  // The UK is asked for as GBR; every country once.
  const std::string requests = server.Requests();
  EXPECT_NE(requests.find("/sdmx-json/data/MEI/GBR...Q+M+A/all?startTime=1960\n"), std::string::npos) << requests;
  // The server logs one line a request, so 62 lines for 62 table entries leave no room for a
  // second try.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), '\n'), 62);

  // The two names part here: the comments carry the location of the reply, GBR or OECD, and the
  // series names begin with the short name, GRB or OTO.
  const std::string usa = CountrySeries("USA", "USA"), uk = CountrySeries("GBR", "GRB"),
                    group = CountrySeries("OECD", "OTO");
  // The collection file holds 3 x 3 = 9 series in the order of the country table: UK, USA, then
  // the group. Sorting all names together would put OTO before USA.
  EXPECT_EQ(CheckFiles(folder, {"usaoecd.zol", "gbroecd.zol", "aggoecd.zol", "allcountries.zol"}),
            "file usaoecd.zol 3\n" + usa + "file gbroecd.zol 3\n" + uk + "file aggoecd.zol 3\n" + group +
                "file allcountries.zol 9\n" + uk + usa + group);

  // Every skipped country is named with its reason, and counted.
  for (const char* code : {"ARG", "AUS", "AUT", "BEL", "BGR", "BRA", "CAN", "CHE", "CHL", "CHN", "COL", "ZAF", "SDR"})
    EXPECT_NE(errors.find(std::string("Skipped ") + code + ": "), std::string::npos) << code << "\n" << errors;
  EXPECT_NE(errors.find("Skipped CHN: an id of a period is not a text\n"), std::string::npos);
  EXPECT_NE(errors.find("Skipped ARG: the reply is not JSON: Line 1, Column 42 "), std::string::npos);
  // Stored and skipped add up to the whole table: 3 + 59 = 62.
  EXPECT_NE(errors.find("3 countries stored, 59 skipped\n"), std::string::npos) << errors;
  // Progress texts use the short name GRB, although the request asks for GBR.
  EXPECT_NE(errors.find("Downloading Data for GRB\nProcessing Data for GRB\n"), std::string::npos);

  // The program reads the files back.
  testsupport::ProgramFolder program;
  // Reads a monthly series from a country's file, then an annual one from the collection file
  // under a new calendar. VERBOSE prints the two comments of each series, which the checks below
  // look for.
  const testsupport::ProgramResult run = program.Run(
      "CALENDAR(M) 1960 1\nOPEN DATA \"" + folder + "/gbroecd.zol\"\n"
      "DATA(FORMAT=ZOL,VERBOSE) 1960:1 1960:3 GRBCPALTT01XOBS\nCLOSE DATA\n"
      "DISPLAY \"M\" GRBCPALTT01XOBS(1) GRBCPALTT01XOBS(2) GRBCPALTT01XOBS(3)\n"
      "CALENDAR(A) 1960 1\nOPEN DATA \"" + folder + "/allcountries.zol\"\n"
      "DATA(FORMAT=ZOL,VERBOSE) 1960:1 1963:1 USAB6BLTT02STS\n"
      "DISPLAY \"A\" USAB6BLTT02STS(1) USAB6BLTT02STS(2) USAB6BLTT02STS(3) USAB6BLTT02STS(4)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_NE(run.output.find("Processing GRBCPALTT01XOBS\n  GBR CPI>All items>Total>Total for the whole country, every "
                            "item and every region\n  Index 2015=100, seasonally adjusted Monthly\n"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Processing USAB6BLTT02STS\n  USA BOP>Current account balance as a share of GDP\n"
                            "  Level, rate or quantity s.a. Annual\n"),
            std::string::npos)
      << run.output;
  const std::vector<double> m = testsupport::TaggedNumbers(run.output, "M");
  const std::vector<double> a = testsupport::TaggedNumbers(run.output, "A");
  testsupport::ExpectAllNear(m, {1.5, NAN, 2.25}, 0, 0, run.output);
  // The series starts in 1961, so 1960 is NA for lying before it and 1962 for the gap inside it.
  // The tolerances are 0: the values must come back exactly.
  testsupport::ExpectAllNear(a, {NAN, 100, NAN, 300}, 0, 0, run.output);
}

TEST(OECDDownload, FilesThatCannotBeWrittenAreReportedAndLeaveNothing) {
  TempDir root, work, config;
  RunPython(Replies("oecd_replies.main()\n").insert(0, "import sys\nsys.argv = ['r', '" + root.path() +
                                                          "', 'countries']\n"));
  LoopbackServer server(root.path());
  ASSERT_TRUE(server.started());
  std::string errors;
  // No folder: not even the collection file can be made.
  EXPECT_EQ(RunDriver(server, work.path() + "/none", config, errors), 1);
  EXPECT_NE(errors.find("Can't create " + work.path() + "/none/allcountries.zol: No such file or directory"),
            std::string::npos)
      << errors;
  // Files beyond 2 or 4 KiB (blocks of dash or bash) fail to grow (with the signal ignored, the write
  // says so): the collection file of three countries is one of them.
  work.Write("allcountries.zol", "an earlier file");
  // A signal ignored by the shell stays ignored in the program it starts, so the write returns an
  // error instead of ending the driver. The countries' own files stay under the limit, and the
  // status is still 0.
  ASSERT_EQ(RunDriver(server, work.path(), config, errors, "trap '' XFSZ; ulimit -f 4; "), 0) << errors;
  EXPECT_NE(errors.find("Can't write " + work.path() + "/allcountries.zol: File too large\n"), std::string::npos)
      << errors;
  // The old contents survive a failed write, so the new file must not be written over the old one
  // in place.
  EXPECT_EQ(ReadFile(work.path() + "/allcountries.zol"), "an earlier file");
  EXPECT_EQ(Names(work.path()),
            (std::set<std::string>{"allcountries.zol", "aggoecd.zol", "gbroecd.zol", "usaoecd.zol"}));
  CheckFiles(work.path(), {"usaoecd.zol", "gbroecd.zol", "aggoecd.zol"});
}

// Status texts of the in-process download. At the request of its third
// country the download is asked to stop; or, at its first, it waits until
// the test lets it go on.
std::mutex statusMutex;
// Serves both directions: the hook announces that it is held, and the test announces that it may
// go on.
std::condition_variable statusChanged;
// Written by the download's thread under statusMutex; the tests read it once the download has
// ended.
std::string statusTexts;
// cancelAtThird is changed only while no download runs. The other two change while one is running,
// so both sides touch them under statusMutex.
bool cancelAtThird = false, holdAtFirst = false, held = false;

// Runs on the download's thread for each progress text. Waiting on the condition gives up the
// mutex, which lets the test look at held and clear holdAtFirst in the meantime.
void CollectStatus(const char* text) {
  std::unique_lock<std::mutex> lock(statusMutex);
  statusTexts += text;
  // The request is made from inside the download and with statusMutex locked, so
  // CancelOECDDownload must neither wait for the download to end nor call this hook. ARG and AUS
  // come before AUT and are complete by then.
  if (cancelAtThird && std::string(text) == "Downloading Data for AUT\n") CancelOECDDownload();
  if (holdAtFirst && std::string(text) == "Downloading Data for ARG\n") {
    held = true;
    statusChanged.notify_all();
    // The condition is tested again at each wakeup, so a stray one does not release the download
    // early.
    statusChanged.wait(lock, [] { return !holdAtFirst; });
  }
}

// The download's settings and status hook for one test.
class InProcessDownload {
 public:
  // The settings are shared by the whole process. They are copied into saved_ before the body
  // changes them, and the destructor puts them back for the next test.
  InProcessDownload(const LoopbackServer& server, const std::string& folder)
      : saved_(CurrentWebServiceSettings()) {
    // The address has no closing slash here, while RunDriver writes one into its settings; both
    // forms must lead to the same requests.
    CurrentWebServiceSettings().oecdAddress = server.Url("");
    CurrentWebServiceSettings().oecdFolder = folder;
    requests_.progressText = CollectStatus;
    std::lock_guard<std::mutex> lock(statusMutex);
    statusTexts.clear();
  }
  ~InProcessDownload() {
    // Must come first: a download still running uses these settings and the hook. It also covers a
    // test that an assertion has ended early, with the download still going.
    WaitForOECDDownload();
    CurrentWebServiceSettings() = saved_;
  }

 private:
  WebServiceSettings saved_;
  testsupport::ScriptedRequests requests_;
};

TEST(OECDDownload, ACancelKeepsTheCountriesDoneAndANewDownloadMayStart) {
  TempDir root, folder;
  RunPython(Replies("oecd_replies.main()\n").insert(0, "import sys\nsys.argv = ['r', '" + root.path() +
                                                          "', 'cancel']\n"));
  LoopbackServer server(root.path());
  ASSERT_TRUE(server.started());
  InProcessDownload download(server, folder.path());
  cancelAtThird = true;
  ASSERT_EQ(RunOECDDownload(), 1);
  OECDDownloadSummary summary = WaitForOECDDownload();
  EXPECT_FALSE(OECDDownloadBusy());
  EXPECT_TRUE(summary.ran);
  EXPECT_TRUE(summary.cancelled);
  // The stop comes at the third country's request, so just the two before it count as written.
  EXPECT_EQ(summary.written, 2);
  EXPECT_EQ(Names(folder.path()),
            (std::set<std::string>{"allcountries.zol", "aggoecd.zol", "argoecd.zol", "ausoecd.zol"}));
  const std::string checked =
      CheckFiles(folder.path(), {"argoecd.zol", "ausoecd.zol", "aggoecd.zol", "allcountries.zol"});
  // Two countries of three series each make 6. The groups stand at the end of the table and were
  // not reached, yet their file is made, valid and with 0 series.
  EXPECT_NE(checked.find("file allcountries.zol 6\n"), std::string::npos) << checked;
  EXPECT_NE(checked.find("file aggoecd.zol 0\n"), std::string::npos) << checked;
  EXPECT_NE(statusTexts.find("Download cancelled\n2 countries stored, 0 skipped\n"), std::string::npos) << statusTexts;

  // The next start is accepted and runs to the end.
  cancelAtThird = false;
  // An earlier cancel must not carry over to a new start. The same folder is used again, so the 9
  // series below also show that the collection file is replaced and not added to, which would give
  // 15.
  ASSERT_EQ(RunOECDDownload(), 1);
  summary = WaitForOECDDownload();
  EXPECT_FALSE(summary.cancelled);
  EXPECT_EQ(summary.written, 3);
  EXPECT_EQ(summary.skipped, 59);
  EXPECT_NE(CheckFiles(folder.path(), {"allcountries.zol"}).find("file allcountries.zol 9\n"), std::string::npos);
}

// The server's folder is empty, which does no harm: the download is held at its first status text
// and cancelled before it goes on.
TEST(OECDDownload, AStartWhileOneRunsIsRefused) {
  TempDir root, folder;
  LoopbackServer server(root.path());
  ASSERT_TRUE(server.started());
  InProcessDownload download(server, folder.path());
  {
    // Set before the start, or the first status text could pass the hook without being held.
    std::lock_guard<std::mutex> lock(statusMutex);
    holdAtFirst = true;
    held = false;
  }
  ASSERT_EQ(RunOECDDownload(), 1);
  {
    std::unique_lock<std::mutex> lock(statusMutex);
    // From here on the download is known to stand inside the hook, so the busy check and the
    // refused second start do not depend on timing.
    statusChanged.wait(lock, [] { return held; });
  }
  EXPECT_TRUE(OECDDownloadBusy());
  EXPECT_EQ(RunOECDDownload(), 0);
  // Asked for while the download is still held, so that it finds the request as soon as it goes on
  // and does not run through the other countries.
  CancelOECDDownload();
  {
    std::lock_guard<std::mutex> lock(statusMutex);
    // Changed under the mutex, so the change cannot fall between the hook's test of the flag and
    // its wait. Without it the download would stay held and the wait below would not return.
    holdAtFirst = false;
  }
  statusChanged.notify_all();
  EXPECT_TRUE(WaitForOECDDownload().cancelled);
  EXPECT_FALSE(OECDDownloadBusy());
}

// A path to a plain file, a missing folder and an empty text are each refused.
TEST(OECDDownload, TheFolderMustBeAnExistingDirectory) {
  TempDir dir;
  const std::string file = dir.Write("plain", "x");
  EXPECT_TRUE(OECDFolderIsValid(dir.path()));
  EXPECT_FALSE(OECDFolderIsValid(file));
  EXPECT_FALSE(OECDFolderIsValid(dir.path() + "/none"));
  EXPECT_FALSE(OECDFolderIsValid(""));
}

}  // namespace
