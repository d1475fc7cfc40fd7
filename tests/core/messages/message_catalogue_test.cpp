// The message file against the sources: every number raised anywhere has
// a text, and every text takes the arguments its raising calls pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/messages/message_catalogue_check.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using msgcheck::CheckSite;
using msgcheck::FindRaiseSites;
using msgcheck::ReadCatalogue;

// Every C++ source of the program: all folders but tests, benchmarks,
// build trees and hidden ones, so later subsystems are covered as they
// arrive.
std::vector<std::filesystem::path> ProgramSources(const std::filesystem::path& root) {
  // The order of the list is that of the directory iterators, which is unspecified, so nothing may
  // rely on which file comes first.
  std::vector<std::filesystem::path> files;
  for (const auto& top : std::filesystem::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    // Files lying directly in the root are skipped too, since only folders are walked. The build
    // test is a prefix match, so build, build-debug and buildtools are all left out.
    if (!top.is_directory() || name[0] == '.' || name == "tests" || name == "bench" ||
        name.rfind("build", 0) == 0)
      continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(top.path())) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h" || ext == ".cc" || ext == ".hpp"))
        files.push_back(entry.path());
    }
  }
  return files;
}

TEST(MessageCatalogue, EveryRaisedNumberHasATextThatFitsItsArguments) {
  const std::filesystem::path root = testsupport::SourceDir();
  std::vector<std::string> problems;
  // Faults met while reading the catalogue go into the same list as those of the raising calls, so
  // one run reports both.
  const auto catalogue =
      ReadCatalogue(testsupport::ReadFile((root / "runtime" / "zolterrs.msg").string()), problems);
  // Without any texts each numbered site would be reported as lacking one, so the test stops here
  // instead.
  ASSERT_FALSE(catalogue.empty());
  int sites = 0;
  for (const auto& file : ProgramSources(root)) {
    const std::string relative = std::filesystem::relative(file, root).string();
    for (const auto& site : FindRaiseSites(testsupport::ReadFile(file.string()), relative)) {
      ++sites;
      for (const auto& p : CheckSite(site, catalogue)) problems.push_back(p);
    }
  }
  // A scan that found no calls would leave the list empty and pass, so a minimum number of sites
  // is demanded as proof that the search worked.
  EXPECT_GT(sites, 10);
  for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST(MessageCatalogue, TheCheckFindsMissingTextsAndConversionsThatDoNotFit) {
  const std::string file =
      "3.3 Unit %s in use\n"
      "4.4 Value %d of %d\n"
      "5.5 Ratio %.2lf\n"
      "6.6 Complex %10.3Zf\n"
      "7.7 Nested %Y\n";
  std::vector<std::string> problems;
  const auto catalogue = ReadCatalogue(file, problems);
  EXPECT_TRUE(problems.empty());
  // Each call that counts stands on its own line, because the line number in a site's place is
  // what orders the results below.
  const std::string source =
      "char name[17]; int count = 0; char first[17], second[17];\n"
      "RaiseError(3, name);                 // fits\n"
      "RaiseError(3, 17);                   // a number for %s\n"
      "ReportWarning(4, 1, \"two\");          // a text for %d\n"
      "RaiseInputError(4, i);               // one argument short\n"
      "/* RaiseError(99); */ RaiseError(5, x, y); // one too many; the comment is ignored\n"
      "ReportInputMessage(8);               // no text\n"
      "RaiseError(6, z);                    // one complex\n"
      "RaiseError(6, re, im);               // two parts\n"
      "RaiseError(7, \"%d-%d\", 1, 2);        // a nested format takes what it needs\n"
      "RaiseError(number, a, b);            // not a literal number: not checked\n"
      "MyRaiseError(3);                     // another function\n"
      "RaiseError(3, count);                // a number declared here for %s\n"
      "ReportWarning(4, name, count);        // a text declared here for %d\n"
      "RaiseError(3, path.c_str());         // a text\n"
      "RaiseError(4, second, 1);            // the second array of a declaration for %d\n";
  struct Expect {
    int number;
    bool fits;
  };
  // One entry per checked call, in line order. The commented-out 99, the call with a variable
  // number and MyRaiseError have none, which leaves 13 of the 16 calls.
  const Expect expected[] = {{3, true}, {3, false}, {4, false}, {4, false}, {5, false}, {8, false},
                             {6, true}, {6, true},  {7, true},  {3, false}, {4, false}, {3, true}, {4, false}};
  auto sites = FindRaiseSites(source, "sample.cpp");
  // Sites come grouped by raising function; order them by line.
  std::sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) {
    return std::stoi(a.where.substr(11)) < std::stoi(b.where.substr(11));
  });
  ASSERT_EQ(sites.size(), std::size(expected));
  for (std::size_t i = 0; i < sites.size(); ++i) {
    EXPECT_EQ(sites[i].number, expected[i].number) << sites[i].where;
    EXPECT_EQ(CheckSite(sites[i], catalogue).empty(), expected[i].fits) << sites[i].where;
  }
}

TEST(MessageCatalogue, BadLinesOfTheFileAreReported) {
  // Each text breaks one rule. In the two-line ones the first line is good, so the report must
  // come from the second.
  const char* bad[] = {
      "12.13 Starts with another number\n",
      "12.12 Fine\n11.11 Out of order\n",
      "12.12 Fine\n12.12 Twice\n",
      "no number\n",
      "12.12 Wrong %q conversion\n",
      "12.12 A double without its size letter %f\n",
  };
  for (const char* text : bad) {
    std::vector<std::string> problems;
    ReadCatalogue(text, problems);
    EXPECT_FALSE(problems.empty()) << text;
  }
}

}  // namespace
