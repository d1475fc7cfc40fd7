// SCATTER in batch mode: the records of x-y graphs in the PLOT file,
// positions checked against the scale ends the axis records carry, the
// function curve, and the numbered errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/graph_stream_decoder.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::DecodedGraph;
using testsupport::DecodeGraphFile;
using testsupport::GraphField;
using testsupport::GraphRecord;
using testsupport::ProgramFolder;

// y = 2x over 1-6 with x missing at 3.
const char* const kPairs = "SET x 1 6 = t\nSET x 3 3 = %NA\nSET y 1 6 = 2*t\nOPEN PLOT g.zgf\n";

std::vector<int> ScatterOpcodes(const DecodedGraph& g) {
  std::vector<int> out;
  for (const GraphRecord& r : g.records) out.push_back(r.opcode);
  return out;
}

// Returns the first match in stream order, so in a file of several graphs it is the earliest
// graph's record. The result is null when the opcode is absent, and callers that dereference it
// directly rely on the record being there.
const GraphRecord* Find(const DecodedGraph& g, int opcode) {
  for (const GraphRecord& r : g.records)
    if (r.opcode == opcode) return &r;
  return nullptr;
}

// The pointers refer into g.records, so the decoded graph must outlive the list and stay
// unchanged.
std::vector<const GraphRecord*> FindAll(const DecodedGraph& g, int opcode) {
  std::vector<const GraphRecord*> out;
  for (const GraphRecord& r : g.records)
    if (r.opcode == opcode) out.push_back(&r);
  return out;
}

// The first and last labels of a numeric axis record (27 or 28): the
// scale's ends.
struct Ends {
  double low, high;
  // Maps a data value to its fraction of the axis: with ends 1 and 6, the value 3 gives (3 - 1) /
  // (6 - 1) = 0.4. The ends must differ.
  double At(double v) const { return (v - low) / (high - low); }
};
// Only string fields count, so the font field is passed over wherever it stands. An axis record
// with fewer than two labels makes at() throw, which fails the test.
Ends AxisEnds(const GraphRecord& axis) {
  std::vector<std::string> texts;
  for (const GraphField& f : axis.fields)
    if (f.kind == GraphField::kString) texts.push_back(f.text);
  return {std::atof(texts.at(0).c_str()), std::atof(texts.at(1).c_str())};
}

// The points of a scatter record's first pair: (x, y) fractions, NaN for a
// missing entry.
std::vector<std::pair<double, double>> Points(const GraphRecord& r) {
  std::vector<std::pair<double, double>> out;
  // Styles 4 to 7 carry one more field ahead of the points, so their first flag is at index 6
  // instead of 5.
  const std::size_t start = r.fields[0].integer >= 4 && r.fields[0].integer <= 7 ? 6 : 5;
  for (std::size_t i = start; i < r.fields.size();) {
    // Each entry opens with a flag: 0 ends the pair, -1 is a missing entry with no coordinates
    // after it, and any other value is followed by x and y. Advancing by two after -1 would put
    // the reader out of step.
    const std::int64_t flag = r.fields[i++].integer;
    if (flag == 0) break;
    if (flag == -1) {
      out.emplace_back(NAN, NAN);
      continue;
    }
    out.emplace_back(r.fields[i].value, r.fields[i + 1].value);
    i += 2;
  }
  return out;
}

// One step of the 65535-part scale on which positions are stored, allowed as rounding error.
constexpr double kScatterBit = 1.0 / 65535;

