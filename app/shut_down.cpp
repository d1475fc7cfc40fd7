// What the workbench does on its way out: a running OECD download is
// cancelled and waited for until its files are closed, a modified DEDIT
// file is saved when the user says so, and the recent lists, the graph
// format last saved and the exit settings are written.
#include "app/batch/settings.h"
#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "dataio/dedit_file.h"
#include "dataio/sources/oecd/oecd_download.h"
#include "gui/graph/graph_document.h"

void ZOLTAppl::ShutDown() {
  shutDown_ = true;
  StopOECDDownload();
  const Dedit* dedit = CurrentDedit();
  if (dedit && dedit->open && dedit->modified && Requests().AskYesNo("Save Changes to DEDIT file?", 1)) {
    try {
      SaveDedit();
    } catch (const InterruptException&) {
      // The error was shown; the changes stay pending and the question
      // comes again at the next shut-down step.
    }
  }
  Settings().recentFiles = RecentFiles();
  Settings().recentFolders = RecentDirectories();
  Settings().graphFormat = EGraphWindow::RememberedSaveFormat();
  WriteExitSettings(SettingsFilePath());
}
