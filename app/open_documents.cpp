// Opening files in the workbench's windows: from the command line, by a
// drop on the frame, from File/Open and the recent files, and from
// File/New. In batch mode program files opened or dropped run instead.
#include <algorithm>
#include <string>
#include <vector>

#include "app/program_text_document.h"
#include "app/batch/settings.h"
#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "core/text/disk_file.h"
#include "core/text/format.h"
#include "gui/data_file/zolt_data_file_document.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/file_types.h"
#include "core/messages/numbered_alert.h"
#include "gui/graph/graph_document.h"
#include "gui/framework/openable_file.h"
#include "gui/series_edit/zolt_ts_edit_document.h"
#include "gui/text/text_document.h"
#include "gui/framework/working_folder.h"
#include "language/interpreter/run_state.h"

namespace {

std::string OpenedPathWithoutQuotes(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != '"') out.push_back(c);
  return out;
}

bool FileOpensForReading(const std::string& path) {
  std::FILE* file = OpenDiskFile(path.c_str(), 0);
  if (!file) return false;
  std::fclose(file);
  return true;
}

// Data of other formats (a workbook, a CSV file) is read by the data
// wizard or copied by zoltdatav9, not shown in a window.
constexpr int kNotShownInAWindow = 3262;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// File/Open's types, in the dialog's order.
const std::vector<int> kOpenTypes = {filetype::kProgramFiles, filetype::kSourceFiles,      filetype::kPrgFiles,
                                     filetype::kTextFiles,    filetype::kNativeDataFiles, filetype::kGraphFiles};

}  // namespace

void ZOLTAppl::NewTextWindow() {
  ProgramTextDocument* window = MakeProgramWindow();
  window->InitNew();
  window->Activate();
}

ETextDocument* ZOLTAppl::OpenProjectWindow() {
  ProgramTextDocument* window = MakeProgramWindow();
  if (!window) return nullptr;
  window->InitNew();
  window->Activate();
  roles_.UseForInput();
  roles_.SplitIOWindowsSideBySide();
  return window;
}

int ZOLTAppl::OpenDocumentFile(const std::string& path, int type, int activate) {
  if (!CheckOpenableFile(path)) return 0;
  if (type >= filetype::kAnyFiles && type <= filetype::kLastTextType) {
    if (!RunState().interactiveFlag && FileOpensForReading(path)) {
      RunBatchFileHere(path);
      return 0;
    }
    if (!FileOpensForReading(path)) {
      char text[600];
      FormatToBuffer(text, sizeof text, "Can't Open %s", path.c_str());
      Requests().Alert(text);
      return 0;
    }
    // Null also when the text is too large for the editor: refused with
    // its own alert.
    ETextDocument* window = OpenTextWindow(*this, path, [this] { return MakeProgramWindow(); });
    if (!window) return 0;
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
  ShowNumberedAlert(kNotShownInAWindow, path);
  return 0;
}

int ZOLTAppl::OpenFileWithDialog() {
  std::string path;
  if (ChooseFileName(path, "File to Open", kOpenTypes, filetype::kProgramFiles, 0) < 0) return 0;
  int type = GetLastFileType();
  // A name with the extension of another type offered opens as that type.
  const int named = TypeCodeForExtension(path);
  if (named != type && std::find(kOpenTypes.begin(), kOpenTypes.end(), named) != kOpenTypes.end()) type = named;
  if (type > filetype::kLastTextType && type != filetype::kGraphFiles) type = filetype::kNativeDataFiles;
  return OpenDocumentFile(path, type, 1);
}

void ZOLTAppl::OpenRecent(const std::string& path, int type) {
  OpenDocumentFile(path, type, 1);
  AddItem(path, type);
}

void ZOLTAppl::NewSeriesEditor() {
  auto* editor = new ZOLTTSEditDocument(*this, nullptr);
  if (!editor->Load(ZOLTTSEditDocument::kNewSeries)) {
    editor->CloseWithoutPrompt();
    return;
  }
  editor->LoadSeries();
  editor->Activate();
}

void ZOLTAppl::DropFiles(const std::vector<std::string>& files) {
  for (const std::string& path : files) {
    if (!RunState().interactiveFlag) {
      if (CheckOpenableFile(path)) RunBatchFileHere(path);
      continue;
    }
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
}