TEST(ScatterInstruction, LinesOfPairsWithAMissingEntryAndAStraightLine) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kPairs) +
                              "SCATTER(STYLE=LINES)\n# x y\n"
                              "DECLARE RECTANGULAR[REAL] ab(1,2)\nCOMPUTE ab = ||0, 2||\n"
                              "SCATTER(STYLE=LINES,LINES=ab)\n# x y\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph plot = DecodeGraphFile(folder.path() + "/g.zgf");
  std::vector<int> want = {5, 2, 4, 4, 52, 40, 26, 28, 27, 30, 39, 36, 25, 1};
  std::vector<int> all = want;
  all.push_back(-1);
  std::vector<int> second = want;
  // The second graph differs only by its reference line, record 51, which goes in at index 11,
  // just before the scatter record 36. The -1 pushed above is the header between the two graphs.
  second.insert(second.begin() + 11, 51);
  all.insert(all.end(), second.begin(), second.end());
  ASSERT_EQ(ScatterOpcodes(plot), all);

  const GraphRecord& series = *Find(plot, 36);
  EXPECT_EQ(series.fields[0].integer, 3);  // style LINES
  EXPECT_EQ(series.fields[2].integer, 6);  // entries
  EXPECT_EQ(series.fields[3].integer, 1);  // one pair
  // Find takes both axes from the first graph. They also serve for the line of the second graph
  // below, as both graphs plot the same pairs.
  const Ends h = AxisEnds(*Find(plot, 28)), v = AxisEnds(*Find(plot, 27));
  const auto points = Points(series);
  ASSERT_EQ(points.size(), 6u);
  for (int t = 1; t <= 6; ++t) {
    const auto& p = points[static_cast<std::size_t>(t - 1)];
    if (t == 3) {
      EXPECT_TRUE(std::isnan(p.first));
      continue;
    }
    EXPECT_NEAR(p.first, h.At(t), kScatterBit) << t;
    EXPECT_NEAR(p.second, v.At(2 * t), kScatterBit) << t;
  }
  EXPECT_EQ(series.fields.back().integer, 0);

  // Both ends of the line lie on y = 2x and inside the plot.
  const GraphRecord& line = *FindAll(plot, 51).front();
  // The record holds x and y of one end, then x and y of the other, so end k starts at field 2k.
  for (int k = 0; k < 2; ++k) {
    const double px = line.fields[static_cast<std::size_t>(2 * k)].value;
    const double py = line.fields[static_cast<std::size_t>(2 * k + 1)].value;
    EXPECT_GE(px, 0);
    EXPECT_LE(px, 1);
    EXPECT_GE(py, 0);
    EXPECT_LE(py, 1);
    // Goes back from fractions to data units, hence the wider tolerance: on a scale 12 units long,
    // one storage step is already about 0.0002.
    const double x = h.low + px * (h.high - h.low);
    EXPECT_NEAR(v.low + py * (v.high - v.low), 2 * x, 1e-3) << k;
  }
}

TEST(ScatterInstruction, BarsKeepTheEndsOfTheHorizontalAxisFree) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kPairs) + "SCATTER(STYLE=BAR)\n# x y\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  const GraphRecord& series = *Find(g, 36);
  EXPECT_EQ(series.fields[0].integer, 4);
  int drawn = 0;
  for (const auto& p : Points(series)) {
    if (std::isnan(p.first)) continue;
    ++drawn;
    // Bars have width, so the points are expected within the middle nine tenths of the axis, from
    // 0.05 to 0.95.
    EXPECT_GE(p.first, 0.05 - kScatterBit);
    EXPECT_LE(p.first, 0.95 + kScatterBit);
  }
  // Six entries less the missing x at 3; the count also keeps the loop from passing with nothing
  // drawn.
  EXPECT_EQ(drawn, 5);
}

