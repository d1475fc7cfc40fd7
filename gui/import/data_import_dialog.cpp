/*
 * Lets the user narrow a loaded table to a range of cells and pick its sheet, with an optional
 * preview. Choosing a sheet reloads the shared reader at once, while the range stays in the fields
 * until Validate parses it into range_ and ApplyResults converts it to the reader's indexes.
 * OnControl ends by bringing the preview in line with the fields, whichever control was used.
 * Limits are taken from the reader's current counts, so they follow a change of sheet.
 */
#include "gui/import/data_import_dialog.h"

#include <cstdio>
#include <utility>

#include "dataio/table_read.h"
#include "gui/import/data_preview_table.h"
#include "gui/window_dialogs/field_numbers.h"

namespace {

using platform::ControlKind;
using D = DataImportDialogClass;

platform::DialogControl ImportControl(ControlKind kind, int n, const char* text, unsigned style,
                                      platform::Rect rect) {
  return {kind, platform::DialogControlId(n), text, style, rect};
}

// The sheet names of the reader, for the sheet list.
int EnumerateSheets(int index, void* context, char* buffer) {
  const auto* reader = static_cast<const ETableRead*>(context);
  if (index >= reader->SheetCount()) return 0;
  // The caller's buffer must have room for 256 bytes; a longer sheet name is cut to 255
  // characters.
  std::snprintf(buffer, 256, "%s", reader->SheetName(index));
  return 1;
}

// The four range fields with their spin buttons, in the order of range_.
struct RangeField {
  int field, spin;
};
constexpr RangeField kRangeFields[] = {
    {D::kSkipRows, D::kSkipRowsSpin}, {D::kSkipColumns, D::kSkipColumnsSpin},
    {D::kLastRow, D::kLastRowSpin},   {D::kLastColumn, D::kLastColumnSpin}};

}  // namespace

// The reader is held by reference and must outlive the dialog.
DataImportDialogClass::DataImportDialogClass(WindowHost& host, ETableRead& reader, std::function<void()> refillGrid)
    : EDialog(host, Template(), kControls), reader_(reader), refillGrid_(std::move(refillGrid)) {}

// Defined here because the header only declares DataPreviewTable, and deleting it through the
// unique_ptr needs the complete type.
DataImportDialogClass::~DataImportDialogClass() = default;

platform::DialogTemplate DataImportDialogClass::Template() {
  using K = ControlKind;
  constexpr unsigned kNone = platform::kStyleNone, kNumber = platform::kStyleNumber;
  platform::DialogTemplate t;
  t.title = "Import Data";
  // The dialog opens at the short height. The preview control starts exactly at that height, so it
  // lies below the visible area until TogglePreview enlarges the window.
  t.rect = {0, 0, 410, kShortHeight};
  t.controls = {
      ImportControl(K::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {350, 10, 50, 14}),
      ImportControl(K::kPushButton, platform::kCancelId, "Cancel", kNone, {350, 28, 50, 14}),
      ImportControl(K::kEdit, kSkipRows, "", kNumber, {90, 10, 40, 12}),
      ImportControl(K::kUpDown, kSkipRowsSpin, "", kNone, {130, 10, 10, 12}),
      ImportControl(K::kStaticText, kSkipRowsLabel, "Rows to Skip", kNone, {10, 12, 76, 8}),
      ImportControl(K::kEdit, kSkipColumns, "", kNumber, {90, 30, 40, 12}),
      ImportControl(K::kUpDown, kSkipColumnsSpin, "", kNone, {130, 30, 10, 12}),
      ImportControl(K::kStaticText, kSkipColumnsLabel, "Columns to Skip", kNone, {10, 32, 76, 8}),
      ImportControl(K::kEdit, kLastRow, "", kNumber, {240, 10, 40, 12}),
      ImportControl(K::kUpDown, kLastRowSpin, "", kNone, {280, 10, 10, 12}),
      ImportControl(K::kStaticText, kLastRowLabel, "Last Row", kNone, {160, 12, 76, 8}),
      ImportControl(K::kEdit, kLastColumn, "", kNumber, {240, 30, 40, 12}),
      ImportControl(K::kUpDown, kLastColumnSpin, "", kNone, {280, 30, 10, 12}),
      ImportControl(K::kStaticText, kLastColumnLabel, "Last Column", kNone, {160, 32, 76, 8}),
      ImportControl(K::kStaticText, kSheetLabel, "Sheet", kNone, {10, 56, 76, 8}),
      ImportControl(K::kDropDownList, kSheet, "", kNone, {90, 54, 200, 80}),
      ImportControl(K::kPushButton, kPreviewButton, "Show Preview", kNone, {10, 116, 70, 14}),
      ImportControl(K::kDialogTable, kPreview, "",
                    platform::kStyleHidden | platform::kStyleHScroll | platform::kStyleVScroll,
                    {10, kShortHeight, 390, kTallHeight - kShortHeight - 8}),
  };
  return t;
}

