/*
 * Asks for a result name and a span of periods within one of two ranges, balanced or full. The
 * flag balancedOn_ decides through Range() which of the two is shown, stepped through and checked,
 * so it has to be set before any of these. Validate reads the fields into members, and
 * ApplyResults then copies them to the caller and remembers the flag.
 */
#include "gui/window_dialogs/panel_dialog.h"

#include <cstring>

namespace {

using platform::ControlKind;
using platform::kStyleNone;

// Dates show as dates, not entry numbers.
constexpr int kDateStyle = 1;

// Off at first; the last OK's state afterwards.
bool& RememberedBalanced() {
  static bool balanced = false;
  return balanced;
}

}  // namespace

// The calendar and both ranges are copied, but resultName and chosen stay the caller's and must
// outlive the dialog.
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

int PanelDialogClass::Run(WindowHost& host, char* resultName, int individuals, const CalendarScheme& calendar,
                          PanelPeriodRange balanced, PanelPeriodRange full, PanelPeriodRange* chosen) {
  PanelDialogClass dialog(host, resultName, individuals, calendar, balanced, full, chosen);
  // Any result of the modal run other than 1 counts as cancelled.
  return dialog.RunModal() == 1 ? 1 : 0;
}

platform::DialogTemplate PanelDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "Series-Form Panel";
  t.rect = {0, 0, 200, 110};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {40, 90, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {110, 90, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kResultLabel), "Result Series", kStyleNone, {8, 10, 60, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kResult), "", kStyleNone, {80, 8, 80, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kIndividualsLabel), "Individuals", kStyleNone, {8, 26, 60, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kIndividuals), "", platform::kStyleReadOnly, {80, 24, 40, 12}},
      {ControlKind::kStaticText, platform::DialogControlId(kPeriodsLabel), "Time Periods", kStyleNone, {8, 42, 60, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kFirst), "", kStyleNone, {80, 40, 40, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kFirstSpin), "", kStyleNone, {120, 40, 10, 12}},
      {ControlKind::kEdit, platform::DialogControlId(kLast), "", kStyleNone, {146, 40, 40, 12}},
      {ControlKind::kUpDown, platform::DialogControlId(kLastSpin), "", kStyleNone, {186, 40, 10, 12}},
      {ControlKind::kCheckBox, platform::DialogControlId(kBalanced), "Balanced Ranges Only?", kStyleNone, {8, 62, 180, 10}},
  };
  return t;
}

// Overwrites both fields with the ends of the current range, so periods typed before are lost when
// the check box changes. Entries are written as the calendar's text, not as numbers.
void PanelDialogClass::ShowRange() {
  SetFieldText(kFirst, calendar_.EntryToText(Range().first, true).c_str());
  SetFieldText(kLast, calendar_.EntryToText(Range().last, true).c_str());
}

void PanelDialogClass::InitDialog() {
  SetFieldTextF(kIndividuals, "%d", individuals_);
  // With no balanced range, such as the default 1 to 0, the box is cleared and disabled and its
  // own caption tells why. The full range is then the one in use.
  if (balanced_.Empty()) {
    balancedOn_ = false;
    SetCheck(kBalanced, 0);
    EnableControl(kBalanced, false);
    SetFieldText(kBalanced, "No Balanced Samples Can be Constructed");
  } else {
    balancedOn_ = RememberedBalanced();
    SetCheck(kBalanced, balancedOn_ ? 1 : 0);
  }
  // Has to follow the choice of balancedOn_ above, as Range() depends on it.
  ShowRange();
  FocusControl(kResult);
}

int PanelDialogClass::OnControl(int control, int message, int code) {
  if ((control == kFirstSpin || control == kLastSpin) && message == kControlStep) {
    const int field = control == kFirstSpin ? kFirst : kLast;
    // Both spins move within the whole range, not against each other; that the last period is not
    // before the first is checked in Validate.
    StepDateField(field, calendar_, code, Range().first, Range().last, field == kFirst ? Range().first : Range().last,
                  kDateStyle);
  } else if (control == kBalanced && !balanced_.Empty()) {
    ToggleCheck(kBalanced);
    balancedOn_ = IsChecked(kBalanced) != 0;
    ShowRange();
  }
  return 1;
}

// Stops at the first field that is refused. The results go into name_ and read_, so the caller's
// name and range stay untouched until ApplyResults.
int PanelDialogClass::Validate() {
  if (GetNameField(kResult, name_, true) != 0) return 0;
  if (GetDateField(kFirst, calendar_, Range().first, Range().last, &read_.first, false) != 0) return 0;
  // The first period just read is the lower bound here: in a range of 1 to 20 with a first period
  // of 5, the last may be 5 to 20. The first field must therefore be read before this one.
  if (GetDateField(kLast, calendar_, read_.first, Range().last, &read_.last, false) != 0) return 0;
  return 1;
}

void PanelDialogClass::ApplyResults() {
  RememberedBalanced() = balancedOn_;
  *chosen_ = read_;
  // Copies all 17 bytes whatever the name's length, so the caller's buffer must be at least that
  // big.
  std::memcpy(resultName_, name_, sizeof name_);
}
