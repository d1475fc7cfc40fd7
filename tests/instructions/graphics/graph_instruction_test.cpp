// GRAPH and GSAVE run in batch mode: the records a graph writes to the
// PLOT file, numbered graph files, and the numbered errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/graph_stream_decoder.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::DecodedGraph;
using testsupport::DecodeGraphFile;
using testsupport::GraphRecord;
using testsupport::ProgramFolder;

const char* const kQuarterly = "CALENDAR(Q) 1990 1\nSET x 1 8 = t\n";

std::vector<std::int64_t> Integers(const GraphRecord& r) {
  std::vector<std::int64_t> out;
  for (const auto& f : r.fields)
    if (f.kind != testsupport::GraphField::kString && f.kind != testsupport::GraphField::kFont) out.push_back(f.integer);
  return out;
}

std::vector<int> Opcodes(const DecodedGraph& g) {
  std::vector<int> out;
  for (const GraphRecord& r : g.records) out.push_back(r.opcode);
  return out;
}

TEST(GraphInstruction, OneSeriesWritesTheRecordsOfATimeSeriesGraph) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kQuarterly) + "OPEN PLOT g.zgf\nGRAPH(HEADER=\"Test\") 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  EXPECT_EQ(g.width, 0);
  EXPECT_EQ(g.height, 0);
  ASSERT_EQ(Opcodes(g), (std::vector<int>{5, 2, 4, 4, 32, 31, 52, 40, 26, 29, 44, 27, 30, 39, 37, 25, 1}));
  const auto& r = g.records;
  EXPECT_EQ(Integers(r[0]), (std::vector<std::int64_t>{0}));
  EXPECT_EQ(Integers(r[2]), (std::vector<std::int64_t>{65535, 0, 0, 0, 65535, 0}));
  EXPECT_EQ(Integers(r[3]), (std::vector<std::int64_t>{62258, 0, 1638, 0, 58981, 3276}));
  EXPECT_EQ(r[4].fields[0].integer, 0x118);
  EXPECT_EQ(r[4].fields[0].text, "Helvetica");
  EXPECT_EQ(r[4].fields[1].text, "Test");
  // Key: placement 1, colour 1, box 1, no limits; style 1, a line sample, "X".
  EXPECT_EQ(Integers(r[7]), (std::vector<std::int64_t>{1, 1, 1, 1, 0, 0, 1, 2}));
  EXPECT_EQ(r[7].fields.back().text, "X");
  // Date axis: labels, entries 1-8, a calendar of 4 periods from 1990:1.
  const auto axis = Integers(r[9]);
  ASSERT_EQ(axis.size(), 12u);
  EXPECT_EQ(axis[0], 1);
  EXPECT_EQ(axis[1], 1);
  EXPECT_EQ(axis[2], 8);
  EXPECT_EQ(axis[6], 2);
  EXPECT_EQ(axis[7], 4);
  EXPECT_EQ(axis[9], 1990);
  EXPECT_EQ(axis[10], 1);
  EXPECT_EQ(Integers(r[10]), (std::vector<std::int64_t>{-1, -1}));
  EXPECT_EQ(Integers(r[13]), (std::vector<std::int64_t>{1}));
  // Entries 1-8, style 1, colour 1, layout 2, no base (the scale 1..8
  // leaves out 0); eight pairs at int((k - 1) / 7 x 65535).
  std::vector<std::int64_t> series = {1, 1, 8, 1, 1, 2, -65535, 1};
  for (int k = 1; k <= 8; ++k) {
    series.push_back(k);
    series.push_back(static_cast<std::int64_t>((k - 1) / 7.0 * 65535));
  }
  series.push_back(-1);
  EXPECT_EQ(Integers(r[14]), series);
}

