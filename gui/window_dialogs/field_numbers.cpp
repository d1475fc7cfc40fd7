#include "gui/window_dialogs/field_numbers.h"

#include "gui/dialog.h"
#include "gui/dialog_field_rules.h"

bool QuietFieldNumber(EDialog& dialog, int n, int* out) {
  char text[kNumberFieldLength + 1];
  dialog.GetFieldText(n, text, kNumberFieldLength);
  double value = 0;
  if (ParseBoundedNumber(text, &value, true, kNoNumberBound, kNoNumberBound) != kNumberRead) return false;
  *out = static_cast<int>(value);
  return true;
}
