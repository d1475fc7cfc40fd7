// Test driver of the in-place cell editor, never installed: the frame
// "Cell Editor Driver" with one maximised grid document of 200 x 12 cells
// ("row.column"; "bad" is refused) editing cell (2, 2) at the start, in
// the edit line with its Done button, or over the cell with the argument
// "in-cell". It says on standard output what happened: "painted" once,
// "editing R C" whenever a cell's text is shown, "stored R C TEXT" when a
// text is stored, "refused TEXT". Exit (Alt+F X) ends it with 0.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/application_menu.h"
#include "gui/framework/windowed_application.h"
#include "platform/qt_module.h"
#include "tests/gui/table/editor_grid_document.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

class DriverGridDocument : public EditorGridDocument {
 public:
  DriverGridDocument(WindowHost& host, int* saves, bool inCell)
      : EWindow(host), EDocument(host), EditorGridDocument(host, 200, 12, saves, inCell) {}
  void Redraw() override {
    EditorGridDocument::Redraw();
    if (!painted_) Say("painted");
    painted_ = true;
  }
  int BeginEditCell(int row, int column, int force) override {
    const int begun = EditorGridDocument::BeginEditCell(row, column, force);
    if (begun) Say("editing " + std::to_string(row + 1) + " " + std::to_string(column + 1));
    return begun;
  }
  int AcceptEditText(const std::string& text) override {
    const int accepted = EditorGridDocument::AcceptEditText(text);
    if (!accepted) Say("refused " + text);
    return accepted;
  }
  void StoreEditText(const std::string& text) override {
    EditorGridDocument::StoreEditText(text);
    Say("stored " + std::to_string(EditedRow() + 1) + " " + std::to_string(EditedColumn() + 1) + " " + text);
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  const bool inCell = argc > 1 && std::strcmp(argv[1], "in-cell") == 0;
  EWindowedApplication app("Cell Editor Driver");
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  int saves = 0;
  auto* document = new DriverGridDocument(app, &saves, inCell);
  document->Activate();
  document->Maximize();
  document->SetCurrentCell(1, 1, 0);
  app.Run();
  app.ReleaseWindowSystem();
  return 0;
}
