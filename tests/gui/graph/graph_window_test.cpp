// Graph windows on the recording window system: titles and the reuse
// preference, what the window paints, Save As in the graph formats with
// the remembered format, Open Graph, the colour toggle of the context
// menu and toolbar, Copy to the clipboard, and the quick graphs' settings
// reaching the data windows' time-series graph.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/io/durable_file.h"
#include "core/messages/message_file.h"
#include "graphics/settings/graph_settings.h"
#include "graphics/settings/quick_graph_settings.h"
#include "graphics/window/graph_content.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/file_types.h"
#include "gui/data/data_views.h"
#include "gui/graph/graph_document.h"
#include "gui/framework/toolbar.h"
#include "platform/clipboard.h"
#include "tests/gui/recording_app_test.h"
#include "tests/support/graph_stream_decoder.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::FileDialogAnswer;

class GraphWindowsTest : public RecordingDocumentsTest {
 protected:
  void SetUp() override {
    RecordingDocumentsTest::SetUp();
    TheGraphSettings() = GraphSettings{};
    QuickGraphs() = QuickGraphSettings{};
    EGraphWindow::RememberedSaveFormat() = 201;
    // Recent graph files open in graph windows, as the programs open them.
    app_->ServeRecentFiles(filetype::kGraphFiles,
                           [this](const std::string& path) { return OpenGraphFileWindow(*app_, path) != nullptr; });
  }
  void TearDown() override {
    FileFaults() = FileFaultPlan();
    TheGraphSettings() = GraphSettings{};
    QuickGraphs() = QuickGraphSettings{};
    RecordingDocumentsTest::TearDown();
  }
  std::vector<EGraphWindow*> GraphWindows() {
    std::vector<EGraphWindow*> windows;
    for (EDocument* d = app_->Documents().FirstDocument(); d; d = d->NextDocument())
      if (auto* g = dynamic_cast<EGraphWindow*>(d)) windows.push_back(g);
    return windows;
  }
  // A finished graph the way GRAPH(WIDTH=w,HEIGHT=h) begins and ends one.
  static void Graph(double width, double height) {
    GraphContent* doc = OpenGraphWindow(0, nullptr, width, height);
    doc->Builder()->WriteTitles("Sales", nullptr, nullptr);
    doc->FinishGraph();
  }
  // A time-series graph of 40 values through the data windows' view.
  static void SeriesGraph() {
    CalendarScheme quarterly;
    quarterly.scheme = kSchemePeriodsPerYear;
    quarterly.periods = 4;
    quarterly.startYear = 1990;
    std::vector<double> values(40);
    for (int t = 0; t < 40; ++t) values[t] = 100 + 10 * ((t * 7) % 11);
    DrawSeriesGraph("GDP", values.data(), 1, 40, quarterly);
  }
  EGraphWindow* Active() { return dynamic_cast<EGraphWindow*>(app_->Documents().GetActiveDocument()); }
  std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const auto& box : system_.Boxes()) texts.push_back(box.text);
    return texts;
  }
  testsupport::TempDir dir_;
};

TEST_F(GraphWindowsTest, ThreeGraphsMakeThreeNumberedWindows) {
  for (int i = 0; i < 3; ++i) Graph(0, 0);
  system_.Dispatch(false);
  std::vector<std::string> titles;
  for (EGraphWindow* w : GraphWindows()) titles.push_back(w->GetName());
  EXPECT_EQ(titles, (std::vector<std::string>{"Graph.01", "Graph.02", "Graph.03"}));
}

TEST_F(GraphWindowsTest, WithTheReusePreferenceOneWindowShowsTheLastGraph) {
  int reuse = 1;
  requests_->ReuseGraphWindowsWhile(&reuse);
  for (int i = 0; i < 3; ++i) Graph(0, 0);
  system_.Dispatch(false);
  ASSERT_EQ(GraphWindows().size(), 1u);
  // Titled by the last graph (the counter is the process's: Graph.03 in
  // a process of its own).
  ASSERT_NE(GraphWindows()[0]->Content(), nullptr);
  const std::string last = GraphWindows()[0]->Content()->Title();
  EXPECT_EQ(GraphWindows()[0]->GetName(), last);
  EXPECT_EQ(last.rfind("Graph.", 0), 0u);
  Graph(0, 0);
  EXPECT_EQ(std::stoi(GraphWindows()[0]->GetName().substr(6)), std::stoi(last.substr(6)) + 1);
  // Turned off, the next graph has a window of its own again.
  reuse = 0;
  Graph(0, 0);
  EXPECT_EQ(GraphWindows().size(), 2u);
}

