/*
 * Builds the fixed layout of the import dialog as data: Make turns one row of kind, control
 * number, text, style and rectangle into a control, and ImportDialogTemplate lists the rows and
 * returns the whole template by value. The dialog is constructed from it, and TogglePreview asks
 * for it again to keep the height when the width changes.
 */
#include "gui/import/import_dialog_template.h"

namespace {

using platform::ControlKind;
using platform::DialogControl;
using platform::DialogControlId;
using platform::Rect;

// The number goes through DialogControlId, so the rows below use the enum's values while each
// control carries its template id: 1 stays 1, and 10 becomes 1010.
DialogControl Make(ControlKind kind, int n, const char* text, unsigned style, Rect rect) {
  return {kind, DialogControlId(n), text, style, rect};
}

}  // namespace

platform::DialogTemplate ImportDialogTemplate() {
  using K = ControlKind;
  constexpr unsigned kNone = platform::kStyleNone, kAuto = platform::kStyleAuto;
  platform::DialogTemplate t;
  t.title = "Spreadsheet Import/Conversion";
  // The narrow width of 200 leaves out the preview, which starts at 204; TogglePreview widens the
  // dialog to 330, enough for the preview's right edge at 204 + 122 = 326.
  t.rect = {0, 0, kImportNarrowWidth, 304};
  // Rectangles give left, top, width and height in dialog units. Each spin button starts where its
  // edit field ends, as 128 + 30 = 158, and shares its top and height, so the two must be moved
  // together. The use-dates box and the preview start hidden, because InitDialog decides whether
  // the first is offered and TogglePreview shows the second. The letter after an ampersand is the
  // access key, and no two captions here share one.
  t.controls = {
      Make(K::kPushButton, kImportOk, "OK", platform::kStyleDefault, {90, 284, 50, 14}),
      Make(K::kPushButton, kImportCancel, "Cancel", kNone, {146, 284, 50, 14}),
      Make(K::kGroupBox, kImportOrganizationGroup, "Data Organization", kNone, {4, 4, 192, 58}),
      Make(K::kRadioButton, kImportByColumns, "Down Page (Organized by Columns)", kNone, {10, 14, 180, 10}),
      Make(K::kRadioButton, kImportByRows, "Across Page (Organized by Rows)", kNone, {10, 26, 180, 10}),
      Make(K::kRadioButton, kImportSeriesOnLines, "&Single Series, Multiple Lines", kNone, {10, 38, 180, 10}),
      Make(K::kRadioButton, kImportObservationOnLines, "Single Observation, &Multiple Lines", kNone, {10, 50, 180, 10}),
      Make(K::kGroupBox, kImportRangeGroup, "Cell Range", kNone, {4, 64, 192, 68}),
      Make(K::kStaticText, kImportHeaderRowsLabel, "Header Rows Before Data/Labels", kNone, {10, 76, 116, 10}),
      Make(K::kEdit, kImportHeaderRows, "", platform::kStyleNumber, {128, 74, 30, 12}),
      Make(K::kUpDown, kImportHeaderRowsSpin, "", kNone, {158, 74, 10, 12}),
      Make(K::kStaticText, kImportSkipColumnsLabel, "Columns to Skip", kNone, {10, 90, 116, 10}),
      Make(K::kEdit, kImportSkipColumns, "", platform::kStyleNumber, {128, 88, 30, 12}),
      Make(K::kUpDown, kImportSkipColumnsSpin, "", kNone, {158, 88, 10, 12}),
      Make(K::kStaticText, kImportBottomRowLabel, "Bottom Row", kNone, {10, 104, 116, 10}),
      Make(K::kEdit, kImportBottomRow, "", platform::kStyleNumber, {128, 102, 30, 12}),
      Make(K::kUpDown, kImportBottomRowSpin, "", kNone, {158, 102, 10, 12}),
      Make(K::kStaticText, kImportRightColumnLabel, "Right Column", kNone, {10, 118, 116, 10}),
      Make(K::kEdit, kImportRightColumn, "", platform::kStyleNumber, {128, 116, 30, 12}),
      Make(K::kUpDown, kImportRightColumnSpin, "", kNone, {158, 116, 10, 12}),
      Make(K::kStaticText, kImportSheetLabel, "Sheet", kNone, {10, 138, 30, 10}),
      Make(K::kDropDownList, kImportSheet, "", kNone, {44, 136, 150, 60}),
      Make(K::kGroupBox, kImportDatesGroup, "Dates", kNone, {4, 152, 192, 88}),
      Make(K::kCheckBox, kImportDateFormCheck, "&Date Form", kAuto, {10, 163, 60, 10}),
      Make(K::kEdit, kImportDateForm, "", kNone, {74, 162, 60, 12}),
      Make(K::kStaticText, kImportFileDatesLabel, "File:", kNone, {10, 178, 36, 10}),
      Make(K::kStaticText, kImportFileDates, "", kNone, {48, 178, 146, 10}),
      Make(K::kPushButton, kImportDetectFileDates, "Detect &File Dates", kNone, {10, 190, 90, 14}),
      Make(K::kStaticText, kImportTargetDatesLabel, "Target:", kNone, {10, 208, 36, 10}),
      Make(K::kStaticText, kImportTargetDates, "", kNone, {48, 208, 146, 10}),
      Make(K::kPushButton, kImportSetTargetDates, "Set &Target Dates", kNone, {10, 220, 90, 14}),
      Make(K::kCheckBox, kImportUseDates, "&Use Dates", kAuto | platform::kStyleHidden, {106, 222, 86, 10}),
      Make(K::kCheckBox, kImportCompactCheck, "&Compact Data", kAuto, {10, 246, 70, 10}),
      Make(K::kDropDownList, kImportCompaction, "", kNone, {84, 244, 110, 80}),
      Make(K::kPushButton, kImportPreviewButton, "Show Preview", kNone, {10, 264, 70, 14}),
      Make(K::kDialogTable, kImportPreview, "",
           platform::kStyleHidden | platform::kStyleHScroll | platform::kStyleVScroll, {204, 8, 122, 290}),
  };
  return t;
}
