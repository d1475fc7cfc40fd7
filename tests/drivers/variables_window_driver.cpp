// Test driver of the global-variables window, never installed: the frame
// "Variables Driver" runs a few program lines (REAL ZZ1 = 2.5, INTEGER
// ZZ2 = 7, RECTANGULAR ZZ3(3,4)) and shows one maximised variables
// window. It says on standard output what happened ("painted", "row R
// name NAME selected N" after each key, "ZZ names NAMES" after Delete).
// Exit (Alt+F X) ends it with 0.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "app/batch/batch_run.h"
#include "app/batch/standard_units.h"
#include "app/batch/startup.h"
#include "core/app/window_requests.h"
#include "core/messages/message_file.h"
#include "gui/variables/zolt_hash_list.h"
#include "gui/framework/windowed_application.h"
#include "app/windowed_requests.h"
#include "platform/qt_module.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class DriverHashList : public ZOLTHashList {
 public:
  explicit DriverHashList(WindowHost& host)
      : EWindow(host), EDocument(host), ESelectDocument(host), ZOLTHashList(host) {}
  void Redraw() override {
    ZOLTHashList::Redraw();
    if (!painted_ && ItemCount() > 0) Say("painted");
    painted_ = painted_ || ItemCount() > 0;
  }
  int OnKey(int message, int key, int isKeyDown) override {
    const int handled = ZOLTHashList::OnKey(message, key, isKeyDown);
    if (isKeyDown) {
      std::string name;
      CellInfo info;
      GetCellText(CurrentRow(), 0, name, &info);
      Say("row " + std::to_string(CurrentRow()) + " name " + name + " selected " +
          std::to_string(Items().SelectedCount()));
    }
    return handled;
  }
  void Delete() override {
    ZOLTHashList::Delete();
    std::string names;
    for (int i = 0; i < ItemCount(); ++i)
      if (Item(i).name.rfind("ZZ", 0) == 0) names += (names.empty() ? "" : " ") + Item(i).name;
    Say("ZZ names " + names);
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main() {
  EWindowedApplication app("Variables Driver");
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  WindowedRequests requests(app);
  InstallWindowRequests(&requests);
  OpenMessageFile();
  BuildUnitTable();
  InstallInterpreter();
  std::FILE* program = std::fopen("session.zpf", "w");
  if (!program) return 2;
  std::fputs("COMPUTE zz1 = 2.5\nCOMPUTE zz2 = 7\nDECLARE RECTANGULAR zz3(3,4)\n", program);
  std::fclose(program);
  if (RunBatchFile("session.zpf") != BatchResult::kCompleted) {
    std::fprintf(stderr, "the session's lines failed\n");
    return 2;
  }
  auto* list = new DriverHashList(app);
  list->Activate();
  list->Maximize();
  app.Run();
  InstallWindowRequests(nullptr);
  app.ReleaseWindowSystem();
  return 0;
}