void DataImportDialogClass::InitDialog() {
  previewShown_ = 0;
  const bool limits = reader_.CanLimitCellRange() != 0;
  for (int n : {kSkipRows, kSkipRowsSpin, kSkipColumns, kSkipColumnsSpin}) EnableControl(n, limits);
  SetFieldTextF(kSkipRows, "%d", 0);
  SetFieldTextF(kSkipColumns, "%d", 0);
  // The last row and column start at the full counts, so an untouched dialog keeps the whole
  // table.
  ShowCounts();
  const bool sheets = reader_.HasSheets() != 0;
  if (sheets) {
    FillComboFromEnumerator(kSheet, EnumerateSheets, &reader_);
    SetComboSelection(kSheet, 0);
  }
  EnableControl(kSheetLabel, sheets);
  EnableControl(kSheet, sheets);
  ResizeClientArea(kShortHeight);
  SetControlShown(kPreview, false);
  SetFieldText(kPreviewButton, "Show Preview");
}

void DataImportDialogClass::ShowCounts() {
  SetFieldTextF(kLastRow, "%d", reader_.rows);
  SetFieldTextF(kLastColumn, "%d", reader_.columns);
}

int DataImportDialogClass::OnControl(int control, int message, int code) {
  if (message == kControlStep) {
    const int rows = reader_.rows, columns = reader_.columns;
    // At most one less than the count can be skipped, which leaves a row: of 10 rows, 9. The last
    // row is counted from 1 and may step up to 10.
    if (control == kSkipRowsSpin) StepIntegerField(kSkipRows, code, 0, rows - 1, 0);
    if (control == kSkipColumnsSpin) StepIntegerField(kSkipColumns, code, 0, columns - 1, 0);
    if (control == kLastRowSpin) StepIntegerField(kLastRow, code, 1, rows, rows);
    if (control == kLastColumnSpin) StepIntegerField(kLastColumn, code, 1, columns, columns);
  } else if (control == kSheet) {
    // Selecting the current sheet again does not reload its cells.
    if (code == platform::kNotifySelChange && GetComboSelection(kSheet) != sheet_) ChooseSheet(GetComboSelection(kSheet));
  } else if (control == kPreviewButton) {
    TogglePreview();
  }
  FollowRangeInPreview();
  return 1;
}

// The sheet's cells replace the others in the reader and in the grid.
void DataImportDialogClass::ChooseSheet(int index) {
  sheet_ = index;
  // The sheet must be selected before its cells are loaded, and both must be done before the grid
  // and the count fields are refilled from the reader.
  reader_.SelectSheet(index);
  // The cells of the sheet alone, and its row and column counts.
  reader_.LoadItems();
  if (refillGrid_) refillGrid_();
  // Only the last row and column are reset. The skip fields keep their text, so a skip of 50 rows
  // is out of range on a sheet of 20, and FollowRangeInPreview then hides the preview.
  ShowCounts();
  const bool sheets = reader_.HasSheets() != 0;
  EnableControl(kSheetLabel, sheets);
  EnableControl(kSheet, sheets);
  if (preview_) preview_->Refresh();
  // No valid range starts at -1, so the next FollowRangeInPreview moves the preview even when the
  // skip fields are unchanged. Refresh has just put it back at the first cell.
  shownStart_[0] = shownStart_[1] = -1;
}

