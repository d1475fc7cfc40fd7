/*
 * Opens an entry of the recent files by its type, first through an opener registered for that type
 * and otherwise in a data or text window.
 */
#include "core/app/window_requests.h"
#include "gui/framework/file_types.h"
#include "core/messages/numbered_alert.h"
#include "gui/framework/windowed_application.h"

void EWindowedApplication::OpenRecent(const std::string& path, int type) {
  if (const auto served = recentOpeners_.find(type); served != recentOpeners_.end()) {
    // A registered opener that fails gets no alert from here; the file just isn't moved up.
    if (served->second(path)) AddItem(path, type);
    return;
  }
  // Data files open in a data window, the others in a text window.
  WindowRequests& requests = Requests();
  const bool opened =
      type == filetype::kNativeDataFiles ? requests.OpenDataWindow(path) : requests.OpenProgramWindow(path);
  if (opened) AddItem(path, type);
  else ShowNumberedAlert(1886, path);
}

void EWindowedApplication::ServeRecentFiles(int type, std::function<bool(const std::string& path)> open) {
  // A second registration for a type replaces the first.
  recentOpeners_[type] = std::move(open);
}
