#include "core/app/window_requests.h"
#include "gui/graph/graph_document.h"
#include "gui/framework/numbered_alert.h"
#include "gui/framework/windowed_application.h"

namespace {
constexpr int kNativeDataFileType = 101;  // data files open in a data window
constexpr int kGraphFileType = 201;       // graph files in a graph window
}  // namespace

void EWindowedApplication::OpenRecent(const std::string& path, int type) {
  if (type == kGraphFileType) {
    // The graph window tells why a file cannot be shown.
    if (OpenGraphFileWindow(*this, path)) AddItem(path, type);
    return;
  }
  WindowRequests& requests = Requests();
  const bool opened = type == kNativeDataFileType ? requests.OpenDataWindow(path) : requests.OpenProgramWindow(path);
  if (opened) AddItem(path, type);
  else ShowNumberedAlert(1886, path);
}