TEST(GraphInstruction, ASeriesNamedTwiceKeepsItsValues) {
  // The second card makes x available up to entry 400, which moves its
  // storage: the first card's points must still be x's values.
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kQuarterly) + "OPEN PLOT g.zgf\nGRAPH(MIN=1,MAX=8) 2\n# x 1 4 5\n# x 1 400\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  const GraphRecord* lines = nullptr;
  for (const GraphRecord& r : g.records)
    if (r.opcode == 37) lines = &r;
  ASSERT_TRUE(lines);
  const auto v = Integers(*lines);
  // n, first, last, style, colour, layout, base; the card's style 5; four
  // pairs; -1; style 2; eight pairs (entries 9..400 are NA); -1.
  ASSERT_EQ(v.size(), 7u + 1 + 8 + 1 + 1 + 16 + 1);
  EXPECT_EQ(v[2], 400);
  EXPECT_EQ(v[7], 5);
  EXPECT_EQ(v[17], 2);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(v[static_cast<std::size_t>(6 + 2 * k)], k);
    EXPECT_EQ(v[static_cast<std::size_t>(7 + 2 * k)], static_cast<std::int64_t>((k - 1) / 7.0 * 65535)) << k;
  }
}

TEST(GraphInstruction, SeriesFromTheSerOptionNumberedEntriesAndCategoryLabels) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kQuarterly) +
                              "DECLARE VECTOR[SERIES] v(2)\nSET v(1) 1 8 = t\nSET v(2) 3 6 = 2*t\n"
                              "DECLARE VECTOR[INTEGER] st\nCOMPUTE st = ||4,3||\nOPEN PLOT g.zgf\n"
                              "GRAPH(SER=v,SYM=st,NUM=100)\n"
                              "DECLARE VECTOR[STRING] lab(2)\nCOMPUTE lab(1) = \"a\"\nCOMPUTE lab(2) = \"b\"\n"
                              "GRAPH(XLA=lab) 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  std::vector<std::string> wanted = {
      // Entry 1 is numbered 100 on an undated axis.
      "29 DATEAXIS font(0x0012,\"Helvetica\") 1 1 8 100 0 1 0 1 1 2000 1 1",
      // The values 1..12 round to a scale of 0..12, which puts the base at 0.
      "26 AXISSPACE font(0x0012,\"Helvetica\") 1 1 0 \"0\" \"12\"",
      // Styles from SYM; v(2) has points at entries 3-6 only: k / 12.
      "37 LINES 2 1 8 1 1 2 0.0000 4 1 0.0833 2 0.1667 3 0.2500 4 0.3333 5 0.4167 6 0.5000 7 0.5833 8 0.6667 -1 "
      "3 3 0.5000 4 0.6667 5 0.8333 6 1.0000 -1",
      "42 CATEGORIES font(0x0012,\"Helvetica\") 1 2 1 1 8 2 \"a\" \"b\"",
  };
  std::string all;
  for (const GraphRecord& r : g.records) all += r.Text() + "\n";
  for (const std::string& w : wanted) EXPECT_NE(all.find(w + "\n"), std::string::npos) << w << "\n" << all;
}

