/*
 * Opens a recent file again in a data or program window according to its type; AddItem runs only
 * after success, and a failure raises an alert that is given the path.
 */
#include "core/app/window_requests.h"
#include "gui/numbered_alert.h"
#include "gui/windowed_application.h"

namespace {
constexpr int kNativeDataFileType = 101;  // data files open in a data window
}  // namespace

void EWindowedApplication::OpenRecent(const std::string& path, int type) {
  WindowRequests& requests = Requests();
  const bool opened = type == kNativeDataFileType ? requests.OpenDataWindow(path) : requests.OpenProgramWindow(path);
  if (opened) AddItem(path, type);
  else ShowNumberedAlert(1886, path);
}
