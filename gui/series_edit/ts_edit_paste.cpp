// Paste into the series editor: the clipboard's cells, read by the reader
// of their format, go row by row into the entries from the current one on,
// past the last one appending, all as one undo step.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/io/memory_unit.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/read_records.h"
#include "dataio/table_read.h"
#include "gui/clipboard_kinds.h"
#include "gui/series_edit/ts_edit_document.h"

namespace {

// The clipboard formats a paste reads, best first, with their readers.
struct TSEditPasteFormat {
  int kind;
  int reader;
};
constexpr TSEditPasteFormat kTSEditPasteFormats[] = {
    {kClipboardWk1, kFormatWKS},
    {kClipboardDif, kFormatDIF},
    {kClipboardText, kFormatTSD},
};

struct TSEditPastedCell {
  int kind = 0, row = 0, column = 0;
  double value = 0;
};

bool IsEmptyReadCell(int kind) { return kind == kReadEmpty || kind == kReadEmptyAlt || kind == kReadEmptyOther; }

}  // namespace

void TSEditDocument::Paste() {
  platform::WindowSystem* system = Host().System();
  if (!Editable() || !system) return;
  std::string bytes;
  int reader = 0;
  for (const TSEditPasteFormat& format : kTSEditPasteFormats)
    if (GetClipboardBytes(*system, format.kind, bytes)) {
      reader = format.reader;
      break;
    }
  if (!reader) return;

  TempLevelScope level;
  MEMORYUNIT unit("paste");
  unit.MEMORYDEVICE::Write(bytes.data(), 1, bytes.size());
  unit.MEMORYDEVICE::Rewind();
  std::unique_ptr<EBaseRead> base(MakeDataReader(reader));
  auto* table = dynamic_cast<ETableRead*>(base.get());
  if (!table) return;
  table->SetUnit(&unit);

  StoreOpenEdit();
  BeginStep("Paste");
  try {
    if (table->Open()) {
      // The cells as the source gives them, then row by row, left to right.
      std::vector<TSEditPastedCell> cells;
      for (;;) {
        TSEditPastedCell cell;
        table->NextCell(cell.kind, cell.row, cell.column);
        if (cell.kind == kReadEndOfData) break;
        const int base = cell.kind & 0xFF;
        if (IsEmptyReadCell(base)) continue;
        cell.value = base == kReadReal || base == kReadInteger ? table->value : NAValue;
        cells.push_back(cell);
      }
      table->Close();
      std::stable_sort(cells.begin(), cells.end(), [](const TSEditPastedCell& a, const TSEditPastedCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
      });
      int entry = current_;
      for (const TSEditPastedCell& cell : cells) {
        if (entry > last_) InsertObservation(entry, nullptr);
        StoreValue(entry, cell.value);
        ++entry;
      }
    }
  } catch (const InterruptException&) {
    // The reader reported its error; nothing was stored.
  }
  EndStep();
  UpdateGeometry();
  RepaintAll();
  ShowCurrentValue();
}
