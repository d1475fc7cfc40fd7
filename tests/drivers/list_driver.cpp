// Test driver of the scroll lists, never installed: the frame "List
// Driver" with one maximised test list document of 10^4 rows under a title
// line, multiple selection (Space toggles, Shift extends). It says on
// standard output what happened ("painted", "focus N selected K" after
// each key). Exit (Alt+F X) ends it with 0.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "gui/framework/windowed_application.h"
#include "platform/qt_module.h"
#include "tests/gui/list_document.h"

namespace {

constexpr int kRows = 10'000;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The test list document, saying when it first painted and where the
// focus and the selection are after each key.
class DriverListDocument : public ListDocument {
 public:
  DriverListDocument(WindowHost& host, EList* list) : EWindow(host), ListDocument(host, list, 1, 1) {}
  void Redraw() override {
    ListDocument::Redraw();
    if (!painted_) Say("painted");
    painted_ = true;
  }
  int OnKey(int message, int key, int isKeyDown) override {
    const int handled = ListDocument::OnKey(message, key, isKeyDown);
    if (isKeyDown)
      Say("focus " + std::to_string(VViewScroll::Focus()) + " selected " + std::to_string(List()->SelectedCount()));
    return handled;
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main() {
  EWindowedApplication app("List Driver");
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  EList items(kRows);
  auto* document = new DriverListDocument(app, &items);
  document->Activate();
  document->Maximize();
  app.Run();
  app.ReleaseWindowSystem();
  return 0;
}
