// Test driver of the matrix windows, never installed: the frame "Matrix
// Driver" with one maximised MED display window over a 6 x 4 RECTANGULAR
// array, with column labels, a two-line caption and two decimals. It says
// "opened" once the window is made and "saved N values" when the close
// question's Yes writes the window's values back. Exit (Alt+F X) ends it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/application_menu.h"
#include "core/app/matrix_window.h"
#include "gui/matrix/matrix_windows.h"
#include "gui/framework/windowed_application.h"
#include "platform/qt_module.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The array behind the window: what Save writes is reported.
class SaidArrays : public MatrixWindowArrays {
 public:
  bool StoreValues(std::int32_t, std::int32_t, const std::vector<double>& values) override {
    char line[80];
    std::snprintf(line, sizeof line, "saved %zu values, first %.2f", values.size(), values.empty() ? 0.0 : values[0]);
    Say(line);
    return true;
  }
  bool StorePicks(const std::vector<std::int32_t>&) override { return true; }
};

}  // namespace

int main() {
  EWindowedApplication app("Matrix Driver");
  std::string reason;
  std::unique_ptr<platform::WindowSystem> system(platform::LoadQtWindowSystem(reason));
  if (!system || !app.SetUpMainWindow(system.get(), ApplicationMenu())) {
    std::fprintf(stderr, "no frame: %s\n", reason.c_str());
    return 2;
  }
  MatrixWindowRequest request;
  request.title = "SALES";
  request.kind = matrixwindow::kRectangular;
  request.rows = 6;
  request.columns = 4;
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 6; ++row) request.values.push_back(100.0 * (column + 1) + row * 12.345);
  request.values[7] = -0.5;
  request.cellFormat = MatrixCellFormatFor(request.values, MatrixPictureFormat("*.##"));
  request.caption = "Sales by quarter\nType a number into a cell; close to save";
  request.captionLines = 2;
  request.columnLabels = {"Q1", "Q2", "Q3", "Q4"};
  request.arrays = std::make_shared<SaidArrays>();
  MatrixSpread* window = OpenMatrixWindow(app, request);
  if (!window) return 2;
  window->Maximize();
  Say("opened");
  app.Run();
  app.ReleaseWindowSystem();
  return 0;
}
