// SPGRAPH pages and GRTEXT in batch mode: page cells, pasted graph files,
// nesting, and placed texts, read back from the PLOT file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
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

const char* const kData = "SET x 1 6 = t\nSET y 1 6 = 2*t\n";

std::vector<std::int64_t> RecordIntegers(const GraphRecord& r) {
  std::vector<std::int64_t> out;
  for (const auto& f : r.fields)
    if (f.kind != GraphField::kString && f.kind != GraphField::kFont) out.push_back(f.integer);
  return out;
}

std::vector<int> SpgraphOpcodes(const DecodedGraph& g) {
  std::vector<int> out;
  for (const GraphRecord& r : g.records) out.push_back(r.opcode);
  return out;
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cell transforms that follow "3, 2" (each graph's opening), in order.
std::vector<std::vector<std::int64_t>> Cells(const DecodedGraph& g) {
  std::vector<std::vector<std::int64_t>> out;
  for (std::size_t i = 2; i < g.records.size(); ++i)
    if (g.records[i].opcode == 4 && g.records[i - 1].opcode == 2 && g.records[i - 2].opcode == 3)
      out.push_back(RecordIntegers(g.records[i]));
  return out;
}

using Cell = std::vector<std::int64_t>;
// Column c and row r of a page of `rows` x `columns` (row 1 at the top),
// as the fixed values of the cell's transform.
Cell CellOf(int c, int r, int rows, int columns) {
  const auto fixed = [](double v) { return static_cast<std::int64_t>(v * 65535); };
  return {fixed(1.0 / columns), 0, fixed(static_cast<double>(c - 1) / columns), 0, fixed(1.0 / rows),
          fixed(static_cast<double>(rows - r) / rows)};
}

TEST(SpgraphInstruction, GraphsFillThePageDownTheColumnsOrAlongTheRows) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kData) + "OPEN PLOT g.zgf\n"
                              "SPGRAPH(VFIELDS=2,HFIELDS=3)\nGRAPH\n# y\nGRAPH\n# y\nGRAPH\n# y\nSPGRAPH(DONE)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  const std::vector<int> ops = SpgraphOpcodes(g);
  ASSERT_GE(ops.size(), 9u);
  EXPECT_EQ(std::vector<int>(ops.begin(), ops.begin() + 6), (std::vector<int>{5, 2, 4, 4, 52, 2}));
  EXPECT_EQ(RecordIntegers(g.records[2]), (Cell{65535, 0, 0, 0, 65535, 0}));
  EXPECT_EQ(std::vector<int>(ops.end() - 3, ops.end()), (std::vector<int>{3, 25, 1}));
  EXPECT_EQ(Cells(g), (std::vector<Cell>{{21845, 0, 0, 0, 32767, 32767}, {21845, 0, 0, 0, 32767, 0},
                                         {21845, 0, 21845, 0, 32767, 32767}}));

  // Along the rows; a row beyond the page is held to the last one.
  ProgramFolder rows;
  const auto byRow = rows.Run(std::string(kData) + "OPEN PLOT g.zgf\nSPGRAPH(VFIELDS=2,HFIELDS=3,FILL=ROW)\n"
                              "GRAPH\n# y\nGRAPH\n# y\nGRAPH\n# y\nGRAPH 1 1 9\n# y\nSPGRAPH(DONE)\n");
  ASSERT_EQ(byRow.status, 0) << byRow.output << byRow.errors;
  EXPECT_EQ(Cells(DecodeGraphFile(rows.path() + "/g.zgf")),
            (std::vector<Cell>{CellOf(1, 1, 2, 3), CellOf(2, 1, 2, 3), CellOf(3, 1, 2, 3), CellOf(1, 2, 2, 3)}));
}

