// Test driver of the tables, never installed: the frame "Table Driver"
// with one maximised numeric table document of 10^6 rows by 10 columns
// under column and row titles, selected as a rectangle. It says on
// standard output what happened ("painted", "cell R C rows N" after each
// key: the current cell and the rows the selection spans). Exit (Alt+F X)
// ends it with 0.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "gui/framework/windowed_application.h"
#include "platform/qt_module.h"
#include "tests/gui/table/numeric_table_document.h"

namespace {

constexpr int kDriverRows = 1'000'000;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class DriverTableDocument : public NumericTableDocument {
 public:
  explicit DriverTableDocument(WindowHost& host) : EWindow(host), EDocument(host), NumericTableDocument(host, kDriverRows) {}
  void Redraw() override {
    NumericTableDocument::Redraw();
    if (!painted_) Say("painted");
    painted_ = true;
  }
  int OnKey(int message, int key, int isKeyDown) override {
    const int handled = NumericTableDocument::OnKey(message, key, isKeyDown);
    if (isKeyDown)
      Say("cell " + std::to_string(CurrentRow()) + " " + std::to_string(CurrentColumn()) + " rows " +
          std::to_string(SelectedRowCount()));
    return handled;
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main() {
  EWindowedApplication app("Table Driver");
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  auto* document = new DriverTableDocument(app);
  document->Activate();
  document->Maximize();
  app.Run();
  app.ReleaseWindowSystem();
  return 0;
}