void DataImportDialogClass::TogglePreview() {
  // The table is built and attached once; hiding the preview keeps it for the next showing.
  if (!preview_) {
    preview_ = std::make_unique<DataPreviewTable>(reader_);
    preview_->AttachTo(*this, kPreview);
  }
  previewShown_ = !previewShown_;
  SetControlShown(kPreview, previewShown_);
  ResizeClientArea(previewShown_ ? kTallHeight : kShortHeight);
  SetFieldText(kPreviewButton, previewShown_ ? "Hide Preview" : "Show Preview");
  shownStart_[0] = shownStart_[1] = -1;
}

DataImportDialogClass::Bounds DataImportDialogClass::RangeBounds() const {
  const int rows = reader_.rows, columns = reader_.columns;
  // In the order of kRangeFields. For 20 rows and 5 columns the upper bounds are 19, 4, 20 and 5.
  return {{0, 0, 1, 1}, {rows - 1, columns - 1, rows, columns}};
}

// The values may be filled only in part when this returns false, so use them only after true.
bool DataImportDialogClass::ReadRangeQuietly(int values[4]) {
  const Bounds b = RangeBounds();
  for (int i = 0; i < 4; ++i)
    if (!QuietFieldNumber(*this, kRangeFields[i].field, &values[i]) || values[i] < b.low[i] || values[i] > b.high[i])
      return false;
  return true;
}

void DataImportDialogClass::FollowRangeInPreview() {
  if (!previewShown_ || !preview_) return;
  int values[4];
  if (!ReadRangeQuietly(values)) {
    // The preview is known to be showing here, so the toggle can only hide it.
    TogglePreview();
    return;
  }
  // This runs after each control event; without the test, an unrelated event would set the
  // preview's current cell again.
  if (values[0] == shownStart_[0] && values[1] == shownStart_[1]) return;
  shownStart_[0] = values[0];
  shownStart_[1] = values[1];
  // A count of skipped rows is also the zero-based index of the first row kept: skipping 3 starts
  // at index 3, the fourth row.
  preview_->ShowRangeStart(values[0], values[1]);
}

// Stops at the first bad field, by which time earlier entries of range_ may already be replaced.
bool DataImportDialogClass::ReadRange() {
  const Bounds b = RangeBounds();
  for (int i = 0; i < 4; ++i)
    if (!ReadWholeNumberField(*this, kRangeFields[i].field, b.low[i], b.high[i], &range_[i])) return false;
  return true;
}

// Besides checking, this fills range_, which ApplyResults uses without reading the fields again,
// so it must succeed first.
int DataImportDialogClass::Validate() { return ReadRange() ? 1 : 0; }

void DataImportDialogClass::ApplyResults() {
  reader_.topRow = range_[0];
  reader_.leftColumn = range_[1];
  // The field counts from 1 and the reader from 0, so last row 8 of 20 becomes 7. The full count
  // becomes kLastRowOrColumn instead of a fixed index.
  reader_.bottomRow = range_[2] == reader_.rows ? kLastRowOrColumn : range_[2] - 1;
  reader_.rightColumn = range_[3] == reader_.columns ? kLastRowOrColumn : range_[3] - 1;
  reader_.ClearSheetName();
  // The name was cleared above and is set only for a sheet after the first; index 0, or no
  // selection, leaves it cleared.
  if (IsControlEnabled(kSheet) && sheet_ > 0 && sheet_ < reader_.SheetCount()) reader_.SetSheetName(reader_.SheetName(sheet_));
}

int RunDataImportDialog(WindowHost& host, ETableRead& reader, std::function<void()> refillGrid) {
  DataImportDialogClass dialog(host, reader, std::move(refillGrid));
  return dialog.RunModal();
}
