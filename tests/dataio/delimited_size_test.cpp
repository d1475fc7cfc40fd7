// Delimited files of outsized shape read by the program: a wide file of
// named columns and files of one line of 100 MB. Each is read whole, and
// the line in memory bounded by a small multiple of the file (how fast is
// bench/peers/delimited_shapes_vs_peers.sh's business).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;

constexpr long kLineBytes = 100'000'000;

// Writes `head`, the pieces `repeats` times over, and `tail`.
void WriteFile(const std::string& path, const std::vector<std::string>& pieces, long repeats,
               const std::string& tail = "", const std::string& head = "") {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fputs(head.c_str(), f);
  for (long r = 0; r < repeats; ++r)
    for (const std::string& piece : pieces) std::fwrite(piece.data(), 1, piece.size(), f);
  std::fputs(tail.c_str(), f);
  std::fclose(f);
}

// Three rows under 300,000 headings C0 ... C299999, the cell of row r and
// column j holding 300000 r + j.
TEST(DelimitedSize, AWideFileOfNamedColumnsIsReadWhole) {
  constexpr int kColumns = 300000;
  ProgramFolder folder;
  std::vector<std::string> lines(4);
  for (int j = 0; j < kColumns; ++j) {
    const char* separator = j + 1 < kColumns ? "," : "\n";
    lines[0] += "C" + std::to_string(j) + separator;
    for (int r = 1; r <= 3; ++r) lines[r] += std::to_string(static_cast<long>(kColumns) * (r - 1) + j) + separator;
  }
  WriteFile(folder.path() + "/wide.csv", lines, 1);
  const ProgramResult run = folder.Run(
      "ALLOCATE 3\nOPEN DATA wide.csv\nDATA(FORMAT=CDF,ORG=COL)\n"
      "DISPLAY \"first\" *.# C0(1) C0(2) C0(3)\n"
      "DISPLAY \"middle\" *.# C123456(1) C123456(2) C123456(3)\n"
      "DISPLAY \"last\" *.# C299999(1) C299999(2) C299999(3)\n");
  ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
  const std::vector<double> want = {0,      300000, 600000, 123456, 423456,
                                    723456, 299999, 599999, 899999};
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, {"first", "middle", "last"}), want) << run.output;
}

// A line of 100 MB of digits is one field: a number too large for a
// double, so a heading that is no series name: its column gets a name
// made from it (warning 3460); it is read in little more memory than the
// file.
TEST(DelimitedSize, AHundredMegabyteFieldIsOneCell) {
  ProgramFolder folder;
  std::string digits;
  for (int i = 0; i < 1000000; ++i) digits += static_cast<char>('1' + i % 9);
  WriteFile(folder.path() + "/digits.csv", {digits}, kLineBytes / 1000000, "\n");
  const ProgramResult run = folder.Run("ALLOCATE 3\nOPEN DATA digits.csv\nDATA(FORMAT=CDF)\nDISPLAY \"done\" 1\n");
  ASSERT_EQ(run.status, 0) << run.output.substr(0, 2000);
  EXPECT_NE(run.output.find("## 3460 "), std::string::npos) << run.output.substr(0, 2000);
  EXPECT_NE(run.output.find("(row 1) as X123456789123456"), std::string::npos) << run.output.substr(0, 2000);
  EXPECT_EQ(testsupport::TaggedNumbers(run.output, "done"), std::vector<double>{1});
  EXPECT_LT(testsupport::ChildrenPeakMegabytes(), 4 * kLineBytes / 1000000);
}

// A line of 100 MB of numbers is one series read along its row: every
// value in place, in a few times the memory of the file.
TEST(DelimitedSize, AHundredMegabyteLineOfNumbersIsOneSeries) {
  ProgramFolder folder;
  // "X" and then ",0,1,...,99999" again and again.
  std::string run;
  for (int i = 0; i < 100000; ++i) run += "," + std::to_string(i);
  const long repeats = kLineBytes / static_cast<long>(run.size());
  const long values = 100000L * repeats;
  WriteFile(folder.path() + "/line.csv", {run}, repeats, "\n", "X");
  const std::string n = std::to_string(values);
  const ProgramResult result = folder.Run("ALLOCATE " + n + "\nOPEN DATA line.csv\nDATA(FORMAT=CDF,ORG=ROW)\n"
                                          "STATISTICS(NOPRINT) X\n"
                                          "DISPLAY \"x\" *.# X(1) X(2) X(100001) X(" + n + ") %NOBS %MEAN\n");
  ASSERT_EQ(result.status, 0) << result.output.substr(0, 2000);
  EXPECT_EQ(testsupport::TaggedNumbers(result.output, "x"),
            (std::vector<double>{0, 1, 0, 99999, static_cast<double>(values), 49999.5}))
      << result.output;
  EXPECT_LT(testsupport::ChildrenPeakMegabytes(), 6 * kLineBytes / 1000000);
}

}  // namespace
