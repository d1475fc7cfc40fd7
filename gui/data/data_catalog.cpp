// The file catalog of a data window: its rows (or the selected ones) in
// the five columns of the list, for Export Catalog and Print.
#include <cstring>
#include <string>

#include "gui/data/data_document.h"
#include "gui/data/series_lines.h"

// Counts the rows of the list, not the entries, so series that are deleted or filtered out stay
// out of the catalog.
int EDataDocument::GetExportRowCount(int selectionOnly) {
  return selectionOnly ? Items().SelectedCount() : Items().Count();
}

int EDataDocument::GetExportColumnCount(int) { return kSeriesColumnCount; }

int EDataDocument::IsRowExported(int selectionOnly, int row) {
  if (row < 0 || row >= Items().Count()) return 0;
  return selectionOnly ? Items().IsSelected(row) : 1;
}

void EDataDocument::GetExportColumnHeader(int column, std::string& text, ExportCellInfo& info) {
  if (column < 0 || column >= kSeriesColumnCount) return;
  text = kCatalogColumns[column].title;
  info.width = kCatalogColumns[column].width;
  info.alignment = kCatalogColumns[column].kind;
}

// A row without an entry returns before anything is written, so the caller's own starting text,
// kind and value stand.
void EDataDocument::GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                                  ExportCellInfo& info) {
  const SeriesListEntry* e = Entry(RowEntry(row));
  if (!e) return;
  *kind = kExportText;
  switch (column) {
    // The length is bounded by the array, so a name that fills it without a closing zero is not
    // read past its end.
    case kColumnName: text.assign(e->name, strnlen(e->name, kEntryNameSize)); break;
    case kColumnObs: {
      char count[16];
      // Padded to six places so that counts line up: 120 becomes three spaces and "120". The
      // number itself goes out through value.
      std::snprintf(count, sizeof count, "%6lu", static_cast<unsigned long>(e->observations));
      text = count;
      *value = e->observations;
      *kind = kExportInteger;
      break;
    }
    case kColumnFrequency: text = SeriesFrequencyCode(*e); break;
    case kColumnDates: text = SeriesDatesText(*e); break;
    case kColumnComments: text = SeriesFirstComment(*e); break;
    default: return;
  }
  if (column < kSeriesColumnCount) {
    info.width = kCatalogColumns[column].width;
    info.alignment = kCatalogColumns[column].kind;
  }
}

// Reuses GetExportCell for the text, width and alignment and drops the value and kind. A valid
// column returns 1 even when the row has no entry.
int EDataDocument::GetCellStyle(int row, int column, std::string& text, ExportCellInfo& info) {
  if (column < 0 || column >= kSeriesColumnCount) return 0;
  double value = 0;
  int kind = kExportEmpty;
  GetExportCell(row, column, text, &value, &kind, info);
  return 1;
}
