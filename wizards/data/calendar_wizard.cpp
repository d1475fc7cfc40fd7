/*
 * Turns a calendar scheme into a CALENDAR line in the input window. RunCalendarWizard has the date
 * dialog fill the scheme, then hands it to WriteCalendarInstruction, where AddFrequencyOption both
 * adds the frequency option and tells how many parts the start date has. The writer does not open
 * or close the insertion itself; its caller must do so around it, which lets other lines join the
 * same insertion.
 */
#include "wizards/data/calendar_wizard.h"

#include "core/calendar/calendar_scheme.h"
#include "gui/framework/string_array.h"
#include "gui/window_dialogs/date_dialog.h"
#include "wizards/framework/text_window_sink.h"
#include "wizards/framework/wizard_text.h"

namespace {

// The frequency option and whether a start follows (0 none, else the
// number of date fields written).
int AddFrequencyOption(StringArray& options, const CalendarScheme& c) {
  const long n = c.periods;
  switch (c.scheme) {
    case kSchemeUndatedAlt: options.Add("I"); return 0;
    case kSchemePeriodsPerYear:
      if (n == 1) options.Add("A");
      else if (n == 4) options.Add("Q");
      else if (n == 12) options.Add("M");
      else options.AddFormat("PPY=%ld", n);
      return 2;
    // Here n counts days in a week, but in kSchemeEveryNDays it counts days between entries. So 7
    // here and 1 there both give the option 7, and 1 here and 7 there both give W.
    case kSchemeDaysPerWeek:
      if (n == 1) options.Add("W");
      else if (n == 5) options.Add("D");
      else if (n == 7) options.Add("7");
      else options.AddFormat("PPW=%ld", n);
      return 3;
    case kSchemeEveryNDays:
      if (n == 1) options.Add("7");
      else if (n == 7) options.Add("W");
      else if (n == 14) options.Add("B");
      else options.AddFormat("DPP=%ld", n);
      return 3;
    case kSchemeEveryNYears: options.AddFormat("YPP=%ld", n); return 1;
    default: return 0;
  }
}

}  // namespace

void WriteCalendarInstruction(WizardText& text, const CalendarScheme& calendar) {
  StringArray options, parameters;
  // The panel option goes in before the frequency option. A panelKind of zero or less adds none.
  if (calendar.panelKind == kPanelIndividuals) options.AddFormat("PANELOBS=%ld", static_cast<long>(calendar.panelSize));
  else if (calendar.panelKind > 0) options.AddFormat("PPD=%ld", static_cast<long>(calendar.panelSize));
  const long year = calendar.startYear, period = calendar.startPeriod, day = calendar.startDay;
  // The call adds its option as a side effect and must run once only. A quarterly calendar
  // starting in period 1 of 1980 adds Q, returns 2 and gives the parameter 1980:1.
  switch (AddFrequencyOption(options, calendar)) {
    case 1: parameters.AddFormat("%ld", year); break;
    case 2: parameters.AddFormat("%ld:%ld", year, period); break;
    case 3: parameters.AddFormat("%ld:%ld:%ld", year, period, day); break;
    default: break;
  }
  text.WriteInstructionLine("CALENDAR", &options, &parameters, 0);
}

int RunCalendarWizard(WindowHost& host) {
  CalendarScheme calendar;
  calendar.SetDefault();
  // A cancelled dialog leaves before the input window is looked up, so nothing is inserted.
  if (!RunDateDialog(host, "Workspace", &calendar, 0)) return 0;
  ETextDocument* input = WizardInputWindow(host);
  if (!input) return 1;
  TextWindowSink sink(*input);
  WizardText text(&sink);
  text.BeginInsertion();
  WriteCalendarInstruction(text, calendar);
  text.EndInsertion();
  return 1;
}

void OpenCalendarWizard(WindowHost& host) { RunCalendarWizard(host); }