// The window last given a graph is known by its frame: once the person
// closed it, a new graph gets a window of its own, and a graph window
// opened meanwhile (most likely where the closed one lay in memory) is
// left as it is.
TEST_F(GraphWindowsTest, AClosedWindowIsNotReusedNorTakenForOneOpenedAfterIt) {
  int reuse = 1;
  requests_->ReuseGraphWindowsWhile(&reuse);
  Graph(0, 0);
  system_.Dispatch(false);
  ASSERT_EQ(GraphWindows().size(), 1u);
  GraphWindows()[0]->Close();
  system_.Dispatch(false);
  ASSERT_TRUE(GraphWindows().empty());
  auto* opened = new EGraphWindow(*app_);
  opened->SetTitleFromPathAndMarkMenus("kept.zgf");
  Graph(0, 0);
  system_.Dispatch(false);
  EXPECT_EQ(GraphWindows().size(), 2u);
  EXPECT_EQ(opened->GetName(), "kept.zgf");
  EXPECT_EQ(opened->Graph(), nullptr);
  // The new window is the one reused by the next graph.
  Graph(0, 0);
  EXPECT_EQ(GraphWindows().size(), 2u);
  EXPECT_EQ(opened->Graph(), nullptr);
}

TEST_F(GraphWindowsTest, TheWindowPaintsItsGraphOverTheClientArea) {
  SeriesGraph();
  EGraphWindow* w = Active();
  ASSERT_NE(w, nullptr);
  system_.Resize(w->GetFrameWindow(), 400, 300);
  system_.Dispatch(false);
  w->InvalidateAll();
  const std::vector<RecordedDrawing> drawn = system_.PaintPending(w->GetFrameWindow());
  ASSERT_FALSE(drawn.empty());
  // White first, over the whole client area.
  const platform::Rect client = system_.ClientRect(w->GetFrameWindow());
  EXPECT_EQ(drawn[0].kind, RecordedDrawing::kFillRectangle);
  EXPECT_EQ(drawn[0].brush.colour, 0xFFFFFFFFu);
  EXPECT_EQ(drawn[0].points.back().x, client.width);
  EXPECT_EQ(drawn[0].points.back().y, client.height);
  // The series' line: 40 points, all inside the area; the title drawn.
  bool title = false;
  std::size_t longest = 0;
  for (const RecordedDrawing& d : drawn) {
    if (d.kind == RecordedDrawing::kText && d.text == "Graph: GDP") title = true;
    if (d.kind != RecordedDrawing::kStroke) continue;
    longest = std::max(longest, d.points.size());
    for (const PainterPoint& p : d.points) {
      EXPECT_GE(p.x, 0);
      EXPECT_LE(p.x, client.width);
      EXPECT_GE(p.y, 0);
      EXPECT_LE(p.y, client.height);
    }
  }
  EXPECT_TRUE(title);
  EXPECT_GE(longest, 40u);
}

TEST_F(GraphWindowsTest, SaveAsOffersTheGraphFormatsAndRemembersTheChoice) {
  Graph(6, 4);
  EGraphWindow* w = Active();
  ASSERT_NE(w, nullptr);
  const std::string zgf = dir_.path() + "/sales.zgf", png = dir_.path() + "/sales.png";
  system_.Dialogs().Script(FileDialogAnswer{false, {zgf}, 0});
  ASSERT_EQ(w->SaveAs(), 1);
  const auto& request = system_.Dialogs().FileRequests().back();
  EXPECT_EQ(request.title, "Save Graph As");
  EXPECT_EQ(request.kind, platform::FileDialogRequest::kSave);
  std::vector<std::string> types;
  for (const auto& filter : request.filters) types.push_back(filter.description);
  EXPECT_EQ(types, (std::vector<std::string>{"ZOLT Graphics(*.ZGF)", "PostScript(Portrait)(*.EPS)",
                                             "PostScript(Landscape)(*.EPS)", "Adobe PDF(Portrait)(*.PDF)",
                                             "Adobe PDF(Landscape)(*.PDF)", "Windows Metafile(*.WMF)",
                                             "PNG Portable Bitmap(*.PNG)"}));
  EXPECT_EQ(request.filterIndex, 0);
  const auto graph = testsupport::DecodeGraphFile(zgf);
  EXPECT_EQ(graph.width, 600000);
  EXPECT_EQ(graph.height, 400000);

  // PNG chosen: the file is a PNG, and the next Save starts on PNG.
  system_.Dialogs().Script(FileDialogAnswer{false, {png}, 6});
  ASSERT_EQ(w->Export(), 1);
  EXPECT_EQ(testsupport::ReadFile(png).substr(0, 4), "\x89PNG");
  EXPECT_EQ(EGraphWindow::RememberedSaveFormat(), 211);
  system_.Dialogs().Script(FileDialogAnswer{});  // cancelled
  EXPECT_EQ(w->Save(), 0);
  EXPECT_EQ(system_.Dialogs().FileRequests().back().filterIndex, 6);
  EXPECT_TRUE(Alerts().empty());
}

