// The data manager's menu commands: its windows, the Import and Export
// menus, the Series and Graphics menus, and the About box.
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "core/app/window_requests.h"
#include "core/io/unit.h"
#include "core/memory/ememory.h"
#include "core/text/disk_file.h"
#include "dataio/base_copy.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/formats/tsp_copy.h"
#include "datamanager/data_manager_menu.h"
#include "datamanager/series_graph_commands.h"
#include "datamanager/transfer_formats.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/file_types.h"
#include "core/messages/numbered_alert.h"
#include "gui/framework/working_folder.h"

namespace {

// Nothing reads the format (MicroTSP).
constexpr int kCannotImportMessage = 1982;
// The writers' range of format codes.
constexpr int kFirstWriterCode = 101;
constexpr int kLastWriterCode = 143;

// The user's file for the transfer, asked for in the "File for %s"
// dialog unless already chosen, and opened on the unit (written anew
// beside an old file, which it replaces once whole). A file that cannot be
// opened is reported and the dialog offered again; false when it was
// cancelled.
bool OpenTransferUnit(UNIT& unit, const char* unitName, int mode, int code, std::string chosen = {}) {
  const bool writing = (mode & unitmode::kWrite) != 0;
  for (bool asking = chosen.empty();; asking = true) {
    if (asking) {
      char path[4096];
      std::snprintf(path, sizeof path, "%s", chosen.c_str());
      if (Requests().AskFile(unitName, path, static_cast<int>(sizeof path), mode, code) <= 0) return false;
      chosen = path;
    }
    const int openMode = writing ? mode | unitmode::kReplace : mode;
    unit.SetMode(mode & unitmode::kOpenBits);
    if (unit.OpenPath(chosen, openMode)) {
      unit.SetFileName(chosen);
      return true;
    }
    ShowNumberedAlert(1803, chosen, OpenFailureReason(writing));
  }
}

// The file an export writes, chosen in the "File for %s" dialog among the
// types of the item's format and of its other one: the format of the type
// chosen (the item's own under "Any Files"), 0 when cancelled. Nothing is
// opened.
int ChooseExportFile(const TransferMenuItem& item, const char* unitName, std::string& path) {
  std::vector<int> types = LookupFileTypeForFormat(item.code);
  if (item.otherCode) types.insert(types.begin() + 1, LookupFileTypeForFormat(item.otherCode).front());
  if (ChooseFileName(path, std::string("File for ") + unitName, types, 0, kFileWrite) < 0) return 0;
  if (item.otherCode && GetLastFileType() == LookupFileTypeForFormat(item.otherCode).front()) return item.otherCode;
  return item.code;
}

// Labelled ASCII of a comma- or tab-separated file (by its extension) is
// split at that separator alone, so that a blank inside a heading
// ("cpi index") or a field stays in it; other files keep the blank-or-comma
// splitting of labelled ASCII.
int DelimitedFormatOf(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return kFormatPRN;
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "csv") return kFormatCDF;
  if (extension == "tsv" || extension == "tab") return kFormatTSD;
  return kFormatPRN;
}

}  // namespace

int ZOLTDataAppl::DoCommand(int id) {
  MemFreeAllTemp();
  return EWindowedApplication::DoCommand(id);
}

const MenuCommands& ZOLTDataAppl::Commands() const { return DataManagerCommands(); }

void ZOLTDataAppl::NewDataWindow() {
  auto* window = new ZOLTFileDocument(*this);
  if (window->InitNew()) window->Activate();
  else window->DestroyDocument();
}

void ZOLTDataAppl::OpenDataWindowWithDialog() {
  auto* window = new ZOLTFileDocument(*this);
  int opened = 0;
  try {
    opened = window->OpenWithDialog();
  } catch (...) {
    window->DestroyDocument();
    throw;
  }
  if (opened) window->Activate();
  else window->DestroyDocument();
}

int ZOLTDataAppl::ImportFile(int code) {
  ZOLTFileDocument* window = CurrentDataWindow();
  if (!window) return 0;
  const TransferFormat* format = FindTransferFormat(code);
  std::unique_ptr<EBaseRead> reader(MakeDataReader(code));
  if (!format || !format->importUnit || !reader) {
    ShowNumberedAlert(kCannotImportMessage, format ? format->name : std::to_string(code).c_str());
    return 0;
  }
  UNIT unit(format->importUnit);
  if (!OpenTransferUnit(unit, format->importUnit, format->importMode, code)) return 0;
  if (code == kFormatPRN && DelimitedFormatOf(unit.FileName()) != kFormatPRN)
    reader.reset(MakeDataReader(DelimitedFormatOf(unit.FileName())));
  window->ImportWithReader(*reader, unit);
  return 1;
}

int ZOLTDataAppl::ExportFile(const TransferMenuItem& item) {
  ZOLTFileDocument* window = CurrentDataWindow();
  if (!window || item.code < kFirstWriterCode || item.code > kLastWriterCode) return 0;
  const TransferFormat* format = FindTransferFormat(item.code);
  if (!format) return 0;
  if (!format->exportUnit) {
    // Each series goes to a file of its own in the default folder.
    std::unique_ptr<EBaseCopy> writer(RequireDataWriter(item.code, std::to_string(item.code).c_str()));
    if (auto* tsp = dynamic_cast<CopyTSP*>(writer.get())) tsp->directory = WorkingFolder();
    window->ExportWithWriter(*writer, nullptr);
    return 1;
  }
  // Every question is answered before the file is opened: a cancel leaves
  // an old file as it was and makes no new one.
  std::string path;
  const int code = ChooseExportFile(item, format->exportUnit, path);
  if (code == 0) return 0;
  std::unique_ptr<EBaseCopy> writer(RequireDataWriter(code, std::to_string(code).c_str()));
  if (!window->AskExportOptions(*writer)) return 0;
  UNIT unit(format->exportUnit);
  if (!OpenTransferUnit(unit, format->exportUnit, format->exportMode, code, path)) return 0;
  window->ExportWithWriter(*writer, &unit);
  return 1;
}
