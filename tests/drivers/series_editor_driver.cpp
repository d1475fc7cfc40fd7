// Test driver of the series editor, never installed: the frame "Series
// Editor Driver" with one maximised editor of the quarterly series GDP,
// 2000:3 to 2010:2 (40 values 1.25, 2.5, ...), editing in the edit line.
// It says on standard output what happened: "painted" once, "state FIRST
// LAST CURRENT" whenever those change after a paint, "stored TEXT" when
// the edit line's text is stored, "undone" for each undone record. Exit
// (Alt+F X) ends it with 0.
#include <cstdio>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "gui/series_edit/ts_edit_document.h"
#include "gui/framework/windowed_application.h"
#include "platform/qt_module.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class DriverSeriesEditor : public TSEditDocument {
 public:
  explicit DriverSeriesEditor(WindowHost& host) : EWindow(host), EDocument(host), TSEditDocument(host) {}
  void LoadValues() override {
    for (int i = 0; i < 40; ++i) Values()[i] = 1.25 * (i + 1);
  }
  void Redraw() override {
    TSEditDocument::Redraw();
    if (!painted_) Say("painted");
    painted_ = true;
    const std::string state = "state " + std::to_string(FirstEntry()) + " " + std::to_string(LastEntry()) + " " +
                              std::to_string(CurrentEntry());
    if (state != state_) Say(state);
    state_ = state;
  }
  void StoreEditText(const std::string& text) override {
    TSEditDocument::StoreEditText(text);
    Say("stored " + text);
  }
  int UndoRecord(int kind, const void* data, int length) override {
    const int done = TSEditDocument::UndoRecord(kind, data, length);
    Say("undone");
    return done;
  }

 private:
  bool painted_ = false;
  std::string state_;
};

}  // namespace

int main() {
  EWindowedApplication app("Series Editor Driver");
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  auto* document = new DriverSeriesEditor(app);
  CalendarScheme quarterly;
  quarterly.SetDefault();
  quarterly.scheme = kSchemePeriodsPerYear;
  quarterly.periods = 4;
  quarterly.SetStartDate({2000, 3, 0, 0});
  document->SetSeries("GDP", quarterly, 40);
  document->LoadSeries();
  document->Activate();
  document->Maximize();
  app.Run();
  app.ReleaseWindowSystem();
  return 0;
}
