/*
 * Edits two numbers, either of which may be empty, through the caller's pointers. InitDialog shows
 * the incoming values, the spins step the field texts, and Validate reads the fields into members
 * with a flag for each empty one. ApplyResults turns those flags and numbers into the caller's
 * values, so it relies on Validate having run.
 */
#include "gui/window_dialogs/report_format_dialog.h"

#include "core/app/window_requests.h"
#include "gui/framework/dialog_field_rules.h"
#include "gui/window_dialogs/field_numbers.h"

namespace {

using platform::ControlKind;
using platform::kStyleNone;

constexpr const char* kNeitherWidth = "Either Number Width or Decimal Width is Needed";

}  // namespace

// The pointers are read in InitDialog and written in ApplyResults, so both ints must outlive the
// dialog.
ReportFormatDialogClass::ReportFormatDialogClass(WindowHost& host, int* width, int* decimals)
    : EDialog(host, Template(), kControls), width_(width), decimals_(decimals) {}

platform::DialogTemplate ReportFormatDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Report Formatting";
  t.rect = {0, 0, 150, 72};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {18, 52, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {80, 52, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kWidthLabel), "Number Width", kStyleNone, {10, 12, 60, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kWidth), "", platform::kStyleNumber, {76, 10, 40, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kWidthSpin), "", kStyleNone, {116, 10, 10, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kDecimalsLabel), "Decimal Width", kStyleNone, {10, 30, 60, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kDecimals), "", platform::kStyleNumber, {76, 28, 40, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kDecimalsSpin), "", kStyleNone, {116, 28, 10, 12}},
  };
  return t;
}

void ReportFormatDialogClass::InitDialog() {
  // A width of 0 or less leaves its field empty, while 0 decimals is a real choice and is shown;
  // only a negative count is empty there.
  if (*width_ > 0) SetFieldTextF(kWidth, "%d", *width_);
  if (*decimals_ >= 0) SetFieldTextF(kDecimals, "%d", *decimals_);
}

void ReportFormatDialogClass::Step(int n, int step, int minimum) {
  if (IsFieldEmpty(n)) {
    // A step down from an empty field leaves it empty.
    if (step > 0) SetFieldTextF(n, "%d", minimum);
    return;
  }
  int value = 0;
  // Text that doesn't read as a number is left as typed, with no message.
  if (!QuietFieldNumber(*this, n, &value)) return;
  // For the width, with its minimum of 4, a step down takes 5 to 4 and 4 to empty, and a step up
  // from empty gives 4. The maximum is not looked at here but in Validate.
  if (step < 0 && value <= minimum) ClearFieldText(n);
  else SetFieldTextF(n, "%d", step > 0 ? value + 1 : value - 1);
}

int ReportFormatDialogClass::OnControl(int control, int message, int code) {
  if (message != kControlStep) return 1;
  if (control == kWidthSpin) Step(kWidth, code, kMinimumWidth);
  if (control == kDecimalsSpin) Step(kDecimals, code, kMinimumDecimals);
  return 1;
}

int ReportFormatDialogClass::Validate() {
  // The fields are not required, so there are three outcomes: negative for a refused entry, 1 for
  // an empty field, and otherwise a number within the bounds.
  widthEmpty_ = GetRealField(kWidth, &readWidth_, kMaximumWidth, false, kMinimumWidth);
  if (widthEmpty_ < 0) return 0;
  decimalsEmpty_ = GetRealField(kDecimals, &readDecimals_, kMaximumDecimals, false, kMinimumDecimals);
  if (decimalsEmpty_ < 0) return 0;
  // One empty field is fine, two are not: the focus goes back to the width and the dialog stays
  // unaccepted.
  if (widthEmpty_ == 1 && decimalsEmpty_ == 1) {
    Requests().Alert(kNeitherWidth);
    FocusControl(kWidth);
    return 0;
  }
  return 1;
}

// An empty field goes back as -1, which InitDialog shows as empty again the next time.
void ReportFormatDialogClass::ApplyResults() {
  *width_ = widthEmpty_ == 1 ? -1 : static_cast<int>(readWidth_);
  *decimals_ = decimalsEmpty_ == 1 ? -1 : static_cast<int>(readDecimals_);
}

int RunReportFormatDialog(WindowHost& host, int* width, int* decimals) {
  ReportFormatDialogClass dialog(host, width, decimals);
  return dialog.RunModal();
}