TEST(ScatterInstruction, AFunctionIsDrawnOver1001PointsWithGapsWhereItIsMissing) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kPairs) +
                              "FUNCTION sq v\nTYPE REAL v\nCOMPUTE sq = %IF(v < 3, v*v, %NA)\nEND\n"
                              "SCATTER(FUNCTION=sq,VMAX=20)\n# x y\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  const auto scatters = FindAll(g, 36);
  // The pairs come first and the function's curve is a second scatter record in the same graph.
  ASSERT_EQ(scatters.size(), 2u);
  const GraphRecord& curve = *scatters[1];
  EXPECT_EQ(curve.fields[0].integer, 3);
  EXPECT_EQ(curve.fields[2].integer, 1001);
  EXPECT_EQ(curve.fields[3].integer, 1);
  const Ends h = AxisEnds(*Find(g, 28)), v = AxisEnds(*Find(g, 27));
  const auto points = Points(curve);
  ASSERT_EQ(points.size(), 1001u);
  EXPECT_NEAR(points.front().first, 0, kScatterBit);
  int missing = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The 1001 points split the horizontal scale into 1000 equal steps, both ends included.
    const double x = h.low + static_cast<double>(i) * (h.high - h.low) * 0.001;
    if (x >= 3) {
      EXPECT_TRUE(std::isnan(points[i].first)) << i;
      ++missing;
      continue;
    }
    EXPECT_NEAR(points[i].first, h.At(x), kScatterBit) << i;
    // Squares beyond the vertical scale are expected on its nearest edge, not as gaps.
    EXPECT_NEAR(points[i].second, std::min(std::max(v.At(x * x), 0.0), 1.0), kScatterBit) << i;
  }
  // The scale runs from 1 to 6: x = 3 and beyond are gaps.
  EXPECT_EQ(h.high, 6);
  // Steps are 5 / 1000 = 0.005 wide, so x reaches 3 at i = 400. Indices 0 to 399 are drawn and 400
  // to 1000 are missing, 601 in all.
  EXPECT_EQ(missing, 1001 - 400);
}

TEST(ScatterInstruction, BadArraysAndRangesRaiseNumberedErrors) {
  struct Case {
    const char* program;
    const char* message;
  };
  // Messages are matched as substrings, so an entry may give just the number and the start of the
  // text, as the 601 and 122 cases do.
  const Case cases[] = {
      {"DECLARE RECTANGULAR[REAL] l(2,3)\nSCATTER(LINES=l)\n# x y\n",
       "## 603 A 2 x 3 array does not fit LINES: it must be Nx2"},
      {"DECLARE RECTANGULAR[REAL] s(3,3)\nSCATTER(HSHADE=s)\n# x y\n",
       "## 603 A 3 x 3 array does not fit HSHADE: it must be Nx2"},
      {"DECLARE RECTANGULAR[REAL] s(1,1)\nSCATTER(VSHADE=s)\n# x y\n",
       "## 603 A 1 x 1 array does not fit VSHADE: it must be Nx2"},
      {"DECLARE VECTOR[REAL] nod\nSCATTER(HGRID=nod)\n# x y\n", "## 601 "},
      {"DECLARE VECTOR[STRING] kl(1)\nSCATTER(KLABELS=kl) 2\n# x y\n# y x\n",
       "## 605 The array must be 2 by 1, but it is 1 by 1"},
      {"FUNCTION two a b\nTYPE REAL a\nTYPE REAL b\nCOMPUTE two = a+b\nEND\nSCATTER(FUNCTION=two)\n# x y\n",
       "## 122 Type mismatch: "},
      // A reversed range leaves the pair out, and no pair is left.
      {"SCATTER\n# x y 5 2\n", "## 510 The range of entries is empty"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one program's g.zgf away from the next.
    ProgramFolder folder;
    const auto run = folder.Run(std::string(kPairs) + c.program);
    EXPECT_EQ(run.status, 1) << c.program;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.program << run.output;
  }
}

TEST(ScatterInstruction, TwoByOneLinesAreOneLineAndNByTwoAreN) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kPairs) +
                              "DECLARE RECTANGULAR[REAL] one(2,1)\nCOMPUTE one = ||0| 2||\n"
                              "SCATTER(LINES=one)\n# x y\n"
                              "DECLARE RECTANGULAR[REAL] three(3,2)\nCOMPUTE three = ||0, 2| 1, 2| 2, 2||\n"
                              "SCATTER(LINES=three)\n# x y\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  // Counts across both graphs: the 2 x 1 array is read as one intercept and slope, giving one
  // line, and the 3 x 2 array gives three.
  EXPECT_EQ(FindAll(g, 51).size(), 4u);
}

}  // namespace
