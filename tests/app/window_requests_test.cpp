// Windows that instructions ask for: with the workbench's windowed requests
// installed (on the recording window system) a titled report and a graph
// open document windows; with the batch requests the same program prints
// the report as every batch run does and opens nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch/batch_run.h"
#include "core/app/window_requests.h"
#include "graphics/window/graph_content.h"
#include "gui/graph/graph_document.h"
#include "gui/report/report_document.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/document_window_proc.h"
#include "app/windowed_requests.h"
#include "platform/gui_calls.h"
#include "platform/recording_window_system.h"
#include "tests/app/batch_session_fixture.h"
#include "tests/support/frame_host.h"
#include "tests/support/oracle.h"

namespace {

const char* const kProgram =
    "ALLOCATE 4\n"
    "SET y = t\n"
    "PRINT(WINDOW=\"Trend Table\") 1 4 y\n"
    "GRAPH 1\n"
    "# y\n";

class WindowRequestsTest : public BatchSessionFixture {
 protected:
  void TearDown() override {
    InstallWindowRequests(nullptr);
    BatchSessionFixture::TearDown();
  }
  // The program's batch output.
  std::string Run() {
    const std::string program = dir_.Write("trend.zpf", kProgram);
    EXPECT_EQ(RunBatchFile(program), BatchResult::kCompleted);
    return testsupport::ReadFile(dir_.path() + "/trend.out");
  }
};

// Rows of the printed report: the entry labels followed by y's values.
bool PrintsTheTable(const std::string& out) { return out.find("Entry") != std::string::npos; }

TEST_F(WindowRequestsTest, ATitledReportAndAGraphOpenDocumentWindowsThroughTheWindowedRequests) {
  // The workbench as its windows see it: a frame on the recording window
  // system. The process keeps its windowless test application object.
  platform::RecordingWindowSystem system;
  testsupport::FrameHost workbench(system, "Requests");
  WindowedRequests requests(workbench);
  InstallWindowRequests(&requests);

  const std::string out = Run();
  system.Dispatch(false);

  std::vector<EReport*> reports;
  std::vector<EGraphWindow*> graphs;
  for (EDocument* d = workbench.Documents().FirstDocument(); d; d = d->NextDocument()) {
    if (auto* r = dynamic_cast<EReport*>(d)) reports.push_back(r);
    if (auto* g = dynamic_cast<EGraphWindow*>(d)) graphs.push_back(g);
  }
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0]->GetName(), "Trend Table");
  EXPECT_EQ(system.Get(reports[0]->GetFrameWindow()).title, "Trend Table");
  // The window keeps its own copy of the report, and draws its grid.
  EXPECT_EQ(reports[0]->Report().Title(), std::string("Series Print"));
  system.Resize(reports[0]->GetFrameWindow(), 500, 300);
  reports[0]->InvalidateAll();
  std::vector<std::string> drawn;
  for (const RecordedDrawing& r : system.PaintPending(reports[0]->GetFrameWindow()))
    if (r.kind == RecordedDrawing::kText) drawn.push_back(r.text);
  EXPECT_EQ(drawn, (std::vector<std::string>{"Entry", "Y", "1", " 1", "2", " 2", "3", " 3", "4", " 4"}));
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graphs[0]->GetName().rfind("Graph.", 0), 0u) << graphs[0]->GetName();
  const auto* graph = dynamic_cast<const GraphContent*>(graphs[0]->Graph());
  ASSERT_NE(graph, nullptr);
  EXPECT_TRUE(graph->Loaded());
  EXPECT_EQ(graph->Title(), graphs[0]->GetName());
  // The report went to its window, not to the output.
  EXPECT_FALSE(PrintsTheTable(out)) << out;
}

TEST_F(WindowRequestsTest, TheSameProgramInBatchPrintsTheReportAndOpensNoWindow) {
  const std::string out = Run();
  EXPECT_TRUE(PrintsTheTable(out)) << out;
  EXPECT_EQ(CurrentGraphWindow(), nullptr);
}

}  // namespace