TEST(GraphInstruction, StackedBarsShadingGridAndReferenceLines) {
  ProgramFolder folder;
  const auto run = folder.Run(
      "CALENDAR(Q) 1990 1\nSET a 1 5 = 2\nSET b 1 5 = -1\nSET c 1 5 = 3\n"
      "SET s 1 5 = t==2.or.t==3.or.t==5\nSET g 1 5 = t==4\n"
      "OPEN PLOT g.zgf\nGRAPH(STYLE=STACKED,SHADE=s,GRID=g,VGRID=||2.5||,MIN=-2,MAX=6) 3\n# a\n# b\n# c\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  const GraphRecord* shading = nullptr;
  const GraphRecord* line = nullptr;
  const GraphRecord* bars = nullptr;
  for (const GraphRecord& r : g.records) {
    if (r.opcode == 44) shading = &r;
    if (r.opcode == 51) line = &r;
    if (r.opcode == 38) bars = &r;
  }
  ASSERT_TRUE(shading && line && bars);
  EXPECT_EQ(Integers(*shading), (std::vector<std::int64_t>{1, 3, 4, 5, -1, 3, -1}));
  // The scale is rounded from -2..6; 2.5 lies at (2.5 - low) / (high - low).
  const auto b = Integers(*bars);
  ASSERT_GE(b.size(), 10u + 7);
  const double base = b[6] / 65535.0;  // the position of 0
  const double unit = (b[11] / 65535.0 - base) / 2;  // of the first value, 2
  EXPECT_NEAR(b[13] / 65535.0, base - unit, 2.0 / 65535);      // -1
  EXPECT_NEAR(b[15] / 65535.0, base + 5 * unit, 2.0 / 65535);  // 2 + 3
  EXPECT_EQ(b[16], -1);
  const auto l = Integers(*line);
  EXPECT_EQ(l[0], 0);
  EXPECT_EQ(l[2], 65535);
  EXPECT_EQ(l[1], l[3]);
  EXPECT_NEAR(l[1] / 65535.0, base + 2.5 * unit, 2.0 / 65535);
}

TEST(GraphInstruction, NumberedFilesAndThePlotFileHoldTheSameGraphs) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kQuarterly) +
                              "OPEN PLOT p.zgf\nGSAVE(FORMAT=ZGF) \"g*.zgf\"\nGRAPH(WIDTH=6,HEIGHT=4) 1\n# x\n"
                              "GRAPH 1\n# x\nGSAVE\nGRAPH 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g1 = DecodeGraphFile(folder.path() + "/g1.zgf");
  const DecodedGraph g2 = DecodeGraphFile(folder.path() + "/g2.zgf");
  EXPECT_EQ(g1.width, 600000);
  EXPECT_EQ(g1.height, 400000);
  EXPECT_EQ(g2.width, 0);
  EXPECT_EQ(g2.height, 0);
  EXPECT_EQ(folder.Read("g3.zgf"), "");  // GSAVE without a template stopped saving
  // The PLOT file: three graphs as built, each after its own header.
  const DecodedGraph plot = DecodeGraphFile(folder.path() + "/p.zgf");
  EXPECT_EQ(plot.width, 600);
  EXPECT_EQ(plot.height, 400);
  std::vector<std::size_t> headers;
  for (std::size_t i = 0; i < plot.records.size(); ++i)
    if (plot.records[i].opcode == -1) headers.push_back(i);
  ASSERT_EQ(headers.size(), 2u);
  EXPECT_EQ(Integers(plot.records[headers[0]]), (std::vector<std::int64_t>{0, 0}));
  ASSERT_EQ(headers[0], g1.records.size());
  for (std::size_t i = 0; i < g1.records.size(); ++i) {
    EXPECT_EQ(plot.records[i].Text(), g1.records[i].Text()) << i;
    EXPECT_EQ(plot.records[headers[0] + 1 + i].Text(), g2.records[i].Text()) << i;
  }
}

TEST(GraphInstruction, EnvironmentAndGsaveShareOneSaveState) {
  // ENV GSA= saves as ZGF under its template; GSAVE then changes the
  // template and the numbers run on; GSAVE without a template stops.
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kQuarterly) + "ENV GSA=e*.zgf\nGRAPH 1\n# x\n"
                              "GSAVE \"h*.zgf\"\nGRAPH 1\n# x\nGSAVE\nGRAPH 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(DecodeGraphFile(folder.path() + "/e1.zgf").records.back().opcode, 1);
  EXPECT_EQ(DecodeGraphFile(folder.path() + "/h2.zgf").records.back().opcode, 1);
  EXPECT_EQ(folder.Read("h3.zgf"), "");
  EXPECT_EQ(folder.Read("e3.zgf"), "");
}

TEST(GraphInstruction, GraphSettingsGiveSizeOrientationAndFonts) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kQuarterly) +
                              "GRPARM(HEIGHT=4,WIDTH=6) HEADER 30\nGRPARM(PORTRAIT)\nOPEN PLOT g.zgf\n"
                              "GRAPH(HEADER=\"H\") 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  // Portrait swaps the default sizes: 4 wide, 6 high.
  EXPECT_EQ(g.width, 400);
  EXPECT_EQ(g.height, 600);
  EXPECT_EQ(g.records[0].Text(), "5 ROTATION 1");
  ASSERT_EQ(g.records[4].opcode, 32);
  EXPECT_EQ(g.records[4].fields[0].integer, 30);
}

