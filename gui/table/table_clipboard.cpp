// The table's copy: rows 0..last, every column, through the tab-separated
// text writer, as one text on the clipboard.
#include <memory>

#include "core/text/string_sink.h"
#include "dataio/data_factories.h"
#include "dataio/format_registry.h"
#include "dataio/table_copy.h"
#include "gui/framework/clipboard_kinds.h"
#include "gui/table/table.h"

int ETable::CopyToClipboard(int, int lastRow) {
  const WindowRef& window = ZoneWindow();
  if (!window) return 0;
  std::unique_ptr<EBaseCopy> made(RequireDataWriter(kFormatTSD, "tab-separated text"));
  auto* writer = dynamic_cast<ETableCopy*>(made.get());
  if (!writer) return 0;
  StringSink sink;
  writer->SetOutputUnit(&sink);
  const int lastColumn = HViewScroll::End();
  writer->BeginFile(lastRow + 1, lastColumn + 1);
  std::string text;
  CellInfo info;
  for (int row = 0; row <= lastRow; ++row) {
    writer->BeginRow(row);
    for (int column = 0; column <= lastColumn; ++column) {
      text.clear();
      GetCellText(row, column, text, &info);
      writer->WriteLabel(row, column, text.c_str());
    }
    writer->EndRow(row);
    // The first line tells how large the text will be, near enough.
    if (row == 0) sink.Reserve(sink.Text().size() * (static_cast<std::size_t>(lastRow) + 1) * 9 / 8);
  }
  writer->EndFile();
  ClipboardCopy copy(*window.system);
  copy.PutClipboardTextBuffer(sink.Take());
  return copy.Close();
}
