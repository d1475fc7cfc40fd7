// Import and Export of a data window: series read from a file in any
// format with a reader become entries (one undo step), and the selected
// series go to a file through the format's writer, which replaces the
// file only once it is whole.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/disk_file.h"
#include "core/text/name16.h"
#include "dataio/base_copy.h"
#include "dataio/base_read.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/read_records.h"
#include "dataio/shared_text.h"
#include "dataio/table_copy.h"
#include "gui/data/data_document.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/help_pages.h"
#include "gui/import/get_name_dialog.h"
#include "gui/import/import_dialog.h"
#include "gui/window_dialogs/export_dialog.h"

namespace {

// The formats of the Import and Export dialogs, in their order.
const std::vector<int> kDataImportFormats = {kFormatXLS, kFormatXLSX, kFormatZOLT, kFormatPRN, kFormatCDF, kFormatTSD,
                                         kFormatWF1, kFormatDTA,  kFormatWKS,  kFormatPortable, kFormatDBF, kFormatDIF};
const std::vector<int> kDataExportFormats = {kFormatXLS, kFormatXLSX, kFormatZOLT,     kFormatWKS,  kFormatCDF,
                                         kFormatTSD, kFormatPRN,  kFormatTEX,      kFormatPortable, kFormatHTML,
                                         kFormatDBF, kFormatDIF,  kFormatRTF};

// The pages F1 opens in the file dialogs.
constexpr const char* kImportHelpTopic = "dialogdataimport";
constexpr const char* kExportHelpTopic = "dialogdataexport";

// The formats chosen last, for the rest of the run.
int transferImportFormat = kFormatXLS;
int transferExportFormat = kFormatXLS;

std::string TransferCodeText(int code) { return std::to_string(code); }

}  // namespace

int EDataDocument::Merge() {
  std::string path;
  if (ChooseFileName(path, "Import Data", kDataImportFormats, transferImportFormat, 0,
                     [this] { ShowHelpTopic(Host(), kImportHelpTopic); }) < 0)
    return 0;
  const int format = GetLastFileType();
  transferImportFormat = format;
  const int mode = FormatIsBinary(format) ? unitmode::kBinary : 0;
  UNIT unit("Data Import");
  unit.SetMode(mode);
  if (!unit.OpenPath(path, mode)) RaiseError(1803, path, OpenFailureReason(false));
  unit.SetFileName(path);
  const std::string codeText = TransferCodeText(format);
  std::unique_ptr<EBaseRead> reader(RequireDataReader(format, codeText.c_str()));
  ImportWithReader(*reader, unit);
  return 1;
}

void EDataDocument::ImportWithReader(EBaseRead& reader, UNIT& unit) {
  importSeries_.clear();
  columnNames_.clear();
  askedName_.clear();
  BeginStep("Data import");
  // A reader's error closes the file and ends the step before it unwinds:
  // the series read so far stay, as one step.
  try {
    reader.SetUnit(&unit);
    reader.ReadSeries(*this);
  } catch (...) {
    unit.Close();
    SetModified();
    EndStep();
    throw;
  }
  unit.Close();
  SetModified();
  EndStep();
}

int EDataDocument::Export() {
  if (Items().SelectedCount() == 0) return 0;
  std::string path;
  if (ChooseFileName(path, "Export To", kDataExportFormats, transferExportFormat, kFileWrite,
                     [this] { ShowHelpTopic(Host(), kExportHelpTopic); }) < 0)
    return 0;
  const int format = GetLastFileType();
  transferExportFormat = format;
  const std::string codeText = TransferCodeText(format);
  std::unique_ptr<EBaseCopy> writer(RequireDataWriter(format, codeText.c_str()));
  if (!AskExportOptions(*writer)) return 0;
  // Written beside the old file, which it replaces only once whole; a
  // writer's error leaves the old file as it was.
  UNIT unit("EXPORT");
  OpenReplacingUnit(unit, format, path);
  ExportWithWriter(*writer, &unit);
  return 1;
}

void EDataDocument::ExportWithWriter(EBaseCopy& writer, UNIT* unit) {
  writer.unit = unit;
  Items().RewindCursor();
  try {
    writer.Copy(*this);
  } catch (...) {
    ReleaseLoadedValues();
    throw;
  }
  ReleaseLoadedValues();
  if (unit && unit->Close() != 0) unit->RaiseWriteFailure();
}

// ---- the selected series as a copy source

int EDataDocument::SeriesCount() { return Items().RewindCursor(); }