// A Save As whose new file cannot be made durable (the disk refuses its
// sync) leaves the old file whole, no new file beside it, and says why.
TEST_F(GraphWindowsTest, AFailedSaveAsLeavesTheOldFileWhole) {
  Graph(6, 4);
  EGraphWindow* w = Active();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  // ZGF and PNG by their place in the dialog's list.
  for (const auto& [format, name] : {std::pair{0, "kept.zgf"}, std::pair{6, "kept.png"}}) {
    const std::string path = dir_.path() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("old contents\n", f);
    std::fclose(f);
    FileFaults() = FileFaultPlan{FileFaultPlan::Action::kFail, 1, 0};
    system_.Dialogs().Script(FileDialogAnswer{false, {path}, format});
    system_.ScriptAnswer(platform::BoxAnswer::kOk);
    EXPECT_EQ(w->SaveAs(), 0) << format;
    FileFaults() = FileFaultPlan();
    EXPECT_EQ(testsupport::ReadFile(path), "old contents\n") << format;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1) << format;
    ASSERT_FALSE(Alerts().empty());
    EXPECT_EQ(Alerts().back().rfind("1803 File " + path + " could not be opened", 0), 0u) << Alerts().back();
    system_.Dialogs().Script(FileDialogAnswer{false, {path}, format});
    EXPECT_EQ(w->SaveAs(), 1) << format;
    EXPECT_NE(testsupport::ReadFile(path), "old contents\n") << format;
    std::filesystem::remove(path);
  }
}

TEST_F(GraphWindowsTest, OpenGraphShowsAZgfFileAndRefusesOtherFiles) {
  Graph(6, 4);
  const std::string zgf = dir_.path() + "/kept.zgf", text = dir_.path() + "/notes.zgf";
  system_.Dialogs().Script(FileDialogAnswer{false, {zgf}, 0});
  ASSERT_EQ(Active()->SaveAs(), 1);
  std::FILE* f = std::fopen(text.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("GRAPH 1\n# x\n", f);
  std::fclose(f);
  const std::size_t before = GraphWindows().size();

  system_.Dialogs().Script(FileDialogAnswer{false, {text}, 0});
  system_.ScriptAnswer(platform::BoxAnswer::kOk);
  EXPECT_EQ(OpenGraphWithDialog(*app_), nullptr);
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"File is not ZGF format"}));
  EXPECT_EQ(GraphWindows().size(), before);

  system_.Dialogs().Script(FileDialogAnswer{false, {zgf}, 0});
  EGraphWindow* opened = OpenGraphWithDialog(*app_);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(system_.Dialogs().FileRequests().back().title, "Open Graph");
  EXPECT_EQ(system_.Dialogs().FileRequests().back().filters.size(), 1u);
  EXPECT_EQ(opened->GetName(), "kept.zgf");
  ASSERT_NE(opened->Content(), nullptr);
  EXPECT_TRUE(opened->Content()->Loaded());
  // The file keeps the sizes scaled by 1000.
  EXPECT_EQ(opened->Content()->Picture()->Width(), 600000);
  // A recent graph file opens in a graph window too.
  app_->OpenRecent(zgf, 201);
  EXPECT_EQ(GraphWindows().size(), before + 2);
  EXPECT_EQ(Active()->GetName(), "kept.zgf");
}

