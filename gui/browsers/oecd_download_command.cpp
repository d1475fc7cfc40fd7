/*
 * Starts the download with two callbacks: one runs the folder dialog and stores an accepted folder
 * in the web service settings, the other brings alerts to the GUI thread.
 */
#include "gui/browsers/oecd_download_command.h"

#include "core/app/window_requests.h"
#include "dataio/sources/oecd/oecd_download.h"
#include "dataio/sources/web_service_settings.h"
#include "gui/browsers/oecd_dialog.h"
#include "platform/gui_calls.h"

namespace {

void PostOECDAlert(const std::string& text) {
  platform::GuiCalls& calls = platform::GuiCalls::Instance();
  if (calls.OnGuiThread() || !calls.System()) {
    Requests().Alert(text.c_str());
    return;
  }
  // The lambda holds its own copy of the text, because the caller's string may be gone when it
  // runs.
  calls.Post([text] { Requests().Alert(text.c_str()); });
}

}  // namespace

int RunOECDDownloadCommand(WindowHost& host, std::string& folder) {
  const auto askFolder = [&host, &folder] {
    OECDDialogClass dialog(host, folder);
    if (dialog.RunModal() != 1) return false;
    CurrentWebServiceSettings().oecdFolder = folder;
    return true;
  };
  return RunOECDDownload(askFolder, PostOECDAlert);
}