std::string EDataDocument::NoSeriesDetail() const {
  return ": no series is selected in the window, and export writes the selected ones: select them (a click on a "
         "name, Ctrl+click for more), then export again";
}

void EDataDocument::GetSeriesInfo(CopySeriesInfo& info, SeriesHeader* header) {
  const EList::Value item = Items().NextSelected();
  if (item < 0) {
    info.valid = 0;
    return;
  }
  const int entry = static_cast<int>(item);
  LoadSeries(entry);
  GetSeriesInfo(entry, info);
  if (header) {
    std::snprintf(header->name, sizeof header->name, "%s", EntryName(entry));
    header->commentCount = static_cast<std::int16_t>(GetSeriesComments(entry, header));
  }
}

void EDataDocument::GetValue(int entry, CopySeriesInfo& info) {
  const auto* e = static_cast<const SeriesListEntry*>(info.data);
  info.value = e ? GetSeriesValue(e->position, entry) : NAValue;
}

int EDataDocument::AskExportOptions(const EBaseCopy& writer) {
  exportOptions_ = CopyOptions();
  // A table writer takes them; a series writer writes one series after another.
  return dynamic_cast<const ETableCopy*>(&writer) ? RunExportDialog(Host(), exportOptions_) : 1;
}

int EDataDocument::GetOptions(CopyOptions& options) {
  options = exportOptions_;
  return 1;
}

// ---- new entries from a reader

int EDataDocument::ConfirmImport() { return RunImportDialog(Host(), *this, kImportWindowHelpTopic); }

int EDataDocument::AcceptSeries(ImportCell& cell, const char* name) {
  // A column without a name takes the one asked for it just before.
  const std::string asked = std::move(askedName_);
  askedName_.clear();
  if (!name || !*name) name = asked.c_str();
  if (!*name) return 0;
  char valid[kEntryNameSize];
  std::snprintf(valid, sizeof valid, "%s", name);
  if (!ValidateName(valid)) return 0;
  std::snprintf(cell.name, sizeof cell.name, "%.19s", valid);
  // A table read fills its columns' series side by side.
  cell.seriesIndex = static_cast<std::int32_t>(importSeries_.size());
  cell.state = kCellWanted;
  importSeries_.emplace_back().reserve(1000);
  return 1;
}

void EDataDocument::StoreValue(int entry, ImportCell& cell) {
  if (entry < 1 || cell.seriesIndex < 0 || cell.seriesIndex >= static_cast<int>(importSeries_.size())) return;
  std::vector<double>& values = importSeries_[static_cast<std::size_t>(cell.seriesIndex)];
  const auto at = static_cast<std::size_t>(entry - 1);
  if (at >= values.size()) values.resize(at + 1, NAValue);
  values[at] = cell.value;
}

void EDataDocument::FinishSeries(ImportCell& cell, const CalendarScheme& dates, const SeriesHeader* header) {
  if (cell.seriesIndex < 0 || cell.seriesIndex >= static_cast<int>(importSeries_.size())) return;
  std::vector<double>& values = importSeries_[static_cast<std::size_t>(cell.seriesIndex)];
  SeriesListEntry series;
  std::snprintf(series.name, sizeof series.name, "%s", cell.name);
  // Values placed by dates went to the target's entries (copied, compacted
  // or expanded into the target dates), and the rows of an undated file
  // are the target's entries from its first on; a dated file copied
  // without dates keeps the file's.
  const bool undatedFile = dates.IsUndated() && dates.panelKind == kPanelNone;
  const bool byTargetDates = reader && !reader->targetDates.IsUndated() &&
                             (reader->conversionMode != kConvertNoDates || undatedFile) &&
                             reader->conversionMode != kConvertPanelNoDates;
  series.dates = byTargetDates ? reader->targetDates : dates;
  series.observations = static_cast<std::int32_t>(values.size());
  if (header) {
    series.commentCount = std::min<int>(header->commentCount, SeriesHeader::kMaxComments);
    std::snprintf(series.comment1, sizeof series.comment1, "%s", header->comments[0]);
    std::snprintf(series.comment2, sizeof series.comment2, "%s", header->comments[1]);
  }
  AddSeriesEntry(series, values.data());
  std::vector<double>().swap(values);
}

int EDataDocument::SetColumnName(const char* name, int column) {
  askedName_.clear();
  if (name && *name) return 0;
  char asked[kSeriesNameRoom] = {};
  if (!RunGetNameDialog(Host(), asked, column, columnNames_)) return 2;
  askedName_ = asked;
  SetSharedText(asked);
  return 1;
}