TEST(GraphInstruction, AHugeTickLimitIsHeldToAThousand) {
  // The scale chooser tries every count up to the limit: a limit of two
  // thousand million is the limit of a thousand, and the stream decodes.
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kQuarterly) +
                              "OPEN PLOT g.zgf\nGRAPH(VTI=2000000000) 1\n# x\nGRAPH(VTI=1000) 1\n# x\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  std::vector<std::string> axes;
  for (const GraphRecord& r : g.records)
    if (r.opcode == 27) axes.push_back(r.Text());
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_EQ(axes[0], axes[1]);
}

TEST(GraphInstruction, NumberedErrors) {
  struct Case {
    const char* program;
    const char* message;
  } cases[] = {
      {"DECLARE VECTOR[STRING] names\nGRAPH(KLABELS=names) 1\n# x\n", "## 601 Array NAMES has no dimensions yet"},
      {"DECLARE VECTOR[STRING] names\nDIMENSION names(1)\nGRAPH(KLABELS=names) 2\n# x\n# x\n",
       "## 605 The array must be 2 by 1, but it is 1 by 1"},
      {"SET y 1 8 = %NA\nGRAPH 1\n# y\n", "## 510 The range of entries is empty"},
      {"GSAVE(FORMAT=ps) \"g*.eps\"\n", "## 404 ps is not one of the choices ZGF,LAN(PS Landscape),POR(PS Portrait),"
                                          "PDF(PDF Portrait),LPDF(PDF Landscape),PNG,HPGL,WMF,PIC"},
      // SER numbers that name no series with data: TO, a pseudo series.
      {"DECLARE VECTOR[INTEGER] iv\nCOMPUTE iv = ||-32766||\nGRAPH(SER=iv)\n",
       "## 504 Series number -32766 is not valid"},
      {"DECLARE VECTOR[INTEGER] iv\nCOMPUTE iv = ||-32762||\nGRAPH(SER=iv)\n",
       "## 504 Series number -32762 is not valid"},
      // A count on the instruction claims cards that are not there.
      {"GRAPH 200000000\n# x\n", "## 701 A supplementary card"},
      // More category cells than a record holds.
      {"SET y 1 40000 = t\nDECLARE VECTOR[STRING] lab(1)\nCOMPUTE lab(1) = \"a\"\nGRAPH(XLA=lab) 1\n# y\n",
       "## 1236 A graph record cannot hold the value 40000"},
      // A graph GSAVE cannot write, in any format, is a failure a batch
      // script sees.
      {"GSAVE \"nofolder/g*.zgf\"\nGRAPH 1\n# x\n", "nofolder/g1.zgf could not be opened: No such file or directory"},
      {"GSAVE(FORMAT=PNG) \"nofolder/g*.png\"\nGRAPH 1\n# x\n", "nofolder/g1.png could not be opened: No such file"},
      {"GSAVE(FORMAT=POR) \"nofolder/g*.eps\"\nGRAPH 1\n# x\n", "nofolder/g1.eps could not be opened: No such file"},
      {"GSAVE(FORMAT=PDF) \"nofolder/g*.pdf\"\nGRAPH 1\n# x\n", "nofolder/g1.pdf could not be opened: No such file"},
      {"GSAVE(FORMAT=WMF) \"nofolder/g*.wmf\"\nGRAPH 1\n# x\n", "nofolder/g1.wmf could not be opened: No such file"},
  };
  for (const Case& c : cases) {
    ProgramFolder folder;
    const auto run = folder.Run(std::string(kQuarterly) + c.program);
    EXPECT_EQ(run.status, 1) << c.program;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.program << run.output;
  }
}

TEST(GraphInstruction, WarningsLetTheRunGoOn) {
  struct Case {
    const char* program;
    const char* message;
  } cases[] = {
      {"ENV PRI\nGRAPH(HEADER=\"Sales\") 1\n# x\n", "## 1228 Graph Sales is not printed"},
  };
  for (const Case& c : cases) {
    ProgramFolder folder;
    const auto run = folder.Run(std::string(kQuarterly) + c.program + "DISPLAY \"after\"\n");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("after"), std::string::npos);
  }
}

}  // namespace
