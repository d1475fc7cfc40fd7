#pragma once
// "Calendar" (Data/Graphics): the CALENDAR instruction for a calendar
// chosen in the date dialog, and the writer of that line that the data
// wizards share.
struct CalendarScheme;
class WizardText;
class WindowHost;

// 1 when a CALENDAR line was written, 0 when the date dialog was cancelled.
int RunCalendarWizard(WindowHost& host);
// The menu item's runner.
void OpenCalendarWizard(WindowHost& host);

// The CALENDAR line of the calendar: panel option, frequency option, start.
void WriteCalendarInstruction(WizardText& text, const CalendarScheme& calendar);
