// The data manager's graph commands on the Qt back end offscreen, from
// its menu commands: Set X for Scatter, Scatter and Transformations open
// graph windows that hold their finished graphs.
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "datamanager/data_manager_commands.h"
#include "datamanager/data_manager_startup.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "graphics/window/graph_content.h"
#include "gui/graph/graph_document.h"
#include "platform/gui_calls.h"
#include "tests/support/alert_capture.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/program_run.h"

namespace {

class GraphCommandsOffscreenTest : public OffscreenQtTest {};

TEST_F(GraphCommandsOffscreenTest, ScatterAndTransformationsOpenFinishedGraphWindows) {
  testsupport::ProgramFolder folder;
  // The run must end with status 0, because everything after it reads the f.zol this program
  // writes: x = 1..30 and y = LOG(T).
  ASSERT_EQ(folder.Run("ALLOCATE 30\nSET x = T\nSET y = LOG(T)\nOPEN COPY f.zol\nCOPY(FORMAT=ZOL) / x y\nCLOSE COPY\n",
                       "make.zpf")
                .status,
            0);
  RunState().stopFlag.store(false);
  PrepareDataManager();
  ASSERT_TRUE(OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg"));
  ZOLTDataAppl app;
  ASSERT_TRUE(SetUpDataManagerWindow(app, system_));
  DataManagerRequests requests(app);
  InstallWindowRequests(&requests);
  testsupport::AlertCapture alerts;
  app.OpenStartupFiles({folder.path() + "/f.zol"});
  ZOLTFileDocument* file = app.CurrentDataWindow();
  ASSERT_NE(file, nullptr);
  auto post = [](std::function<void()> f) { platform::GuiCalls::Instance().Post(std::move(f)); };
  std::vector<std::string> titles;
  // Nothing posted here runs until app.Run() turns the loop. The selection comes first because the
  // three commands act on it.
  post([&] {
    file->Items().SelectAll(1);
    post([&] { app.RunFrameCommand(datacommand::kSetScatterX); });
    post([&] { app.RunFrameCommand(datacommand::kScatter); });
    post([&] { app.RunFrameCommand(datacommand::kTransformations); });
    // Posting twice puts the check behind calls the three commands queued while they ran, so the
    // graphs can finish before they are looked at.
    post([&] {
      post([&] {
        for (EDocument* d = app.Documents().FirstDocument(); d; d = d->NextDocument())
          if (auto* g = dynamic_cast<EGraphWindow*>(d); g && g->Content() && g->Content()->Loaded())
            titles.push_back(g->GetName());
        // Ends app.Run(); without it the test would hang in the loop.
        app.RequestQuit();
      });
    });
  });
  app.Run();
  // A window whose content is not loaded adds no title, so an unfinished graph fails here as a
  // missing entry.
  EXPECT_EQ(titles, (std::vector<std::string>{"X x Y", "Data Transformations"}));
  EXPECT_TRUE(alerts.Texts().empty());
  // Documents close while the window system still exists. The request handler is then uninstalled
  // because it is a local of this test, and the remaining lines put global state back for later
  // tests.
  app.Documents().CloseDocuments(nullptr, 0);
  app.ReleaseWindowSystem();
  InstallWindowRequests(nullptr);
  SetMessageHook(DefaultMessageHook);
  SetMessageMode(kMessageNormal);
  RunState().stopFlag.store(false);
}

}  // namespace
