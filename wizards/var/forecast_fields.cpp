/*
 * Checks the range fields of a forecast dialog and turns fields into options of the instruction
 * being built. The Add functions append to the shared list behind WizardOptions(), so the caller
 * must have started that list, and the order of calls is the order of the options. A blank or
 * unreadable field adds no option and raises no alert; refusing bad input is left to the dialog's
 * validation.
 */
#include "wizards/var/forecast_fields.h"

#include <string>

#include "core/app/window_requests.h"
#include "core/text/format.h"
#include "gui/framework/dialog.h"
#include "gui/framework/dialog_field_rules.h"
#include "language/values/workspace_calendar.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_text.h"

namespace {

// The entry of a date field; kNoIntegerBound when blank or no date.
int ForecastDate(EDialog& dialog, int n) {
  // Starts as no date, so a field from which no entry is read still counts as blank.
  int entry = kNoIntegerBound;
  if (dialog.GetDateField(n, WorkspaceCalendar(), kNoIntegerBound, kNoIntegerBound, &entry, true) < 0)
    return kNoIntegerBound;
  return entry;
}

// The whole number in a field; kNoIntegerBound when blank or no number.
int ForecastSteps(EDialog& dialog, int n) {
  double value = 0;
  if (dialog.GetRealField(n, &value, kNoNumberBound, false, kNoNumberBound) != 0) return kNoIntegerBound;
  // A fraction is cut off: 12.7 gives 12 steps.
  return static_cast<int>(value);
}

// The format must contain exactly one %s.
void AddForecastOption(const char* format, const std::string& value) {
  char option[300];
  FormatToBuffer(option, sizeof option, format, value.c_str());
  WizardOptions().Add(option);
}

void AddStepsOption(int steps) {
  char option[64];
  FormatToBuffer(option, sizeof option, "STEPS=%ld", steps);
  WizardOptions().Add(option);
}

}  // namespace

int CheckRangeOrSteps(EDialog& dialog, int start, int end, int steps) {
  // Tests only for blank fields; whether their contents are usable is not judged here.
  if (!dialog.IsFieldEmpty(end) || !dialog.IsFieldEmpty(steps)) return 1;
  Requests().Alert("You need to provide either a range or number of steps");
  dialog.FocusControl(dialog.IsFieldEmpty(start) ? steps : end);
  return 0;
}

void AddForecastRangeOptions(EDialog& dialog, int start, int end, int steps) {
  const CalendarScheme& calendar = WorkspaceCalendar();
  const int first = ForecastDate(dialog, start);
  const int last = ForecastDate(dialog, end);
  if (first != kNoIntegerBound) AddForecastOption("FROM=%s", calendar.EntryToText(first, true));
  // An end date wins over steps: with both filled in only TO= is added.
  if (last != kNoIntegerBound)
    AddForecastOption("TO=%s", calendar.EntryToText(last, true));
  else
    AddForecastStepsOption(dialog, steps);
}

void AddForecastStepsOption(EDialog& dialog, int steps) {
  const int count = ForecastSteps(dialog, steps);
  if (count != kNoIntegerBound) AddStepsOption(count);
}

void AddNamedOption(EDialog& dialog, int n, const char* key) {
  // Room for a name of 16 characters and the terminator.
  char name[17] = {};
  if (dialog.GetNameField(n, name, false) != 0) return;
  char option[64];
  FormatToBuffer(option, sizeof option, "%s=%s", key, name);
  WizardOptions().Add(option);
}

int AddShowOptions(EDialog& dialog, int show, int title, std::size_t limit) {
  // A combo without a selection counts as None.
  const int choice = dialog.GetComboSelection(show) < 0 ? kShowNone : dialog.GetComboSelection(show);
  if (choice == kShowOutput) WizardOptions().Add("PRINT");
  // The title is cut before it is quoted, so the quotes do not count towards the limit.
  if (choice == kShowWindow)
    WizardOptions().Add(("WINDOW=" + QuotedText(dialog.GetFieldString(title).substr(0, limit), '\'')).c_str());
  return choice;
}
