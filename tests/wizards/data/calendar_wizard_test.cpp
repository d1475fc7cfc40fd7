// The calendar wizard: the CALENDAR line for each kind of calendar, as the
// date dialog gives it and as the data wizards write it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/window_dialogs/date_dialog.h"
#include "tests/core/calendar/calendar_fixtures.h"
#include "tests/wizards/wizard_driver.h"
#include "wizards/data/calendar_wizard.h"

namespace {

using DateW = DateDialogClass;

// Runs the line writer alone, with an in-memory sink in place of an input window, so that the
// table test below can check the text of a calendar without opening a dialog. The fixture tests
// further down take the longer way, through the date dialog and RunCalendarWizard into the input
// window.
std::string CalendarLine(const CalendarScheme& calendar) {
  StringWizardSink sink;
  WizardText text(&sink);
  WriteCalendarInstruction(text, calendar);
  return sink.text;
}

TEST(CalendarWizardLine, EachSchemeWritesItsOptionAndStart) {
  using calendartest::MakeCalendar;
  struct Case {
    CalendarScheme calendar;
    const char* line;
  };
  // Common frequencies have their own letter and the rest fall back to a counted option: 4 periods
  // a year give Q and 12 give M, but 6 give PPY=6. A panel size goes before the frequency, as in
  // PANELOBS=20,A. The start has as many parts as the scheme needs: year:period, year:month:day,
  // or the bare year for YPP.
  const Case cases[] = {
      {MakeCalendar(kSchemeUndated, 1, 2000, 1, 1), "CALENDAR\n"},
      {MakeCalendar(kSchemeUndatedAlt, 1, 2000, 1, 1), "CALENDAR(I)\n"},
      {MakeCalendar(kSchemePeriodsPerYear, 4, 1990, 1, 0), "CALENDAR(Q) 1990:1\n"},
      {MakeCalendar(kSchemePeriodsPerYear, 12, 1990, 7, 0), "CALENDAR(M) 1990:7\n"},
      {MakeCalendar(kSchemePeriodsPerYear, 1, 1980, 1, 0, kPanelIndividuals, 20), "CALENDAR(PANELOBS=20,A) 1980:1\n"},
      {MakeCalendar(kSchemePeriodsPerYear, 6, 1990, 2, 0), "CALENDAR(PPY=6) 1990:2\n"},
      {MakeCalendar(kSchemeDaysPerWeek, 5, 2001, 1, 2), "CALENDAR(D) 2001:1:2\n"},
      {MakeCalendar(kSchemeDaysPerWeek, 7, 2001, 1, 2), "CALENDAR(7) 2001:1:2\n"},
      {MakeCalendar(kSchemeDaysPerWeek, 6, 2001, 1, 2), "CALENDAR(PPW=6) 2001:1:2\n"},
      {MakeCalendar(kSchemeDaysPerWeek, 5, 2001, 1, 2, kPanelIntraday, 8), "CALENDAR(PPD=8,D) 2001:1:2\n"},
      {MakeCalendar(kSchemeEveryNDays, 7, 2001, 1, 1), "CALENDAR(W) 2001:1:1\n"},
      {MakeCalendar(kSchemeEveryNDays, 14, 2001, 1, 1), "CALENDAR(B) 2001:1:1\n"},
      {MakeCalendar(kSchemeEveryNDays, 3, 2001, 1, 1), "CALENDAR(DPP=3) 2001:1:1\n"},
      {MakeCalendar(kSchemeEveryNYears, 5, 1900, 1, 1), "CALENDAR(YPP=5) 1900\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(CalendarLine(c.calendar), c.line);
}

class CalendarWizardTest : public WizardDriverTest {};

TEST_F(CalendarWizardTest, TheDateDialogsChoiceBecomesOneCalendarLine) {
  struct Case {
    std::function<void(WizardSteps&)> fill;
    const char* text;
  };
  // Radio buttons are addressed as the first id of their group plus the choice. The annual case
  // fills in no period, yet its line still ends in :1.
  const Case cases[] = {
      {[](WizardSteps& s) {
         s.Press(DateW::kFirstStandard + DateW::kQuarterly);
         s.Press(DateW::kFirstStructure + kPanelNone);
         s.SetText(DateW::kYear, "1990");
         s.SetText(DateW::kPeriod, "1");
       },
       "CALENDAR(Q) 1990:1\n"},
      {[](WizardSteps& s) {
         s.Press(DateW::kFirstStandard + DateW::kAnnual);
         s.Press(DateW::kFirstStructure + kPanelIndividuals);
         s.SetText(DateW::kPanelSize, "20");
         s.SetText(DateW::kYear, "1980");
       },
       "CALENDAR(PANELOBS=20,A) 1980:1\n"},
      {[](WizardSteps& s) {
         s.Press(DateW::kFirstStandard + DateW::kDaily);
         s.Press(DateW::kFirstStructure + kPanelNone);
         s.SetText(DateW::kYear, "2001");
         s.SetText(DateW::kPeriod, "1");
         s.SetText(DateW::kDay, "2");
       },
       "CALENDAR(D) 2001:1:2\n"},
  };
  for (const Case& c : cases) {
    // All cases share one input window, so it is emptied first; otherwise InputText would also
    // hold the lines of the cases before.
    input_->SelectAllText();
    input_->DeleteSelection();
    int written = -1;
    // The step is set up before Run because the dialog opens inside RunCalendarWizard, which
    // returns only once the step has pressed a button. The captured locals stay alive for that
    // call.
    Next([&](WizardSteps& s) {
      EXPECT_EQ(s.Text(DateW::kTitleText), "Workspace");
      c.fill(s);
      s.Press(1);
    });
    EXPECT_TRUE(Run([&] { written = RunCalendarWizard(*workbench_); }).empty());
    EXPECT_EQ(written, 1);
    EXPECT_EQ(InputText(), c.text);
    // The two texts agree because the window was empty and no note was printed ahead of the line.
    EXPECT_EQ(InsertedText(), c.text);
  }
}

TEST_F(CalendarWizardTest, CancelWritesNothing) {
  // Starting from -1 lets the 0 below show that the wizard ran and reported no line, rather than
  // not having run.
  int written = -1;
  Next([](WizardSteps& s) { s.Press(2); });
  Run([&] { written = RunCalendarWizard(*workbench_); });
  EXPECT_EQ(written, 0);
  EXPECT_EQ(InputText(), "");
}

}  // namespace
