// Paste into the series editor: the clipboard's cells, read by the reader
// of their format, go row by row into the entries from the current one on,
// past the last one appending, all as one undo step.
#include <memory>
#include <string>

#include "core/io/memory_unit.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/read_records.h"
#include "dataio/table_read.h"
#include "gui/framework/clipboard_kinds.h"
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
      // Every cell is read before any is stored.
      table->LoadCells();
      int entry = current_;
      const int rows = table->Cells().Rows(), columns = table->Cells().Columns();
      for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
          const int kind = table->GetCell(row, column) & 0xFF;
          if (IsEmptyReadCell(kind)) continue;
          const double value = kind == kReadReal || kind == kReadInteger ? table->value : NAValue;
          if (entry > last_) InsertObservation(entry, nullptr);
          StoreValue(entry, value);
          ++entry;
        }
      table->Close();
    }
  } catch (const InterruptException&) {
    // The reader reported its error; nothing was stored.
  }
  EndStep();
  UpdateGeometry();
  RepaintAll();
  ShowCurrentValue();
}
