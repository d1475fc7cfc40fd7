// Opening files in the workbench's windows: from the command line, by a
// drop on the frame and from File/New.
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/zolt_application.h"
#include "core/app/framework_hooks.h"
#include "core/text/format.h"
#include "gui/command_ids.h"
#include "gui/data_file/zolt_data_file_document.h"
#include "gui/file_types.h"
#include "gui/graph/graph_document.h"
#include "gui/series_list/series_window.h"
#include "gui/text/text_document.h"
#include "gui/working_folder.h"
#include "wizards/framework/paste_and_execute.h"

namespace {

std::string OpenedPathWithoutQuotes(const std::string& text) {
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
  if (id == command::kPasteAndExecute) {
    TogglePasteAndExecute(*this);
    return 1;
  }
  if (id == command::kSeriesWindow) {
    OpenSeriesWindow(*this);
    return 1;
  }
  if (id == command::kNewDataWindow) {
    NewDataFileWindow(*this);
    return 1;
  }
  // The View menu's data views and Export Catalog act on the active window.
  if ((id >= command::kViewTimeSeriesGraph && id <= command::kViewDataTable) || id == command::kExportCatalog) {
    if (EDocument* active = Documents().GetActiveDocument()) active->DoDocumentCommand(id);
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
  if (type == filetype::kGraphFiles) {
    if (!OpenGraphFileWindow(*this, path)) return 0;
    if (activate) AddItem(path, filetype::kGraphFiles);
    return 1;
  }
  if (type == filetype::kNativeDataFiles) {
    ZOLTDataFileDocument* window = OpenDataFileWindow(*this, path);
    if (window && activate) AddItem(path, filetype::kNativeDataFiles);
    return window ? 1 : 0;
  }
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
    const std::string path = OpenedPathWithoutQuotes(file);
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
