#pragma once
// The dialog of a spreadsheet window's Import Data, run after the file's
// cells were loaded: the rows and columns to skip, the last row and column
// to keep, the sheet of a source that has several, and a preview of the
// cells. Choosing another sheet loads its cells and lets the window refill
// its grid; OK hands the range and the sheet to the reader.
#include <functional>
#include <memory>

#include "gui/framework/dialog.h"

class DataPreviewTable;
class ETableRead;

class DataImportDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kSkipRows = 3,
    kSkipRowsSpin = 4,
    kSkipRowsLabel = 5,
    kSkipColumns = 6,
    kSkipColumnsSpin = 7,
    kSkipColumnsLabel = 8,
    kLastRow = 9,
    kLastRowSpin = 10,
    kLastRowLabel = 11,
    kLastColumn = 12,
    kLastColumnSpin = 13,
    kLastColumnLabel = 14,
    kSheetLabel = 15,
    kSheet = 16,
    kPreviewButton = 17,
    kPreview = 18,
    kControls = kPreview
  };
  // The client area's height in dialog units without and with the preview.
  static constexpr int kShortHeight = 140, kTallHeight = 270;

  // refillGrid runs after another sheet's cells were loaded into the
  // reader; the reader's row and column counts are those of the sheet.
  DataImportDialogClass(WindowHost& host, ETableRead& reader, std::function<void()> refillGrid);
  ~DataImportDialogClass() override;
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;

  int PreviewShown() const { return previewShown_; }

 private:
  // The bounds of the four fields: 0 to the count less 1 for the rows and
  // columns to skip, 1 to the count for the last ones.
  struct Bounds {
    int low[4], high[4];
  };
  Bounds RangeBounds() const;
  // The four fields as whole numbers within their bounds; false after
  // the message of the first bad one.
  bool ReadRange();
  // The same without a word to the user; false when a field is bad.
  bool ReadRangeQuietly(int values[4]);
  void ShowCounts();
  void ChooseSheet(int index);
  void TogglePreview();
  // While the preview shows: the range's first cell followed there, or
  // the preview hidden when a field is bad.
  void FollowRangeInPreview();

  ETableRead& reader_;
  std::function<void()> refillGrid_;
  std::unique_ptr<DataPreviewTable> preview_;  // made on first use
  int previewShown_ = 0;
  int sheet_ = 0;
  int range_[4] = {0, 0, 0, 0};  // rows and columns to skip, last row and last column
  int shownStart_[2] = {-1, -1};  // the range start the preview follows
};

// 1 with the range and the sheet in the reader, 0 cancelled.
int RunDataImportDialog(WindowHost& host, ETableRead& reader, std::function<void()> refillGrid);
