// Copies of an export document's selection onto the clipboard.
#include <string>

#include "core/io/memory_unit.h"
#include "core/messages/errors.h"
#include "core/memory/ememory.h"
#include "dataio/format_registry.h"
#include "gui/framework/clipboard_kinds.h"
#include "gui/export/busy_mark.h"
#include "gui/export/export_document.h"

namespace {

// The code of the interruption an error throws (a break throws 1).
constexpr int kErrorInterrupt = 0;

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

// The memory unit's bytes after an export into it.
std::string UnitBytes(MEMORYUNIT& unit) {
  const EMemoryHandle* bytes = unit.Bytes();
  return bytes ? std::string(bytes->Buffer(), static_cast<std::size_t>(bytes->Count())) : std::string();
}

void EmptyUnit(MEMORYUNIT& unit) {
  if (EMemoryHandle* bytes = unit.Bytes()) {
    bytes->SetCount(0);
    bytes->Rewind();
  }
}

// The unit a copy is written into (its bytes in a temporary level of
// their own, let go with the copy) and the formats collected from it by
// fill, the program busy meanwhile; then they go on the clipboard at once.
template <class Fill>
int CopyThroughUnit(WindowHost& host, Fill fill) {
  platform::WindowSystem* system = host.System();
  if (!system) return 0;
  TempLevelScope level;
  MEMORYUNIT unit("copy");
  ClipboardCopy copy(*system);
  {
    BusyMark busy(host);
    fill(unit, copy);
  }
  return copy.Close();
}

}  // namespace

int EExportDocument::CopyToClipboard(int formatCode) {
  return CopyThroughUnit(Host(), [&](MEMORYUNIT& unit, ClipboardCopy& copy) {
    ExportTable(formatCode, &unit, 1);
    if (const EMemoryHandle* bytes = unit.Bytes())
      copy.PutClipboardText(bytes->Buffer(), static_cast<std::size_t>(bytes->Count()));
  });
}

int EExportDocument::CopySpecialToClipboard() {
  return CopyThroughUnit(Host(), [&](MEMORYUNIT& unit, ClipboardCopy& copy) {
    for (const ClipboardKind kind : kCopyFormatOrder) {
      EmptyUnit(unit);
      try {
        ExportTable(FormatOfKind(kind), &unit, 1);
      } catch (const InterruptException& stop) {
        // A format that cannot hold the selection (a worksheet has too few
        // rows) is left out once its error was shown; a break ends the copy.
        if (stop.code != kErrorInterrupt) throw;
        continue;
      }
      copy.PutClipboardBytes(kind, UnitBytes(unit));
    }
  });
}
