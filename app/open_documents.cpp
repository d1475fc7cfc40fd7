// Opening files in the workbench's windows: from the command line, by a
// drop on the frame and from File/New.
#include <string>
#include <vector>

#include "app/preferences_dialog.h"
#include "app/settings.h"
#include "app/zolt_application.h"
#include "core/app/framework_hooks.h"
#include "core/text/format.h"
#include "gui/command_ids.h"
#include "gui/file_types.h"
#include "gui/document_manager.h"
#include "gui/numbered_alert.h"
#include "gui/report/report_history_menu.h"
#include "gui/report/zolt_report.h"
#include "gui/text/text_document.h"
#include "gui/working_folder.h"

namespace {

// A file whose kind has no window in the workbench yet.
constexpr int kNoWindowForKindMessage = 1920;

std::string WithoutQuotes(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != '"') out.push_back(c);
  return out;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

int ZOLTAppl::DoCommand(int id) {
  if (id == command::kNewTextWindow) {
    NewTextWindow();
    return 1;
  }
  // The Window menu's report commands and File/Preferences, until the
  // program's command table takes them.
  if (id >= command::kFirstReportWindow && id <= command::kLastReportWindow) {
    ReopenReport(*this, id - command::kFirstReportWindow);
    return 1;
  }
  if (id == command::kCloseAllReports) {
    Documents().Broadcast(ZOLTReport::kCloseReportsNotice, 0);
    return 1;
  }
  if (id == command::kPreferences) {
    RunPreferencesDialog(*this);
    return 1;
  }
  return EWindowedApplication::DoCommand(id);
}

void ZOLTAppl::NewTextWindow() {
  auto* window = new ETextDocument(*this);
  window->InitNew();
  window->Activate();
}

int ZOLTAppl::OpenDocumentFile(const std::string& path, int type, int activate) {
  if (type >= filetype::kAnyFiles && type <= filetype::kLastTextType) {
    ETextDocument* window = OpenTextWindow(*this, path);
    if (!window) {
      char text[600];
      FormatToBuffer(text, sizeof text, "Can't Open %s", path.c_str());
      AlertHook(text);
      return 0;
    }
    if (activate) {
      window->Activate();
      AddItem(path, filetype::kTextFiles);
    }
    return 1;
  }
  if (type == filetype::kNativeDataFiles || type == filetype::kGraphFiles) ShowNumberedAlert(kNoWindowForKindMessage, path);
  return 0;
}

void ZOLTAppl::DropFiles(const std::vector<std::string>& files) {
  for (const std::string& path : files) {
    int type = TypeCodeForExtension(path);
    if (type == filetype::kAnyFiles) type = filetype::kProgramFiles;
    OpenDocumentFile(path, type, 1);
  }
}

void ZOLTAppl::OpenCommandLineFiles(const std::vector<std::string>& files) {
  bool handled = false;
  for (const std::string& file : files) {
    const std::string path = WithoutQuotes(file);
    const std::string folder = FolderOf(path);
    if (!folder.empty()) Settings().path = WorkingFolder() = folder;
    // Files named at start-up take the place of the new input window.
    Settings().newWind = 0;
    const int type = TypeCodeForExtension(path);
    handled |= OpenDocumentFile(path, type == filetype::kAnyFiles ? filetype::kTextFiles : type, 0) != 0;
  }
  if (handled) Documents().FirstDocument()->Activate();
  else if (files.empty() && Settings().newWind) NewTextWindow();
}
