// GCONTOUR and GBOX in batch mode: contour levels, box quartiles, box
// places and labels, read back from the PLOT file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

constexpr double kBit = 1.0 / 65535;

// Segments (x0, y0, x1, y1) drawn as move, line, stroke.
std::vector<std::vector<double>> Segments(const DecodedGraph& g) {
  std::vector<std::vector<double>> out;
  for (std::size_t i = 0; i + 2 < g.records.size(); ++i) {
    const auto& a = g.records[i];
    const auto& b = g.records[i + 1];
    if (a.opcode == 6 && b.opcode == 7 && g.records[i + 2].opcode == 48)
      out.push_back({a.fields[0].value, a.fields[1].value, b.fields[0].value, b.fields[1].value});
  }
  return out;
}

// F(i, j) = x_i + y_j on x 0, 1, 2 and y 0, 1; the axes span 0..2 and 0..1,
// so a position (p, q) is the point (2p, q) and a level c runs along
// x + y = c.
const char* const kGrid =
    "DECLARE VECTOR[REAL] gx(3)\nDECLARE VECTOR[REAL] gy(2)\nDECLARE RECTANGULAR[REAL] f(3,2)\n"
    "COMPUTE gx = ||0, 1, 2||\nCOMPUTE gy = ||0, 1||\nCOMPUTE f = ||0, 1| 1, 2| 2, 3||\nOPEN PLOT g.zgf\n";

std::vector<double> LevelsOf(const DecodedGraph& g) {
  std::vector<double> levels;
  for (const auto& s : Segments(g)) {
    const double a = 2 * s[0] + s[1], b = 2 * s[2] + s[3];
    EXPECT_NEAR(a, b, 4 * kBit);
    if (levels.empty() || std::fabs(levels.back() - a) > 1e-3) levels.push_back(a);
  }
  return levels;
}

TEST(GcontourInstruction, LevelsFromNumOrFromConInAscendingOrder) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kGrid) + "GCONTOUR(X=gx,Y=gy,F=f,NUM=1)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const auto one = LevelsOf(DecodeGraphFile(folder.path() + "/g.zgf"));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_NEAR(one[0], 1.5, 4 * kBit);  // (fmin + fmax) / 2

  ProgramFolder given;
  const auto run2 = given.Run(std::string(kGrid) +
                              "DECLARE VECTOR[REAL] lev(3)\nCOMPUTE lev = ||2.5, 0.5, 1.25||\n"
                              "GCONTOUR(X=gx,Y=gy,F=f,CON=lev)\n");
  ASSERT_EQ(run2.status, 0) << run2.output << run2.errors;
  const auto levels = LevelsOf(DecodeGraphFile(given.path() + "/g.zgf"));
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_NEAR(levels[0], 0.5, 4 * kBit);
  EXPECT_NEAR(levels[1], 1.25, 4 * kBit);
  EXPECT_NEAR(levels[2], 2.5, 4 * kBit);
}

TEST(GcontourInstruction, AConstantFunctionHasNoContoursAndAWrongShapeIsRefused) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kGrid) + "COMPUTE f = ||1, 1| 1, 1| 1, 1||\n"
                              "GCONTOUR(X=gx,Y=gy,F=f)\nGCONTOUR(X=gx,Y=gy,F=f,CON=||1||)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  EXPECT_TRUE(Segments(g).empty());
  EXPECT_EQ(g.records.back().opcode, 1);

  ProgramFolder bad;
  const auto refused = bad.Run(std::string(kGrid) + "DECLARE RECTANGULAR[REAL] b(2,2)\nCOMPUTE b = ||1, 2| 3, 4||\n"
                               "GCONTOUR(X=gx,Y=gy,F=b)\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("## 605 The array must be 3 by 2, but it is 2 by 2"), std::string::npos)
      << refused.output;
}

