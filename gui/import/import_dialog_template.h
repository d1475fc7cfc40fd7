#pragma once
// The template "ImportDialog" of the spreadsheet import dialog and its
// controls by number (template id: 1 and 2 as they are, else the number
// + 1000).
#include "platform/dialogs.h"

enum ImportDialogControl : int {
  kImportOk = 1,
  kImportCancel = 2,
  kImportOrganizationGroup = 3,
  kImportByColumns = 4,  // the four organization buttons, in the reader's order
  kImportByRows = 5,
  kImportSeriesOnLines = 6,
  kImportObservationOnLines = 7,
  kImportRangeGroup = 8,
  kImportHeaderRowsLabel = 9,
  kImportHeaderRows = 10,
  kImportHeaderRowsSpin = 11,
  kImportSkipColumnsLabel = 12,
  kImportSkipColumns = 13,
  kImportSkipColumnsSpin = 14,
  kImportBottomRowLabel = 15,
  kImportBottomRow = 16,
  kImportBottomRowSpin = 17,
  kImportRightColumnLabel = 18,
  kImportRightColumn = 19,
  kImportRightColumnSpin = 20,
  kImportSheetLabel = 21,
  kImportSheet = 22,
  kImportDatesGroup = 23,
  kImportDateFormCheck = 24,
  kImportDateForm = 25,
  kImportFileDatesLabel = 26,
  kImportFileDates = 27,
  kImportDetectFileDates = 28,
  kImportTargetDatesLabel = 29,
  kImportTargetDates = 30,
  kImportSetTargetDates = 31,
  kImportUseDates = 32,
  kImportCompactCheck = 33,
  kImportCompaction = 34,
  kImportPreviewButton = 35,
  kImportPreview = 36,
};
inline constexpr int kImportDialogControls = kImportPreview;
// The four organization buttons from the first.
inline constexpr int kImportOrganizations = 4;
// The dialog's width in dialog units without and with the preview.
inline constexpr int kImportNarrowWidth = 200, kImportWideWidth = 330;

platform::DialogTemplate ImportDialogTemplate();
