// A graph's content without a screen: numbered titles, the finished stream
// handed to the PLOT writer, numbered files, printing and release.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/io/unit_settings.h"
#include "graphics/settings/graph_save_settings.h"
#include "graphics/window/graph_content.h"
#include "tests/core/messages/message_fixture.h"
#include "tests/support/graph_stream_decoder.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"
#include "tests/support/scripted_requests.h"

namespace {

// Runs graphs from OpenGraphWindow through FinishGraph with KeepPlotted in place of the PLOT
// output, then checks the bytes, files, messages and error numbers that come out. Finishing is the
// step that hands the stream over, saves or prints according to GraphSaveSettings and lets go of
// the current window. The settings, the plot writer and the current window belong to the process,
// so GraphContentTest sets them up before a test and resets them after it. The last fixture only
// looks up codes for format names.
std::vector<std::uint8_t> plotted;
void KeepPlotted(const std::uint8_t* bytes, std::size_t count) { plotted.insert(plotted.end(), bytes, bytes + count); }

std::string lastAlert;
int KeepAlert(const char* text) {
  lastAlert = text;
  return 1;
}

class GraphContentTest : public MessageTest {
 protected:
  void SetUp() override {
    MessageTest::SetUp();
    GraphSaveSettings() = GraphSaving{};
    // Relative save patterns such as g*.zgf resolve against this folder, which keeps the numbered
    // files out of the working directory.
    CurrentUnitSettings().defaultFolder = dir.path();
    plotted.clear();
    SetGraphPlotWriter(KeepPlotted);
  }
  void TearDown() override {
    // A test may end with a window still being built; left in place, the next OpenGraphWindow
    // would take it again instead of making a new one.
    ReleaseCurrentGraphWindow();
    SetGraphPlotWriter(nullptr);
    GraphSaveSettings() = GraphSaving{};
    CurrentUnitSettings() = UnitSettings{};
    MessageTest::TearDown();
  }
  // One finished graph of the given size.
  static void Graph(const char* title, double width, double height) {
    GraphContent* w = OpenGraphWindow(0, title, width, height);
    w->Builder()->WriteTitles("T", nullptr, nullptr);
    w->FinishGraph();
  }
  testsupport::TempDir dir;
};

TEST_F(GraphContentTest, AFinishedGraphGoesToThePlotWriterAndTheWindowIsReleased) {
  GraphContent* w = OpenGraphWindow(1, nullptr, 6, 4);
  ASSERT_EQ(CurrentGraphWindow(), w);
  EXPECT_TRUE(w->Sized());
  w->FinishGraph();
  EXPECT_EQ(CurrentGraphWindow(), nullptr);
  const auto graph = testsupport::DecodeGraphStream({plotted.begin(), plotted.end()});
  // Sizes are written in hundredths: 6 by 4 becomes 600 by 400.
  EXPECT_EQ(graph.width, 600);
  EXPECT_EQ(graph.height, 400);
  ASSERT_EQ(graph.records.size(), 3u);
  EXPECT_EQ(graph.records[0].Text(), "5 ROTATION 1");
  EXPECT_EQ(graph.records[1].opcode, 25);
  EXPECT_EQ(graph.records[2].opcode, 1);
}

TEST_F(GraphContentTest, UntitledWindowsAreNumberedFromTheBaseName) {
  GraphContent* a = OpenGraphWindow(0, nullptr, 0, 0);
  // The title is copied out before FinishGraph releases the window it belongs to.
  const std::string first = a->Title();
  a->FinishGraph();
  GraphContent* b = OpenGraphWindow(0, nullptr, 0, 0);
  EXPECT_EQ(first.substr(0, 6), "Graph.");
  // Compares with the number before instead of a fixed one, since untitled windows opened earlier
  // in the process may have moved the counter.
  EXPECT_EQ(std::stoi(b->Title().substr(6)), std::stoi(first.substr(6)) + 1);
  EXPECT_EQ(b->Title().size(), 8u);
  GraphContent* c = OpenGraphWindow(0, "Named", 0, 0);
  EXPECT_EQ(c, b);  // the window being built is taken again
  EXPECT_EQ(c->Title(), "Named");
}

TEST_F(GraphContentTest, NumberedFilesTakeTheNextNumberAndScaledSizes) {
  GraphSaveSettings().savePattern = "g*.zgf";
  GraphSaveSettings().fileFormat = 201;
  Graph(nullptr, 6, 4);
  Graph(nullptr, 0, 0);
  const auto g1 = testsupport::DecodeGraphFile(dir.path() + "/g1.zgf");
  const auto g2 = testsupport::DecodeGraphFile(dir.path() + "/g2.zgf");
  // With format 201 the file holds sizes a thousand times those in the plotted stream: 6 gives
  // 600000 here and 600 there. A size of 0 stays 0.
  EXPECT_EQ(g1.width, 600000);
  EXPECT_EQ(g1.height, 400000);
  EXPECT_EQ(g2.width, 0);
  EXPECT_EQ(g2.height, 0);
  ASSERT_EQ(g1.records.size(), g2.records.size());
  struct stat st{};
  ASSERT_EQ(stat((dir.path() + "/g1.zgf").c_str(), &st), 0);
  // 0044 is read permission for group and others: mode 0644 leaves 0044, a private 0600 leaves 0.
  EXPECT_NE(st.st_mode & 0044, 0u);  // readable as a file made anew, not private
}

// The error comes once the graph is finished and its window has it.
TEST_F(GraphContentTest, AFileThatCannotBeWrittenIsAnErrorAfterTheGraphFinishes) {
  GraphSaveSettings().savePattern = "missing/folder/g*.zgf";
  GraphSaveSettings().fileFormat = 201;
  EXPECT_EQ(RaisedNumber([] { Graph("G", 0, 0); }), 1803);
  EXPECT_EQ(CurrentGraphWindow(), nullptr);
  // The bytes had already gone to the plot writer when the save failed, and the window was
  // released in spite of the error.
  EXPECT_FALSE(plotted.empty());
}

TEST_F(GraphContentTest, AFailedSaveGivesItsOwnReasonNotAnEarlierOne) {
  // A window without a picture: the export fails and sets no errno.
  GraphSaveSettings().savePattern = "g*.zgf";
  GraphSaveSettings().fileFormat = 201;
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  GraphContent window;
  // A stale errno is planted: a save that reported it unasked would blame a full disk. The reason
  // expected instead is the text of EIO.
  errno = ENOSPC;
  std::string path, reason;
  EXPECT_FALSE(SaveGraphToNumberedFile(window, path, reason));
  EXPECT_EQ(path.substr(path.size() - 7), "/g1.zgf") << path;
  EXPECT_EQ(reason.find(std::strerror(ENOSPC)), std::string::npos) << reason;
  EXPECT_NE(reason.find(std::strerror(EIO)), std::string::npos) << reason;
  struct stat st{};
  EXPECT_NE(stat((dir.path() + "/g1.zgf").c_str(), &st), 0);
}

TEST_F(GraphContentTest, FormatsWithoutAWriterAreRefusedAndPrintingWarns) {
  // No print function is installed, so printing ends in message 1228 without raising. Print is
  // then switched off to leave format 208 as the only cause of 1227.
  GraphSaveSettings().print = 1;
  Graph("Printed", 0, 0);
  EXPECT_EQ(LastMessageNumber(), 1228);
  GraphSaveSettings().print = 0;
  GraphSaveSettings().fileFormat = 208;
  EXPECT_EQ(RaisedNumber([] { Graph("G", 0, 0); }), 1227);
  struct stat st{};
  EXPECT_NE(stat((dir.path() + "/1.ZGF").c_str(), &st), 0);
}

std::vector<std::string> printedTitles;
// Reports failure by returning false with the cause in reason, which ends up in the text of
// message 1228.
bool PrintRefused(GraphContent& graph, std::string& reason) {
  printedTitles.push_back(graph.Title());
  reason = "the printer is out of paper";
  return false;
}

TEST_F(GraphContentTest, AutomaticPrintingGoesToTheInstalledPrinterWhichTellsWhyItFailed) {
  printedTitles.clear();
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  SetGraphPrintFunction(PrintRefused);
  GraphSaveSettings().print = 1;
  Graph("Printed", 0, 0);
  // TearDown does not remove the print function, so the test has to.
  SetGraphPrintFunction(nullptr);
  EXPECT_EQ(printedTitles, std::vector<std::string>{"Printed"});
  EXPECT_EQ(LastMessageNumber(), 1228);
  EXPECT_NE(sink.All().find("Graph Printed is not printed: the printer is out of paper"), std::string::npos)
      << sink.All();
}

TEST_F(GraphContentTest, LoadingAFileChecksItsFirstBytes) {
  testsupport::ScriptedRequests requests;
  requests.alert = KeepAlert;
  Graph("G", 6, 4);
  // The plotted bytes serve as a file unchanged, so the loader has to accept just what the plot
  // writer receives.
  const std::string good = dir.Write("good.zgf", std::string(plotted.begin(), plotted.end()));
  const std::string bad = dir.Write("bad.zgf", "%!PS-Adobe-3.0\n");
  GraphContent window;
  EXPECT_EQ(window.LoadPictureFile(std::fopen(good.c_str(), "rb"), good), 1);
  EXPECT_TRUE(window.Loaded());
  EXPECT_EQ(window.Title(), "good.zgf");
  GraphContent other;
  lastAlert.clear();
  EXPECT_EQ(other.LoadPictureFile(std::fopen(bad.c_str(), "rb"), bad), 0);
  EXPECT_FALSE(other.Loaded());
  EXPECT_EQ(lastAlert, "File is not ZGF format");
}

TEST_F(GraphContentTest, TextModeCodes) {
  for (int code : {2, 3, 4, 121, 122, 123, 124, 129, 130, 202, 203, 204, 205, 304, 306}) EXPECT_EQ(IsBinaryFileCode(code), 0) << code;
  for (int code : {1, 101, 201, 206, 207, 209, 211, 305}) EXPECT_EQ(IsBinaryFileCode(code), 1) << code;
}

TEST_F(GraphContentTest, AnUnfinishedWindowIsDiscarded) {
  OpenGraphWindow(0, "Half", 0, 0);
  // Discarding, unlike finishing, sends nothing to the plot writer.
  GraphContent::DiscardUnfinished();
  EXPECT_EQ(CurrentGraphWindow(), nullptr);
  EXPECT_TRUE(plotted.empty());
}

}  // namespace

namespace {

class GraphSaveFormats : public MessageTest {};

TEST_F(GraphSaveFormats, ByTheirFirstThreeLettersInAnyCase) {
  // LPDF and LPD share 210 because only the letters LPD are compared, while PDF is a different
  // name with 209.
  const struct {
    const char* name;
    int code;
  } cases[] = {{"NONE", 0}, {"zgf", 201}, {"LANDSCAPE", 202}, {"Portrait", 203}, {"PDF", 209}, {"LPDF", 210},
               {"LPD", 210}, {"WMF", 206}, {"png", 211}, {"HPGL", 205}, {"PIC", 207}};
  for (const auto& c : cases) EXPECT_EQ(GraphSaveFormatCode(c.name), c.code) << c.name;
  // Two letters are too few, and an empty name is an error too, not another way to say NONE.
  for (const char* bad : {"ps", "EPS", "", "BMP"}) EXPECT_EQ(RaisedNumber([&] { GraphSaveFormatCode(bad); }), 404) << bad;
}

}  // namespace