// Boxes drawn: the outline's left and right x and its lower and upper y,
// the median's y, and the caps' y (top, bottom).
struct Box {
  double left, right, q1, q3, median, top, bottom;
};
std::vector<Box> Boxes(const DecodedGraph& g) {
  std::vector<Box> out;
  const auto& r = g.records;
  for (std::size_t i = 0; i + 1 < r.size(); ++i) {
    if (r[i].opcode != 49 || r[i + 1].opcode != 24) continue;
    // Outline: move, four lines, stroke; then three segments.
    const std::size_t o = i + 2;
    Box b{};
    b.left = r[o].fields[0].value;
    b.q3 = r[o].fields[1].value;
    b.right = r[o + 1].fields[0].value;
    b.q1 = r[o + 2].fields[1].value;
    b.median = r[o + 6].fields[1].value;
    // Then caps (level segments) and whiskers (upright ones), with symbols
    // among them.
    b.top = -1, b.bottom = 2;
    for (std::size_t k = o + 9; k < r.size();) {
      if (r[k].opcode == 20) {
        ++k;
        continue;
      }
      if (r[k].opcode != 6 || k + 2 >= r.size() || r[k + 1].opcode != 7) break;
      if (r[k].fields[1].value == r[k + 1].fields[1].value) {
        b.top = std::max(b.top, r[k].fields[1].value);
        b.bottom = std::min(b.bottom, r[k].fields[1].value);
      }
      k += 3;
    }
    out.push_back(b);
  }
  return out;
}

std::vector<std::string> Labels(const DecodedGraph& g) {
  std::vector<std::string> out;
  for (const GraphRecord& r : g.records)
    if (r.opcode == 42)
      for (const GraphField& f : r.fields)
        if (f.kind == GraphField::kString) out.push_back(f.text);
  return out;
}

