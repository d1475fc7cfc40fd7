// A dialog's field readers and writers, buttons and combo boxes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/app/window_requests.h"
#include "gui/framework/date_field.h"
#include "gui/framework/dialog.h"
#include "gui/framework/dialog_field_rules.h"
#include "platform/dialog_units.h"

namespace {

// The readers read no further; the scratch buffer of short texts.
constexpr int kFieldTextLimit = 255;
// A name field's text is cut to this many characters, leading blanks counted, before the check, so
// GetNameField's caller provides 17 bytes.
constexpr int kNameLimit = 16;

bool BlanksOnly(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

// An invalid number or a missing window reads as an empty text, which the field readers take for a
// blank field.
std::string EDialog::Text(int n) const {
  if (!Valid(n) || window_ == platform::kNoWindow) return {};
  return Dialogs().Text(window_, const_cast<EDialog*>(this)->ControlToId(n));
}

// The readers pass this -1 on, so their callers learn that the field was refused but not why.
int EDialog::Refuse(int n, const char* message) {
  Requests().Alert(message);
  SelectFieldText(n, 0, 32767);
  FocusControl(n);
  return -1;
}

// Answers 0 for a number, 1 for a blank field that is not required and -1 after a refusal. The
// parser stores an out-of-range value too, so callers must go by the answer and not by *out.
int EDialog::GetRealField(int n, double* out, double max, bool required, double min) {
  // The cut leaves far more than kNumberFieldLength characters, so an overlong text is still
  // refused and not shortened to a different number.
  const std::string text = Text(n).substr(0, kFieldTextLimit);
  switch (ParseBoundedNumber(text.c_str(), out, required, min, max)) {
    case kNumberRead: return 0;
    case kNumberEmpty: return required ? Refuse(n, "Value must be provided") : 1;
    case kNumberTooSmall: return Refuse(n, "Value is too Small");
    case kNumberTooLarge: return Refuse(n, "Value is too Large");
    default: return Refuse(n, "Ill-Formatted Number");
  }
}

// Drops the number's fraction, adds step and writes the result back: 7.9 with step 5 and max 10
// becomes 7, then 12, then 10. Answers 0 when the text was refused, and the field then keeps it.
int EDialog::StepIntegerField(int n, int step, int min, int max, int emptyValue) {
  double value = 0;
  // No bounds go to the parser, so a number outside min to max is pulled into range instead of
  // being refused.
  const int read = GetRealField(n, &value, kNoNumberBound, false, kNoNumberBound);
  if (read < 0) return 0;
  // A blank field takes emptyValue as it is, with neither step nor bounds applied.
  long long next = emptyValue;
  if (read == 0) {
    // Clamped before the conversion: a long field may hold more than an int.
    constexpr double kLow = std::numeric_limits<int>::min(), kHigh = std::numeric_limits<int>::max();
    // Summed in long long, as the largest int plus a step of 1 would overflow an int; the last
    // clamp brings it back.
    next = static_cast<long long>(std::trunc(std::clamp(value, kLow, kHigh))) + step;
    if (min != kNoIntegerBound && next < min) next = min;
    if (max != kNoIntegerBound && next > max) next = max;
    next = std::clamp<long long>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  }
  SetFieldTextF(n, "%ld", static_cast<int>(next));
  return 1;
}

int EDialog::GetNameField(int n, char* out, bool required) {
  const std::string text = Text(n).substr(0, kNameLimit);
  if (BlanksOnly(text)) {
    out[0] = '\0';
    return required ? Refuse(n, "Name must be provided") : 1;
  }
  switch (CheckNameText(text.c_str(), out, static_cast<int>(text.size()))) {
    case kNameRead: return 0;
    case kNameBlankWithin: return Refuse(n, "Blank within Name");
    case kNameStartNotLetter: return Refuse(n, "Start Name with Letter");
    default: return Refuse(n, "Illegal Character in Name");
  }
}

int EDialog::IsFieldEmpty(int n) { return BlanksOnly(Text(n).substr(0, kNumberFieldLength)) ? 1 : 0; }

// The direct way writes up to length characters and a terminator, so buffer needs length + 1
// bytes; a length above 255 takes it too, as scratch could not supply the copy. The other way
// writes exactly length bytes, zeros behind the text: "abc" with length 5 gives three letters and
// two zeros.
void EDialog::GetFieldText(int n, char* buffer, int length, bool direct) {
  if (!buffer || length < 0) return;
  const std::string text = Text(n);
  if (direct || length > kFieldTextLimit) {
    const std::size_t size = std::min(text.size(), static_cast<std::size_t>(length));
    std::memcpy(buffer, text.data(), size);
    buffer[size] = '\0';
    return;
  }
  char scratch[kFieldTextLimit + 1] = {};
  std::memcpy(scratch, text.data(), std::min(text.size(), static_cast<std::size_t>(kFieldTextLimit)));
  std::memcpy(buffer, scratch, static_cast<std::size_t>(length));
}

void EDialog::SetFieldText(int n, const char* text) {
  if (!Valid(n) || window_ == platform::kNoWindow) return;
  Dialogs().SetText(window_, ControlToId(n), text ? text : "");
  FitCheckBox(n);
}

void EDialog::SelectFieldText(int n, int start, int end) {
  if (Valid(n) && window_ != platform::kNoWindow) Dialogs().SelectText(window_, ControlToId(n), start, end);
}

void EDialog::FocusControl(int n) {
  if (!Valid(n)) return;
  focus_ = n;
  if (window_ != platform::kNoWindow) Dialogs().FocusControl(window_, ControlToId(n));
}

void EDialog::SetDateField(int n, const CalendarScheme& calendar, int entry, int lowest, int highest, int style) {
  SetFieldText(n, DateFieldText(calendar, entry, lowest, highest, style != 0).c_str());
}

int EDialog::GetDateField(int n, const CalendarScheme& calendar, int lowest, int highest, int* result,
                          bool emptyAllowed) {
  const DateFieldValue read = ReadDateField(Text(n), calendar, lowest, highest, emptyAllowed);
  if (read.status < 0) return Refuse(n, read.error.c_str());
  *result = read.entry;
  return read.status;
}

int EDialog::StepDateField(int n, const CalendarScheme& calendar, int step, int lowest, int highest,
                           int defaultEntry, int style) {
  // The :: is needed: inside the class the plain name finds this method, not the free function.
  const DateFieldStep next = ::StepDateField(Text(n), calendar, step, lowest, highest, defaultEntry, style != 0);
  if (!next.ok) {
    Refuse(n, next.error.c_str());
    return 0;
  }
  SetFieldText(n, next.text.c_str());
  return 1;
}

int EDialog::IsChecked(int n) {
  if (!Valid(n) || window_ == platform::kNoWindow) return 0;
  return Dialogs().IsChecked(window_, ControlToId(n)) ? 1 : 0;
}

void EDialog::SetCheck(int n, int state) {
  if (Valid(n) && window_ != platform::kNoWindow) Dialogs().SetCheck(window_, ControlToId(n), state != 0);
}

void EDialog::ToggleCheck(int n) { SetCheck(n, !IsChecked(n)); }

void EDialog::SetRadioGroup(int n, int count, int k) {
  // k counts from 0 within the group: n 5, count 3 and k 1 check control 6 and clear 5 and 7.
  for (int i = 0; i < count; ++i) SetCheck(n + i, i == k);
}

void EDialog::ResetCombo(int n) {
  if (Valid(n) && window_ != platform::kNoWindow) Dialogs().ClearItems(window_, ControlToId(n));
}

int EDialog::GetComboCount(int n) {
  if (!Valid(n) || window_ == platform::kNoWindow) return 0;
  return Dialogs().ItemCount(window_, ControlToId(n));
}

int EDialog::GetComboSelection(int n) {
  if (!Valid(n) || window_ == platform::kNoWindow) return -1;
  return Dialogs().Selection(window_, ControlToId(n));
}

void EDialog::SetComboSelection(int n, int index) {
  if (Valid(n) && window_ != platform::kNoWindow) Dialogs().SelectItem(window_, ControlToId(n), index);
}

// Adds one item per line. The cut applies to the whole text, not to each item; a line break at the
// end adds an empty last item, and null adds a single empty one.
void EDialog::AddComboItems(int n, const char* text) {
  if (!Valid(n) || window_ == platform::kNoWindow) return;
  const std::string all = std::string(text ? text : "").substr(0, kFieldTextLimit);
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = all.find('\n', start);
    items.push_back(all.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  Dialogs().AddItems(window_, ControlToId(n), items);
}

void EDialog::FillComboFromEnumerator(int n, ComboEnumerator enumerator, void* context) {
  if (!Valid(n) || window_ == platform::kNoWindow || !enumerator) return;
  char buffer[kFieldTextLimit + 1];
  std::vector<std::string> items;
  for (int index = 0;; ++index) {
    // Emptied before each call, so an enumerator that writes nothing yields an empty item, not the
    // previous text again.
    buffer[0] = '\0';
    if (!enumerator(index, context, buffer)) break;
    buffer[kFieldTextLimit] = '\0';
    items.emplace_back(buffer);
  }
  Dialogs().AddItems(window_, ControlToId(n), items);
}

void EDialog::FitCheckBox(int n) {
  const platform::DialogControl* c = records_[n].control;
  if (c && window_ != platform::kNoWindow) FitCheckBoxToText(Dialogs(), window_, *c);
}

void FitCheckBoxToText(platform::DialogSystem& dialogs, platform::WindowId dialog,
                       const platform::DialogControl& control) {
  if (control.kind != platform::ControlKind::kCheckBox && control.kind != platform::ControlKind::kRadioButton) return;
  if (control.style & platform::kStyleAuto) return;
  std::string caption = dialogs.Text(dialog, control.id);
  if (!caption.empty()) caption.pop_back();
  const platform::DialogBaseUnits base = dialogs.BaseUnits(dialog);
  platform::Rect r = dialogs.ControlRect(dialog, control.id);
  // The box gets 16 horizontal dialog units and 4 pixels beside the text: with a base unit of 6
  // that is 24 + 4 = 28 pixels.
  r.width = dialogs.TextWidth(dialog, caption) + platform::MulDivRounded(16, base.x, 4) + 4;
  dialogs.MoveControl(dialog, control.id, r);
}
