// Windows that instructions ask for: with the workbench's windowed requests
// installed (on the recording window system) a titled report and a graph
// open document windows; with the batch requests the same program prints
// the report as every batch run does and opens nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/batch_run.h"
#include "app/startup.h"
#include "app/standard_units.h"
#include "core/app/window_requests.h"
#include "core/io/unit_table.h"
#include "core/messages/interpreter_link.h"
#include "core/messages/message_file.h"
#include "graphics/window/graph_window.h"
#include "gui/graph/graph_document.h"
#include "gui/report/report_document.h"
#include "gui/windowed_application.h"
#include "gui/windowed_requests.h"
#include "language/interpreter/source_stack.h"
#include "language/values/type_table.h"
#include "platform/recording_window_system.h"
#include "tests/support/oracle.h"
#include "tests/support/temp_dir.h"

namespace {

class Workbench : public EWindowedApplication {
 public:
  Workbench() : EWindowedApplication("Requests") {}
};

const char* const kProgram =
    "ALLOCATE 4\n"
    "SET y = t\n"
    "PRINT(WINDOW=\"Trend Table\") 1 4 y\n"
    "GRAPH 1\n"
    "# y\n";

class WindowRequestsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
    BuildUnitTable();
    InstallInterpreter();
  }
  void TearDown() override {
    InstallWindowRequests(nullptr);
    EmptySourceStack();
    DeleteRetiredSources();
    for (UNIT* unit = UnitTable::First(); unit; unit = UnitTable::First()) DeleteUnit(unit);
    SetOutputSink(nullptr);
    SetMessageInterpreterLink(nullptr);
    SetCurrentTypeTable(nullptr);
    CloseMessageFile();
  }
  // The program's batch output.
  std::string Run() {
    const std::string program = dir_.Write("trend.zpf", kProgram);
    EXPECT_EQ(RunBatchFile(program), BatchResult::kCompleted);
    return testsupport::ReadFile(dir_.path() + "/trend.out");
  }
  testsupport::TempDir dir_;
};

// Rows of the printed report: the entry labels followed by y's values.
bool PrintsTheTable(const std::string& out) { return out.find("Entry") != std::string::npos; }

TEST_F(WindowRequestsTest, ATitledReportAndAGraphOpenDocumentWindowsThroughTheWindowedRequests) {
  platform::RecordingWindowSystem system;
  Workbench workbench;
  ASSERT_TRUE(workbench.SetUpMainWindow(&system, {}));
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
  // The window keeps its own copy of the report.
  EXPECT_EQ(reports[0]->Report().Title(), std::string("Series Print"));
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graphs[0]->GetName().rfind("Graph.", 0), 0u) << graphs[0]->GetName();
  const auto* graph = dynamic_cast<const EGraphDoc*>(graphs[0]->Graph());
  ASSERT_NE(graph, nullptr);
  EXPECT_TRUE(graph->Loaded());
  EXPECT_EQ(graph->Title(), graphs[0]->GetName());
  // The report went to its window, not to the output.
  EXPECT_FALSE(PrintsTheTable(out)) << out;

  workbench.Documents().CloseDocuments(nullptr, 0);
  system.Dispatch(false);
  workbench.ReleaseWindowSystem();
}

TEST_F(WindowRequestsTest, TheSameProgramInBatchPrintsTheReportAndOpensNoWindow) {
  const std::string out = Run();
  EXPECT_TRUE(PrintsTheTable(out)) << out;
  EXPECT_EQ(CurrentGraphWindow(), nullptr);
}

}  // namespace
