#include "gui/export/export_document.h"

#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "core/text/disk_file.h"
#include "dataio/format_registry.h"
#include "gui/export/busy_mark.h"
#include "gui/export/export_table.h"

EExportDocument::EExportDocument(WindowHost& host) : EWindow(host), EDocument(host) {}

int EExportDocument::ExportTable(int formatCode, OutputSink* unit, int selectionOnly) {
  BusyMark busy(Host());
  DocumentTableReader table(*this, selectionOnly);
  WriteExportTable(formatCode, unit, table);
  return 1;
}

void EExportDocument::OpenReplacingUnit(UNIT& unit, int formatCode, const std::string& path) {
  constexpr int kMode = unitmode::kWrite | unitmode::kCreate | unitmode::kReplace;
  const int mode = FormatIsBinary(formatCode) ? kMode | unitmode::kBinary : kMode;
  unit.SetMode(mode & unitmode::kOpenBits);
  if (!unit.OpenPath(path, mode)) RaiseError(1803, path, OpenFailureReason(true));
  unit.SetFileName(path);
}

int EExportDocument::ExportToFile(int formatCode, int selectionOnly, const std::string& path) {
  // The file is written beside the old one and replaces it only once
  // whole: an export that fails leaves the old file as it was.
  UNIT unit("EXPORT");
  OpenReplacingUnit(unit, formatCode, path);
  return ExportTable(formatCode, &unit, selectionOnly);
}
