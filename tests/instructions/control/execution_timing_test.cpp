// DEBUG(EXECUTE=n): while it is on, the executor prints before each word of
// compiled code "%8ld: %ld", the word's offset in its unit and the whole
// seconds since the timing was switched on; EXECUTE=0 stops it. The
// seconds depend on the machine, so the lines are judged by their form and
// their offsets, which follow the loop's words.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

struct TimingLine {
  long offset = 0;
  long seconds = 0;
};

std::vector<TimingLine> TimingLines(const std::string& output, std::vector<std::string>& malformed) {
  static const std::regex form(R"(^ {0,7}[0-9]{1,8}: [0-9]+$)");
  std::vector<TimingLine> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    if (line.find(": ") == std::string::npos || line.find_first_not_of(" 0123456789:") != std::string::npos) continue;
    if (!std::regex_match(line, form) || line.find(':') != 8) {
      malformed.push_back(line);
      continue;
    }
    lines.push_back({std::stol(line.substr(0, 8)), std::stol(line.substr(10))});
  }
  return lines;
}

TEST(ExecutionTiming, EachWordOfTheLoopPrintsItsOffsetWhileItIsOn) {
  testsupport::ProgramFolder folder;
  const testsupport::ProgramResult run = folder.Run(
      "DEBUG(EXECUTE=1)\nDO i=1,2\n   SEED i\nEND DO\nDEBUG(EXECUTE=0)\nDO i=1,2\n   SEED i\nEND DO\n");
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::string> malformed;
  const std::vector<TimingLine> lines = TimingLines(run.output, malformed);
  EXPECT_TRUE(malformed.empty()) << malformed.front();
  // The loop's start, then twice its body (SEED), its jump back and its
  // step, then the end of the unit: the second loop prints nothing.
  ASSERT_EQ(lines.size(), 8u) << run.output;
  EXPECT_EQ(lines[0].offset, 8) << "the first statement follows the unit's 8 header words";
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(lines[k].offset, lines[k + 3].offset) << k;
  for (const TimingLine& line : lines) {
    EXPECT_GE(line.offset, lines[0].offset);
    EXPECT_LE(line.offset, lines[7].offset);
  }
  EXPECT_LT(lines[1].offset, lines[2].offset) << "the body's word comes before the jump after it";
  for (std::size_t k = 1; k < lines.size(); ++k) EXPECT_GE(lines[k].seconds, lines[k - 1].seconds);
}

}  // namespace
