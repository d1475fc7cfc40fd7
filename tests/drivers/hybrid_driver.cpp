// Test driver of the hybrid documents, never installed: the frame "Hybrid
// Driver" with one maximised document of named rows under two header
// lines, selected by rows. It says on standard output what happened
// ("painted", "row R selected N" after each key and click, "opened R" when
// an item is opened). Exit (Alt+F X) ends it with 0.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "gui/framework/windowed_application.h"
#include "platform/qt_module.h"
#include "tests/gui/twod/matrix_documents.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class DriverRowsDocument : public NamedRowsDocument {
 public:
  explicit DriverRowsDocument(WindowHost& host)
      : EWindow(host),
        EDocument(host),
        ESelectDocument(host),
        NamedRowsDocument(host, {{"alpha", 1.5}, {"bravo", 2.5}, {"charlie", 3.5}, {"delta", 4.5}, {"echo", 5.5}}) {
    SetHeaderLineCount(2);
  }
  void GetHeaderLine(int index, std::string& text) override {
    text = index == 0 ? "Five named rows" : "Space, Shift, Ctrl and Escape select; Enter opens";
  }
  void Redraw() override {
    NamedRowsDocument::Redraw();
    if (!painted_) Say("painted");
    painted_ = true;
  }
  int OnKey(int message, int key, int isKeyDown) override {
    const int handled = NamedRowsDocument::OnKey(message, key, isKeyDown);
    if (isKeyDown) Report();
    return handled;
  }
  int OnMouse(int action, int keys, int x, int y) override {
    const int handled = NamedRowsDocument::OnMouse(action, keys, x, y);
    if (action == platform::kMouseUp) Report();
    return handled;
  }
  void OpenItem(int row, int) override { Say("opened " + std::to_string(row)); }

 private:
  void Report() {
    Say("row " + std::to_string(CurrentRow()) + " selected " + std::to_string(Items().SelectedCount()));
  }
  bool painted_ = false;
};

}  // namespace

int main() {
  EWindowedApplication app("Hybrid Driver");
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  auto* document = new DriverRowsDocument(app);
  document->Activate();
  document->Maximize();
  app.Run();
  app.ReleaseWindowSystem();
  return 0;
}
