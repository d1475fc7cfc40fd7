// "Trend/Seasonals/Dummies": SET of a trend, a time-based dummy or a
// random series, or SEASONAL, under a new or existing series name.
#include <string>

#include "core/app/window_requests.h"
#include "core/calendar/calendar_scheme.h"
#include "language/values/workspace_calendar.h"
#include "wizards/correlation/correlation_menu_commands.h"
#include "wizards/correlation/correlation_templates.h"
#include "wizards/correlation/correlation_wizards.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/wizard_commands.h"

namespace {

// The values are the positions of the items in the kCreateAs combo, so a kind added or moved here
// must be added or moved in InitDialog's item text too.
enum CreateKind { kTrend = 0, kSeasonal = 1, kDummy = 2, kRandom = 3 };

// The choice in kCreateAs steers the whole dialog: it shows or hides the second pair of dates,
// decides which checks Validate makes, and picks the instruction and the expression in
// ApplyResults.
class CreateDialogClass : public WizardDialogClass {
 public:
  explicit CreateDialogClass(WindowHost& host) : WizardDialogClass(host, CreateDialogTemplate(), kCreateControls) {}

  void InitDialog() override {
    FillComboFromEnumerator(kCreateName, SeriesNameEnumerator, nullptr);
    AddComboItems(kCreateAs, "Trend\nSeasonal\nTime-based Dummy\nRandom N(0,1)");
    SetComboSelection(kCreateAs, SavedCreateSettings().as);
    startSpin_ = kCreateStartSpin;
    endSpin_ = kCreateEndSpin;
    seriesControl_ = 0;
    // Must follow SetComboSelection, since it reads the combo to decide whether the dummy's dates
    // are shown.
    ShowDummyDates();
    FocusControl(kCreateName);
  }

  // The combo is handled before the test for kControlStep, so a change of kind updates the dummy
  // dates whatever message reports it. Past that test only the four spin buttons act, and the flag
  // passed to SpinDateField tells a start from an end.
  int OnControl(int control, int message, int code) override {
    if (control == kCreateAs) ShowDummyDates();
    if (message != kControlStep) return 1;
    if (control == kCreateStartSpin || control == kCreateEndSpin)
      SpinDateField(control, control == kCreateStartSpin, kRangeOpenEnded, nullptr, code);
    if (control == kCreateDummyStartSpin || control == kCreateDummyEndSpin)
      SpinDateField(control, control == kCreateDummyStartSpin, kRangeSample, nullptr, code);
    return 1;
  }

  int Validate() override {
    if (!CheckDateFields(kCreateStartSpin, kCreateEndSpin)) return 0;
    if (!GetNewNameField(kCreateName, 1)) return 0;
    const int as = GetComboSelection(kCreateAs);
    // The combo and the workspace calendar are compared here because SEASONAL is written without
    // an expression; a weekly or daily calendar, for instance, is refused and the dialog stays on
    // the kind.
    if (as == kSeasonal && WorkspaceCalendar().scheme != kSchemePeriodsPerYear) {
      Requests().Alert(
          "Wizard can't create a seasonal dummy unless the work space\nis set for a 'years per period' seasonal. If "
          "you haven't done so yet,\nrun the Calendar wizard to set this");
      FocusControl(kCreateAs);
      return 0;
    }
    // The dummy's dates are checked only for a dummy, as for the other kinds these fields are
    // hidden and Expression does not read them.
    if (as == kDummy && !CheckDateFields(kCreateDummyStartSpin, kCreateDummyEndSpin)) return 0;
    return 1;
  }

  // Builds one line from the name, the range and, except for SEASONAL, an equals sign and an
  // expression. A trend called X over the range fields becomes SET X, the range, then = T.
  void ApplyResults() override {
    StartWizardLists();
    // A negative index means no selection and becomes Trend, so the remembered value is always one
    // InitDialog can select.
    const int as = GetComboSelection(kCreateAs) < 0 ? kTrend : GetComboSelection(kCreateAs);
    SavedCreateSettings().as = as;
    // Room for a name of 16 characters and its closing null.
    char name[17] = {};
    if (GetNameField(kCreateName, name, true) == 0) WizardParameters().Add(name);
    AddRangeFields();
    if (as != kSeasonal) {
      WizardParameters().Add("=");
      WizardParameters().Add(Expression(as).c_str());
    }
    WriteInstruction(as == kSeasonal ? "SEASONAL" : "SET", nullptr, &WizardParameters());
  }

  int GetHelpTopic(int* context, const char** topic) override {
    return WizardCommands().HelpOf(command::kTrendSeasonalsWizard, context, topic);
  }

 private:
  // Walks the control numbers from 13 to 18, so the dummy's label, note, dates and spins must stay
  // consecutive in CreateControl.
  void ShowDummyDates() {
    const bool on = GetComboSelection(kCreateAs) == kDummy;
    for (int n = kCreateDummyLabel; n <= kCreateDummyEndSpin; ++n) {
      SetControlShown(n, on);
      EnableControl(n, on);
    }
  }

  // Gives the right-hand side of SET. For a dummy with both dates, shown as A and B, the result is
  // T>=A.AND.T<=B; with the start alone it is T>=A, and with the end alone T<=B.
  std::string Expression(int as) {
    if (as == kTrend) return "T";
    if (as == kRandom) return "%RAN(1.0)";
    const CalendarScheme& calendar = WorkspaceCalendar();
    // kNoIntegerBound marks a side as open. A date that GetDateField refuses is set back to it, so
    // that side drops out of the expression.
    int start = kNoIntegerBound, end = kNoIntegerBound;
    if (GetDateField(kCreateDummyStart, calendar, kNoIntegerBound, kNoIntegerBound, &start, true) < 0)
      start = kNoIntegerBound;
    if (GetDateField(kCreateDummyEnd, calendar, kNoIntegerBound, kNoIntegerBound, &end, true) < 0)
      end = kNoIntegerBound;
    // A dummy open on both sides is 1 everywhere.
    if (start == kNoIntegerBound && end == kNoIntegerBound) return "1";
    std::string expression;
    if (start != kNoIntegerBound) expression = "T>=" + calendar.EntryToText(start, true);
    if (start != kNoIntegerBound && end != kNoIntegerBound) expression += ".AND.";
    if (end != kNoIntegerBound) expression += "T<=" + calendar.EntryToText(end, true);
    return expression;
  }
};

}  // namespace

std::unique_ptr<WizardDialogClass> MakeCreateDialog(WindowHost& host) {
  return std::make_unique<CreateDialogClass>(host);
}

void RunCreateWizard(WindowHost& host) { RunWizardDialog<CreateDialogClass>(host); }
