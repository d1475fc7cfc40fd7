// The data manager on the Qt back end offscreen, started as zoltdatav9
// starts: the file named on its command line shows its list, and the
// menu commands and accelerators reach the data manager's commands.
#include <string>

#include "datamanager/data_manager_commands.h"
#include "datamanager/zolt_file_document.h"
#include "platform/gui_calls.h"
#include "tests/datamanager/data_manager_session.h"
#include "tests/support/alert_capture.h"
#include "tests/support/offscreen_qt.h"
#include "tests/support/program_run.h"

namespace {

class DataManagerOffscreenTest : public OffscreenQtTest {};

int CountWindows(ZOLTDataAppl& app) {
  int n = 0;
  for (EDocument* d = app.Documents().FirstDocument(); d; d = d->NextDocument()) ++n;
  return n;
}

TEST_F(DataManagerOffscreenTest, TheFilesListPaintsAndTheKeysReachTheCommands) {
  testsupport::ProgramFolder folder;
  ASSERT_EQ(folder.Run("ALLOCATE 5\nSET x = T\nSET y = 2*T\nOPEN COPY f.zol\nCOPY(FORMAT=ZOL) / x y\nCLOSE COPY\n",
                       "make.zpf")
                .status,
            0);
  DataManagerSession manager;
  ASSERT_TRUE(manager.Start(system_));
  ZOLTDataAppl& app = manager.App();
  testsupport::AlertCapture alerts;
  app.OpenStartupFiles({folder.path() + "/f.zol"});
  ZOLTFileDocument* file = app.CurrentDataWindow();
  ASSERT_NE(file, nullptr);
  auto post = [](std::function<void()> f) { platform::GuiCalls::Instance().Post(std::move(f)); };
  bool painted = false;
  post([&] {
    post([&] { app.RunFrameCommand(datacommand::kScatter); });
    post([&] { system_->SendKey("Ctrl+N"); });
    post([&] {
      post([&] {
        painted = file->IsReady();
        app.RequestQuit();
      });
    });
  });
  app.Run();
  EXPECT_TRUE(painted);
  EXPECT_EQ(file->Items().Count(), 2);
  EXPECT_EQ(alerts.Texts(),
            (std::vector<std::string>{"Select X Series First"}));
  EXPECT_EQ(CountWindows(app), 2);
}

}  // namespace