TEST_F(GraphWindowsTest, TheColourToggleOffersTheOtherRepresentation) {
  TheGraphSettings()[GraphSettings::kColor] = 0;
  Graph(0, 0);
  EGraphWindow* w = Active();
  ASSERT_NE(w, nullptr);
  auto lastItem = [&] { return system_.LastPopup().back().caption; };
  auto colourButton = [&] { return w->ButtonSet()->buttons[5]; };
  EXPECT_EQ(colourButton().commandId, EGraphWindow::kColourButton);
  EXPECT_NE(colourButton().state & ToolbarButton::kAlternate, 0u);  // shows "Use Color"
  system_.ScriptPopup(command::kChangeLayout);
  w->ShowContextMenu(10, 10);
  EXPECT_EQ(lastItem(), "Show As Color");
  system_.Dispatch(false);
  EXPECT_EQ(w->Content()->Picture()->Colour(), 1);
  EXPECT_EQ(colourButton().state & ToolbarButton::kAlternate, 0u);
  system_.ScriptPopup(0);
  w->ShowContextMenu(10, 10);
  EXPECT_EQ(lastItem(), "Show As B+W");
  std::vector<std::string> items;
  for (const auto& e : system_.LastPopup()) items.push_back(e.caption);
  EXPECT_EQ(items, (std::vector<std::string>{"Copy", "Print", "Export", "Show As B+W"}));
  // Button 5 turns it back.
  w->DoToolbarCommand(EGraphWindow::kColourButton);
  EXPECT_EQ(w->Content()->Picture()->Colour(), 0);
}

TEST_F(GraphWindowsTest, CopyPutsAnImageAndTheMetafileOnTheClipboard) {
  Graph(0, 0);
  EGraphWindow* w = Active();
  ASSERT_NE(w, nullptr);
  system_.Resize(w->GetFrameWindow(), 300, 200);
  system_.Dispatch(false);
  platform::RecordingClipboard& board = system_.SystemClipboard();
  board.Put({{platform::kTextFormat, "before"}});
  board.SetBusy(true);
  system_.ScriptAnswer(platform::BoxAnswer::kOk);
  w->Copy();
  EXPECT_EQ(Alerts(), (std::vector<std::string>{"ClipBoard is opened by another application!"}));
  board.SetBusy(false);
  std::string bytes;
  EXPECT_TRUE(board.Get(platform::kTextFormat, bytes));

  app_->DoCommand(command::kCopy);
  EXPECT_FALSE(board.Has(platform::kTextFormat));
  ASSERT_TRUE(board.Get(platform::kMetafileFormat, bytes));
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes[0], 1);      // the EMF header record
  EXPECT_EQ(bytes.substr(40, 4), " EMF");
  ASSERT_TRUE(board.Get(platform::kPngImageFormat, bytes));
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The image is the graph area: 300 by 200 pixels (IHDR's width and height).
  auto be32 = [&](std::size_t at) {
    return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
           (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
  };
  const platform::Rect client = system_.ClientRect(w->GetFrameWindow());
  EXPECT_EQ(be32(16), client.width);
  EXPECT_EQ(be32(20), client.height);
}

TEST_F(GraphWindowsTest, TheQuickSettingsReachTheTimeSeriesGraph) {
  QuickGraphs().timeSeriesType = 2;  // Bar
  QuickGraphs().header = "Output";
  SeriesGraph();
  EGraphWindow* w = Active();
  ASSERT_NE(w, nullptr);
  const auto* picture = dynamic_cast<PictureMem*>(w->Content()->Picture());
  ASSERT_NE(picture, nullptr);
  const auto graph = testsupport::DecodeGraphStream({picture->Bytes().begin(), picture->Bytes().end()});
  std::string records;
  const testsupport::GraphRecord* series = nullptr;
  for (const auto& record : graph.records) {
    records += record.Text() + "\n";
    if (record.opcode == 37 || record.opcode == 38) series = &record;
  }
  EXPECT_NE(records.find("Output"), std::string::npos) << records;
  EXPECT_EQ(records.find("Graph: GDP"), std::string::npos) << records;
  ASSERT_NE(series, nullptr) << records;
  EXPECT_EQ(series->fields.at(3).integer, 3);  // style: bar
}

}  // namespace
