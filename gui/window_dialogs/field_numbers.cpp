/*
 * Reads the field as a double first and converts it to int only once the text has been accepted.
 */
#include "gui/window_dialogs/field_numbers.h"

#include <cmath>

#include "core/app/window_requests.h"
#include "gui/framework/dialog.h"
#include "gui/framework/dialog_field_rules.h"

bool QuietFieldNumber(EDialog& dialog, int n, int* out) {
  char text[kNumberFieldLength + 1];
  dialog.GetFieldText(n, text, kNumberFieldLength);
  double value = 0;
  // No bounds apply, and the cast below drops a fraction: 2.7 gives 2. On failure *out keeps its
  // value.
  if (ParseBoundedNumber(text, &value, true, kNoNumberBound, kNoNumberBound) != kNumberRead) return false;
  *out = static_cast<int>(value);
  return true;
}

bool ReadWholeNumberField(EDialog& dialog, int n, int low, int high, int* out) {
  double v = 0;
  // The upper bound is passed before the lower one.
  if (dialog.GetRealField(n, &v, high, true, low) != 0) return false;
  // 2.5 differs from its floor, 2, and is refused; 3.0 passes as 3.
  if (v != std::floor(v)) {
    Requests().Alert("Ill-Formatted Number");
    dialog.SelectFieldText(n, 0, 32767);
    dialog.FocusControl(n);
    return false;
  }
  *out = static_cast<int>(v);
  return true;
}