TEST(SpgraphInstruction, ASavedGraphIsPastedByteForByteIntoItsCell) {
  ProgramFolder folder;
  const auto run = folder.Run(std::string(kData) + "OPEN PLOT s.zgf\nSCATTER\n# x y\nCLOSE PLOT\n"
                              "OPEN PLOT g.zgf\nSPGRAPH(VFIELDS=1,HFIELDS=2)\nSPGRAPH(ZGF=\"s.zgf\")\n"
                              "GRAPH\n# y\nSPGRAPH(DONE)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const std::string saved = ReadBytes(folder.path() + "/s.zgf");
  const std::string page = ReadBytes(folder.path() + "/g.zgf");
  const std::string body = saved.substr(12);
  // 3, 2 and the cell (record 4: 24 bytes), then the file's records, then
  // 3, 3, 2.
  const Cell first = CellOf(1, 1, 1, 2);
  std::string opening = "\x03\x02\x04";
  for (const std::int64_t v : first)
    for (int k = 0; k < 4; ++k) opening += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
  const std::size_t at = page.find(opening + body);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(page.substr(at + opening.size() + body.size(), 3), std::string("\x03\x03\x02", 3));
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  EXPECT_EQ(Cells(g).back(), CellOf(2, 1, 1, 2));
}

TEST(SpgraphInstruction, AFileThatIsMissingCutOrNoGraphIsNotPastedAndNamed) {
  ProgramFolder folder;
  const auto made = folder.Run(std::string(kData) + "OPEN PLOT s.zgf\nSCATTER\n# x y\n", "make.zpf");
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string saved = ReadBytes(folder.path() + "/s.zgf");
  // Cut inside the scatter record: the rest of the page would be read as
  // its points.
  folder.Write("cut.zgf", saved.substr(0, saved.size() - 20));
  folder.Write("empty.zgf", "");
  folder.Write("text.zgf", "GRAPH 1\n# y\nthis is a program, not a graph\n");
  // The header's size fields without its magic.
  folder.Write("short.zgf", saved.substr(0, 3));
  const char* const unpasted[][2] = {
      {"none.zgf", "## 1803 File %/none.zgf could not be opened"},
      {"cut.zgf", "## 1260 Graph file %/cut.zgf is not pasted: its records are cut or damaged"},
      {"empty.zgf", "## 1261 Graph file %/empty.zgf is not pasted: it is empty or not a graph file"},
      {"text.zgf", "## 1261 Graph file %/text.zgf is not pasted: it is empty or not a graph file"},
      {"short.zgf", "## 1261 Graph file %/short.zgf is not pasted: it is empty or not a graph file"},
  };
  std::string program = std::string(kData) + "OPEN PLOT g.zgf\nSPGRAPH(VFIELDS=1,HFIELDS=6)\n";
  for (const auto& c : unpasted) program += std::string("SPGRAPH(ZGF=\"") + c[0] + "\")\n";
  const auto run = folder.Run(program + "GRAPH\n# y\nSPGRAPH(DONE)\n");
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  for (const auto& c : unpasted) {
    std::string warning = c[1];
    warning.replace(warning.find('%'), 1, folder.path());
    EXPECT_NE(run.output.find(warning), std::string::npos) << run.output;
  }
  // The page decodes whole and holds only its own graph, in the cell
  // after the five left empty.
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  int scatters = 0, series = 0;
  for (const GraphRecord& r : g.records) scatters += r.opcode == 36, series += r.opcode == 37;
  EXPECT_EQ(scatters, 0);
  EXPECT_EQ(series, 1);
  std::vector<Cell> cells;
  for (int k = 1; k <= 6; ++k) cells.push_back(CellOf(k, 1, 1, 6));
  EXPECT_EQ(Cells(g), cells);
}

TEST(SpgraphInstruction, AFifthNestedPageIsRefusedAndTwoPrintsItsReminder) {
  ProgramFolder folder;
  const auto run = folder.Run("SPGRAPH(TWO)\nSPGRAPH\nSPGRAPH\nSPGRAPH\nSPGRAPH\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("*****USE GRAPH(OVERLAY=... TO MAKE TWO SCALE *****\n"), std::string::npos);
  EXPECT_NE(run.output.find("## 1226 Pages of graphs nest at most 4 deep"), std::string::npos) << run.output;
}

TEST(GrtextInstruction, PositionsAndPlacementCodes) {
  struct Case {
    const char* options;
    int code;
    double x, y;
  };
  // On a scatter graph of y = 2x, x 1..6: both scales run over the data
  // ends (1..6 and 2..14 after rounding), read back from the axes below.
  const Case cases[] = {
      {"Y=100", 11, 0.5, 0.5},                        // outside the scale: ignored
      {"Y=5,X=2", 11, 0.2, 0.25},                     // data coordinates
      {"Y=5,X=2,DIR=0", 31, 0.2, 0.25 + 0.01625},     // above its point
      {"DIR=90", 13, 0.5 + 0.01625, 0.5},             // to its right
      {"POS=RIG", 1014, 0.991875, 0.5},
      {"POS=UPL,BOX", 123, 0.008125, 0.991875},
      {"POS=BOT,ALI=RIG", 10032, 0.991875, 0.008125},
      {"BOX,TRA", 311, 0.5, 0.5},
      {"ENT=3", 11, 0.5, 0.5},                        // not on a scatter graph
  };
  std::string program = std::string(kData) + "OPEN PLOT g.zgf\nGRTEXT \"before\"\nSPGRAPH\nSCATTER\n# x y\n";
  for (const Case& c : cases) program += std::string("GRTEXT(") + c.options + ") \"t\"\n";
  program += "GRAPH\n# y\nGRTEXT(ENT=3,X=4) \"e\"\nSPGRAPH(DONE)\n";
  ProgramFolder folder;
  const auto run = folder.Run(program);
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  const DecodedGraph g = DecodeGraphFile(folder.path() + "/g.zgf");
  std::vector<const GraphRecord*> texts;
  double yLow = 0, yHigh = 0, xLow = 0, xHigh = 0;
  for (const GraphRecord& r : g.records) {
    if (r.opcode == 41) texts.push_back(&r);
    if (r.opcode == 27 && yHigh == 0) yLow = std::stod(r.fields[4].text), yHigh = std::stod(r.fields[5].text);
    if (r.opcode == 28 && xHigh == 0) xLow = std::stod(r.fields[5].text), xHigh = std::stod(r.fields[6].text);
  }
  ASSERT_EQ(texts.size(), std::size(cases) + 1);
  ASSERT_EQ(yLow, 2);
  ASSERT_EQ(yHigh, 14);
  ASSERT_EQ(xLow, 1);
  ASSERT_EQ(xHigh, 6);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const GraphRecord& r = *texts[i];
    EXPECT_EQ(r.fields[0].integer, 14) << c.options;  // the default size
    EXPECT_EQ(r.fields[1].integer, c.code) << c.options;
    EXPECT_NEAR(r.fields[2].value, c.x, 1.0 / 65535) << c.options;
    EXPECT_NEAR(r.fields[3].value, c.y, 1.0 / 65535) << c.options;
  }
  // On the time-series graph of entries 1-6, ENT places and X is ignored.
  const GraphRecord& e = *texts.back();
  EXPECT_NEAR(e.fields[2].value, 0.05 + 0.9 * 2 / 6, 1.0 / 65535);
}

}  // namespace