TEST(GboxInstruction, GroupsGiveOneBoxEachWithItsQuartilesAndLabel) {
  ProgramFolder folder;
  const auto run = folder.Run("SET x 1 9 = t\nSET g 1 9 = %IF(t<=3, 1, %IF(t<=6, 2, 3))\nOPEN PLOT g.zgf\n"
                              "GBOX(GROUP=g) 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  const GraphRecord* header = nullptr;
  for (const GraphRecord& r : g.records)
    if (r.opcode == 42) header = &r;
  ASSERT_TRUE(header);
  std::vector<std::int64_t> modes;
  for (std::size_t i = 1; i <= 6; ++i) modes.push_back(header->fields[i].integer);
  EXPECT_EQ(modes, (std::vector<std::int64_t>{1, 3, 0, 1, 3, 3}));
  EXPECT_EQ(Labels(g), (std::vector<std::string>{"X(1)", "X(2)", "X(3)"}));
  // The value scale runs 0..10, room left for the caps at 1 and 9; the
  // quartiles of {1,2,3} are 1.5, 2, 2.5.
  const auto boxes = Boxes(g);
  ASSERT_EQ(boxes.size(), 3u);
  const auto at = [](double v) { return v / 10; };
  for (int i = 0; i < 3; ++i) {
    const Box& b = boxes[static_cast<std::size_t>(i)];
    const double base = 3.0 * i;
    EXPECT_NEAR(b.left, i / 3.0 + 5.0 / 66, kBit) << i;
    EXPECT_NEAR(b.right, (i + 1) / 3.0 - 5.0 / 66, kBit) << i;
    EXPECT_NEAR(b.q1, at(base + 1.5), kBit) << i;
    EXPECT_NEAR(b.median, at(base + 2), kBit) << i;
    EXPECT_NEAR(b.q3, at(base + 2.5), kBit) << i;
    EXPECT_NEAR(b.top, at(base + 3), kBit) << i;
    EXPECT_NEAR(b.bottom, at(base + 1), kBit) << i;
  }
}

TEST(GboxInstruction, FourBoxesTheirMarginAndLabelsFromLabThenByRule) {
  ProgramFolder folder;
  const auto run = folder.Run("SET x 1 9 = t\nSET z 1 9 = 10 - t\nOPEN PLOT g.zgf\n"
                              "DECLARE VECTOR[STRING] lab(1)\nCOMPUTE lab(1) = \"first\"\n"
                              "GBOX(LAB=lab) 4\n# x\n# z\n# x\n# z\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  EXPECT_EQ(Labels(g), (std::vector<std::string>{"first", "Z", "X", "Z"}));
  const auto boxes = Boxes(g);
  ASSERT_EQ(boxes.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(boxes[static_cast<std::size_t>(i)].left, i / 4.0 + 1.0 / 24, kBit) << i;
    EXPECT_NEAR(boxes[static_cast<std::size_t>(i)].right, (i + 1) / 4.0 - 1.0 / 24, kBit) << i;
  }
}

TEST(GboxInstruction, AGroupWithoutValuesKeepsItsLabelAndDrawsNoBox) {
  // x is missing wherever g is 2.
  ProgramFolder folder;
  const auto run = folder.Run("SET x 1 9 = t\nSET g 1 9 = %IF(t<=3, 1, %IF(t<=6, 2, 3))\n"
                              "SET x 4 6 = %NA\nOPEN PLOT g.zgf\nGBOX(GROUP=g) 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  EXPECT_EQ(Labels(g), (std::vector<std::string>{"X(1)", "X(2)", "X(3)"}));
  const auto boxes = Boxes(g);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NEAR(boxes[0].left, 5.0 / 66, kBit);
  EXPECT_NEAR(boxes[1].left, 2 / 3.0 + 5.0 / 66, kBit);
  int markers = 0;
  for (const GraphRecord& r : g.records) markers += r.opcode == 49;
  EXPECT_EQ(markers, 2);
}

// The caps mark the smallest and the largest value however far out they
// lie, with no symbol for either; only values between a fence and a cap are
// symbols. The same graph is saved as a PNG too.
TEST(GboxInstruction, CapsAtTheMinimumAndTheMaximumAndSymbolsOnlyBetweenFenceAndCap) {
  ProgramFolder folder;
  const auto run = folder.Run(
      "SET x 1 5 = %IF(t<=4, t, 100)\nDECLARE VECTOR wv\nCOMPUTE wv = ||0,1,20,21,22,23,24,45,46||\n"
      "SET w 1 9 = wv(t)\n"
      "OPEN PLOT g.zgf\nGSAVE(FORMAT=PNG) \"box*.png\"\nGBOX 1\n# x\nCLOSE PLOT\n"
      "OPEN PLOT w.zgf\nGBOX 1\n# w\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const auto symbols = [](const DecodedGraph& g) {
    int n = 0;
    for (const GraphRecord& r : g.records) n += r.opcode == 20;
    return n;
  };
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  const auto boxes = Boxes(g);
  ASSERT_EQ(boxes.size(), 1u);
  // The value scale runs 0..120: the cap at 100 stands below the frame's
  // top.
  const auto at = [](double v) { return v / 120; };
  EXPECT_NEAR(boxes[0].q1, at(2), kBit);
  EXPECT_NEAR(boxes[0].median, at(3), kBit);
  EXPECT_NEAR(boxes[0].q3, at(4), kBit);
  EXPECT_NEAR(boxes[0].top, at(100), kBit);
  EXPECT_NEAR(boxes[0].bottom, at(1), kBit);
  EXPECT_EQ(symbols(g), 0);
  const std::string png = folder.Read("box1.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Fences at 14 and 30: 1 and 45 are symbols, 0 and 46 are capped.
  const DecodedGraph w = DecodeGraphFile(folder.path() + "/w.zgf");
  EXPECT_EQ(symbols(w), 2);
}

// Whatever the values, the default scale leaves the caps (and the box of a
// constant series) inside the frame, off its lines.
TEST(GboxInstruction, TheDefaultScaleLeavesRoomForTheCapsAtBothEnds) {
  struct ScaleCase {
    const char* sets;  // SET lines of x and y, over entries 1 to 9
    int boxes;
  };
  const ScaleCase cases[] = {
      {"SET x 1 5 = %IF(t<=4, t, 100)\n", 1},
      {"SET x 1 9 = t\n", 1},
      {"SET x 1 9 = 1\nSET y 1 9 = %IF(t<=4, 3, 9)\n", 2},
      {"SET x 1 9 = 5\n", 1},
      {"SET x 1 9 = -t\n", 1},
      {"SET x 1 9 = t/10.0\nSET y 1 9 = 1-t/10.0\n", 2},
      {"SET x 1 9 = 0.001*t\n", 1},
      {"SET x 1 9 = 1000+t\nSET y 1 9 = 2000\n", 2},
  };
  for (const ScaleCase& c : cases) {
    ProgramFolder folder;
    const std::string list = c.boxes == 1 ? "# x\n" : "# x\n# y\n";
    const auto run = folder.Run(std::string(c.sets) + "OPEN PLOT g.zgf\nGBOX " + std::to_string(c.boxes) + "\n" + list);
    ASSERT_EQ(run.status, 0) << c.sets << run.output << run.errors;
    const auto boxes = Boxes(DecodeGraphFile(folder.path() + "/g.zgf"));
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.boxes)) << c.sets;
    for (const Box& b : boxes) {
      EXPECT_GT(b.bottom, 0.005) << c.sets;
      EXPECT_LT(b.top, 0.995) << c.sets;
      EXPECT_GT(b.q1, 0.005) << c.sets;
      EXPECT_LT(b.q3, 0.995) << c.sets;
    }
  }
}

}  // namespace
