/*
 * Shows a series editor's layout in three fields and hands the accepted figures back to the
 * document. InitDialog fills the fields, and the spins rewrite field text without touching the
 * document. Validate checks the fields and stores them in the members, and ApplyResults passes
 * those members to SetLayout, so it needs a successful Validate before it. An empty field travels
 * through all of this as -1.
 */
#include "gui/series_edit/data_edit_dialog.h"

#include "core/app/window_requests.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/series_edit/ts_edit_document.h"

namespace {

using platform::ControlKind;

// Characters a layout field is read as.
constexpr int kLayoutFieldLength = 16;

// The field's whole number: 1 read (*out, -1 when empty), 0 not a number.
int ReadLayoutField(EDialog& dialog, int n, int* out) {
  // The extra byte leaves room for the terminator after a full field.
  char text[kLayoutFieldLength + 1];
  dialog.GetFieldText(n, text, kLayoutFieldLength);
  double value = 0;
  const int status = ParseBoundedNumber(text, &value, false, kNoNumberBound, kNoNumberBound);
  // An empty field counts as read, so callers tell it from a bad entry by the -1 and not by the
  // status.
  if (status == kNumberEmpty) {
    *out = -1;
    return 1;
  }
  if (status != kNumberRead) return 0;
  *out = static_cast<int>(value);
  return 1;
}

}  // namespace

DataEditDialogClass::DataEditDialogClass(WindowHost& host, TSEditDocument& document)
    : EDialog(host, Template(), kControls), document_(document) {}

platform::DialogTemplate DataEditDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Data Editor Layout";
  t.rect = {0, 0, 150, 84};
  // Labels start two units below the top of their row. The spin begins at 122, where the field
  // ends (82 + 40).
  const auto label = [](int id, const char* text, int y) {
    return platform::DialogControl{ControlKind::kStaticText, id, text, platform::kStyleNone, {8, y + 2, 70, 8}};
  };
  const auto field = [](int id, int y) {
    return platform::DialogControl{ControlKind::kEdit, id, "", platform::kStyleNumber, {82, y, 40, 12}};
  };
  const auto spin = [](int id, int y) {
    return platform::DialogControl{ControlKind::kUpDown, id, "", platform::kStyleNone, {122, y, 10, 12}};
  };
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {20, 64, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {80, 64, 50, 14}},
      label(platform::DialogControlId(kRowLengthLabel), "Numbers Per Row", 8),
      field(platform::DialogControlId(kRowLength), 8),
      spin(platform::DialogControlId(kRowLengthSpin), 8),
      label(platform::DialogControlId(kNumberWidthLabel), "Number Width", 24),
      field(platform::DialogControlId(kNumberWidth), 24),
      spin(platform::DialogControlId(kNumberWidthSpin), 24),
      label(platform::DialogControlId(kDecimalWidthLabel), "Decimal Width", 40),
      field(platform::DialogControlId(kDecimalWidth), 40),
      spin(platform::DialogControlId(kDecimalWidthSpin), 40),
  };
  return t;
}

void DataEditDialogClass::InitDialog() {
  // The requested length only decides whether the field is filled; the number shown is the one the
  // document lays out with.
  if (document_.RequestedRowLength() > 0) SetFieldTextF(kRowLength, "%d", document_.ObservationsPerRow());
  if (document_.NumberWidth() > 0) SetFieldTextF(kNumberWidth, "%d", document_.NumberWidth());
  // Zero decimals is a real setting, so only a negative width leaves this field empty, while a
  // number width of 0 does.
  if (document_.DecimalWidth() >= 0) SetFieldTextF(kDecimalWidth, "%d", document_.DecimalWidth());
}

// With a calendar row length of 12, up goes 5 to 6, 12 to 24 and 30 to 36; down goes 30 to 24, 24
// to 12 and 12 to 11. Below one calendar row, or without a calendar length, the step is one. A
// field that is not a number stays as it is.
void DataEditDialogClass::StepRowLength(int up) {
  int n = 0;
  if (!ReadLayoutField(*this, kRowLength, &n)) return;
  const int r = document_.CalendarRowLength();
  int result = 0;
  // An empty field reads as -1 and lands here: up starts at 1, down leaves it empty.
  if (n <= 0) {
    result = up ? 1 : 0;
  } else if (up) {
    result = r < 1 || n < r ? n + 1 : (n / r + 1) * r;
  } else if (n > 1) {
    // Dividing n - 1 makes an exact multiple move down: 24 gives 23 / 12 * 12 = 12, where 24 / 12
    // * 12 would stay at 24.
    result = r < 1 || n - 1 < r ? n - 1 : (n - 1) / r * r;
  }
  // Stepping down from 1 leaves result at 0, which empties the field.
  if (result <= 0)
    ClearFieldText(kRowLength);
  else
    SetFieldTextF(kRowLength, "%d", result);
}

void DataEditDialogClass::StepWidth(int n, int up, int least) {
  int value = 0;
  if (!ReadLayoutField(*this, n, &value)) return;
  if (up) {
    // An empty field reads as -1, below either least value, so the first step up gives 4 for the
    // number width and 0 for the decimals. From there it adds one.
    SetFieldTextF(n, "%d", value < least ? least : value + 1);
  } else if (value <= least) {
    ClearFieldText(n);
  } else {
    SetFieldTextF(n, "%d", value - 1);
  }
}

int DataEditDialogClass::OnControl(int control, int message, int code) {
  // Only the sign of code matters: one event moves the field one step, whatever its size.
  if (message != kControlStep || code == 0) return 1;
  const int up = code > 0 ? 1 : 0;
  switch (control) {
    case kRowLengthSpin: StepRowLength(up); break;
    case kNumberWidthSpin: StepWidth(kNumberWidth, up, kLeastNumberWidth); break;
    case kDecimalWidthSpin: StepWidth(kDecimalWidth, up, kLeastDecimals); break;
    default: break;
  }
  return 1;
}

int DataEditDialogClass::Validate() {
  double value = 0;
  if (GetRealField(kRowLength, &value, kNoNumberBound, false, 0) < 0) return 0;
  if (GetRealField(kNumberWidth, &value, kNoNumberBound, false, kLeastNumberWidth) < 0) return 0;
  if (GetRealField(kDecimalWidth, &value, kNoNumberBound, false, kLeastDecimals) < 0) return 0;
  // The row length may stay empty, but one of the two widths has to be given.
  if (IsFieldEmpty(kNumberWidth) && IsFieldEmpty(kDecimalWidth)) {
    Requests().Alert("Either Number Width or Decimal Width is Needed");
    FocusControl(kNumberWidth);
    return 0;
  }
  // The members are set only after all checks have passed, so a refused OK leaves them unchanged.
  // GetRealField's value is not used; this second reading supplies the -1 for empty fields.
  ReadLayoutField(*this, kRowLength, &rowLength_);
  ReadLayoutField(*this, kNumberWidth, &numberWidth_);
  ReadLayoutField(*this, kDecimalWidth, &decimalWidth_);
  return 1;
}

void DataEditDialogClass::ApplyResults() { document_.SetLayout(rowLength_, numberWidth_, decimalWidth_); }

int RunDataEditDialog(WindowHost& host, TSEditDocument& document) {
  DataEditDialogClass dialog(host, document);
  return dialog.RunModal();
}
