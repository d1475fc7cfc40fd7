/*
 * Reads one field as either a number or the missing value. Validate does both the check and the
 * storing: it tries the text as NA first and as a number second, and writes the result straight
 * through the caller's pointer. There is no separate step for applying results.
 */
#include "gui/window_dialogs/value_find_dialog.h"

#include <cctype>
#include <string_view>

#include "core/text/na_value.h"

namespace {

using platform::ControlKind;

// The longest text the value field is read as.
constexpr int kValueTextLength = 10;

// Drops spaces at both ends and ignores case, so " na " matches while "NAN" and "N A" do not. The
// casts matter because toupper is undefined for a negative char.
bool IsMissingValueText(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text.size() == 2 && std::toupper(static_cast<unsigned char>(text[0])) == 'N' &&
         std::toupper(static_cast<unsigned char>(text[1])) == 'A';
}

}  // namespace

int ValueFindDialogClass::GetHelpTopic(int* context, const char** topic) {
  *topic = "dialogdatavaluefind";
  return 1;
}

// The pointer is kept and written in Validate, so the double must outlive the dialog.
ValueFindDialogClass::ValueFindDialogClass(WindowHost& host, double* value)
    : EDialog(host, Template(), kControls), value_(value) {}

platform::DialogTemplate ValueFindDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Data Value Find";
  t.rect = {0, 0, 160, 62};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {24, 42, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {86, 42, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kValueLabel), "Value to Find:", platform::kStyleNone, {8, 10, 56, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kValueField), "", platform::kStyleNone, {66, 8, 86, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kMissingNote), "Use NA for missing value", platform::kStyleNone,
       {66, 24, 86, 8}},
  };
  return t;
}

int ValueFindDialogClass::Validate() {
  // One byte more than the length, for the terminator.
  char text[kValueTextLength + 1];
  GetFieldText(kValueField, text, kValueTextLength);
  // Tested before the number is read, so that NA is stored as NAValue and never reaches the
  // numeric reader.
  if (IsMissingValueText(text)) {
    *value_ = NAValue;
    return 1;
  }
  double number = 0;
  // A number is required but has no bounds. On a refusal *value_ keeps what it had.
  if (GetRealField(kValueField, &number, kNoNumberBound, true, kNoNumberBound) != 0) return 0;
  *value_ = number;
  return 1;
}

int RunValueFindDialog(WindowHost& host, double* value) {
  ValueFindDialogClass dialog(host, value);
  return dialog.RunModal();
}
