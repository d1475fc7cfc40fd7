// Copies of an export document's selection onto the clipboard. The
// selection is taken at once and its formats are offered: each is written
// from the taken selection when a program first asks for it, so a large
// selection reaches the clipboard at once. A format that cannot hold the
// selection (a worksheet with too few rows) is left out.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/io/memory_unit.h"
#include "core/memory/ememory.h"
#include "dataio/format_registry.h"
#include "gui/export/busy_mark.h"
#include "gui/export/export_document.h"
#include "gui/export/export_snapshot.h"
#include "gui/framework/clipboard_kinds.h"

namespace {

// The format each clipboard kind of Copy Special is written in.
int FormatOfKind(ClipboardKind kind) {
  switch (kind) {
    case kClipboardText:
      return kFormatTSD;
    case kClipboardDif:
      return kFormatDIF;
    case kClipboardCsv:
      return kFormatCDF;
    case kClipboardWk1:
      return kFormatWKS;
    case kClipboardBiff3:
      return kFormatXLS;
    case kClipboardXmlSpreadsheet:
      return kFormatXML;
    case kClipboardRichText:
      return kFormatRTF;
  }
  return kFormatTSD;
}

// The format's bytes, written from the taken selection through a memory
// unit whose storage goes with this call.
std::string WrittenFromSnapshot(const ExportSnapshot& selection, int formatCode) {
  TempLevelScope level;
  MEMORYUNIT unit("copy");
  const std::unique_ptr<ExportTableReader> reader = selection.Reader();
  WriteExportTable(formatCode, &unit, *reader);
  const EMemoryHandle* bytes = unit.Bytes();
  return bytes ? std::string(bytes->Buffer(), static_cast<std::size_t>(bytes->Count())) : std::string();
}

// The selection taken (the program busy meanwhile) and offered in each
// kind, by its format, that holds it whole.
int OfferSelection(EExportDocument& document, const std::vector<std::pair<ClipboardKind, int>>& kinds) {
  platform::WindowSystem* system = document.Host().System();
  if (!system) return 0;
  std::shared_ptr<const ExportSnapshot> selection;
  {
    BusyMark busy(document.Host());
    DocumentTableReader table(document, 1);
    selection = std::make_shared<const ExportSnapshot>(table);
  }
  ClipboardCopy copy(*system);
  for (const auto& [kind, formatCode] : kinds) {
    if (!FormatHoldsTable(formatCode, selection->Layout())) continue;
    copy.OfferClipboardBytes(kind, [selection, formatCode = formatCode] {
      return WrittenFromSnapshot(*selection, formatCode);
    });
  }
  return copy.Close();
}

}  // namespace

int EExportDocument::CopyToClipboard(int formatCode) { return OfferSelection(*this, {{kClipboardText, formatCode}}); }

int EExportDocument::CopySpecialToClipboard() {
  std::vector<std::pair<ClipboardKind, int>> kinds;
  for (const ClipboardKind kind : kCopyFormatOrder) kinds.emplace_back(kind, FormatOfKind(kind));
  return OfferSelection(*this, kinds);
}
