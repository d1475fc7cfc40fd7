#include "gui/window_dialogs/panel_dialog.h"

#include <cstring>

namespace {

using platform::ControlKind;
using platform::kStyleNone;

// A label the dialog never addresses.
constexpr int kUnnumberedLabel = -1;
// Dates show as dates, not entry numbers.
constexpr int kDateStyle = 1;

// Balanced ranges at first.
bool& RememberedBalanced() {
  static bool balanced = true;
  return balanced;
}

}  // namespace

PanelDialogClass::PanelDialogClass(WindowHost& host, char* resultName, int individuals,
                                   const CalendarScheme& calendar, PanelPeriodRange balanced, PanelPeriodRange full,
                                   PanelPeriodRange* chosen)
    : EDialog(host, Template(), kControls),
      resultName_(resultName),
      individuals_(individuals),
      calendar_(calendar),
      balanced_(balanced),
      full_(full),
      chosen_(chosen) {}

platform::DialogTemplate PanelDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Series-Form Panel";
  t.rect = {0, 0, 200, 110};
  t.controls = {
      {ControlKind::kPushButton, 1, "OK", platform::kStyleDefault, {40, 90, 50, 14}},
      {ControlKind::kPushButton, 2, "Cancel", kStyleNone, {110, 90, 50, 14}},
      {ControlKind::kStaticText, 1003, "Result Series", kStyleNone, {8, 10, 60, 8}},
      {ControlKind::kEdit, 1004, "", kStyleNone, {80, 8, 80, 12}},
      {ControlKind::kStaticText, 1005, "Individuals", kStyleNone, {8, 26, 60, 8}},
      {ControlKind::kEdit, 1006, "", platform::kStyleReadOnly, {80, 24, 40, 12}},
      {ControlKind::kStaticText, 1007, "Periods from", kStyleNone, {8, 42, 60, 8}},
      {ControlKind::kEdit, 1008, "", kStyleNone, {80, 40, 40, 12}},
      {ControlKind::kUpDown, 1009, "", kStyleNone, {120, 40, 10, 12}},
      {ControlKind::kStaticText, kUnnumberedLabel, "to", kStyleNone, {134, 42, 10, 8}},
      {ControlKind::kEdit, 1010, "", kStyleNone, {146, 40, 40, 12}},
      {ControlKind::kUpDown, 1011, "", kStyleNone, {186, 40, 10, 12}},
      {ControlKind::kCheckBox, 1012, "Balanced Ranges Only?", kStyleNone, {8, 62, 180, 10}},
  };
  return t;
}

void PanelDialogClass::ShowRange() {
  SetFieldText(kFirst, calendar_.EntryToText(Range().first, true).c_str());
  SetFieldText(kLast, calendar_.EntryToText(Range().last, true).c_str());
}

void PanelDialogClass::InitDialog() {
  SetFieldTextF(kIndividuals, "%d", individuals_);
  if (balanced_.Empty()) {
    balancedOn_ = false;
    SetCheck(kBalanced, 0);
    EnableControl(kBalanced, false);
    SetFieldText(kBalanced, "No Balanced Samples Can be Constructed");
  } else {
    balancedOn_ = RememberedBalanced();
    SetCheck(kBalanced, balancedOn_ ? 1 : 0);
  }
  ShowRange();
  FocusControl(kResult);
}

int PanelDialogClass::OnControl(int control, int message, int code) {
  if ((control == kFirstSpin || control == kLastSpin) && message == kControlStep) {
    const int field = control == kFirstSpin ? kFirst : kLast;
    StepDateField(field, calendar_, code, full_.first, full_.last, field == kFirst ? Range().first : Range().last,
                  kDateStyle);
  } else if (control == kBalanced && !balanced_.Empty()) {
    ToggleCheck(kBalanced);
    balancedOn_ = IsChecked(kBalanced) != 0;
    ShowRange();
  }
  return 1;
}

int PanelDialogClass::Validate() {
  if (GetNameField(kResult, name_, true) != 0) return 0;
  if (GetDateField(kFirst, calendar_, full_.first, full_.last, &read_.first, false) != 0) return 0;
  if (GetDateField(kLast, calendar_, full_.first, full_.last, &read_.last, false) != 0) return 0;
  return 1;
}

void PanelDialogClass::ApplyResults() {
  if (!balanced_.Empty()) RememberedBalanced() = balancedOn_;
  *chosen_ = read_;
  std::memcpy(resultName_, name_, sizeof name_);
}
