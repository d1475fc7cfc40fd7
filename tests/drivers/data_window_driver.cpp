// Test driver of the data windows, never installed: the frame "Data
// Window Driver" with one maximised data window of 100 series (10^3
// values each), sorted by name. It says on standard output when it first
// painted ("painted") and, after each key, the focus row, the entry shown
// there and how many series are selected ("focus N SER0xx selected K").
// Exit (Alt+F X) ends it with 0.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "gui/framework/windowed_application.h"
#include "platform/qt_module.h"
#include "tests/gui/data/hundred_series.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class DriverDataDocument : public EDataDocument {
 public:
  explicit DriverDataDocument(WindowHost& host) : EWindow(host), EDocument(host), EDataDocument(host, nullptr) {
    SetTitleFromPath("Hundred Series");
  }
  void Redraw() override {
    EDataDocument::Redraw();
    if (!painted_ && Items().Count() > 0) Say("painted");
    painted_ = painted_ || Items().Count() > 0;
  }
  int OnKey(int message, int key, int isKeyDown) override {
    const int handled = EDataDocument::OnKey(message, key, isKeyDown);
    const int focus = VViewScroll::Focus();
    Say("focus " + std::to_string(focus) + " " + EntryName(RowEntry(focus)) + " selected " +
        std::to_string(Items().SelectedCount()));
    return handled;
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main() {
  EWindowedApplication app("Data Window Driver");
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  auto* document = new DriverDataDocument(app);
  FillHundredSeries(*document, 1000);
  document->Layout().sortOrder = kSortByName;
  document->SetModified();
  document->Activate();
  document->Maximize();
  app.Run();
  app.ReleaseWindowSystem();
  return 0;
}
