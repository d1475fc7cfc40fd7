// "Trend/Seasonals/Dummies": SET of a trend, a time-based dummy or a
// random series, or SEASONAL, under a new or existing series name.
#include <string>

#include "core/app/framework_hooks.h"
#include "core/calendar/calendar_scheme.h"
#include "gui/framework/help_contexts.h"
#include "language/values/workspace_calendar.h"
#include "wizards/correlation/correlation_templates.h"
#include "wizards/correlation/correlation_wizards.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_lists.h"

namespace {

constexpr int kCreateControls = 18;
enum CreateKind { kTrend = 0, kSeasonal = 1, kDummy = 2, kRandom = 3 };

class CreateDialogClass : public WizardDialogClass {
 public:
  enum {
    kName = 4,
    kAs = 6,
    kStartSpin = 10,
    kEndSpin = 12,
    kDummyFirst = 13,
    kDummyStartSpin = 16,
    kDummyEndSpin = 18
  };

  explicit CreateDialogClass(WindowHost& host) : WizardDialogClass(host, CreateDialogTemplate(), kCreateControls) {}

  void InitDialog() override {
    FillComboFromEnumerator(kName, SeriesNameEnumerator, nullptr);
    AddComboItems(kAs, "Trend\nSeasonal\nTime-based Dummy\nRandom N(0,1)");
    SetComboSelection(kAs, SavedCreateSettings().as);
    startSpin_ = kStartSpin;
    endSpin_ = kEndSpin;
    seriesControl_ = 0;
    ShowDummyDates();
    FocusControl(kName);
  }

  int OnControl(int control, int message, int code) override {
    if (control == kAs) ShowDummyDates();
    if (message != kControlStep) return 1;
    if (control == kStartSpin || control == kEndSpin)
      SpinDateField(control, control == kStartSpin, kRangeOpenEnded, nullptr, code);
    if (control == kDummyStartSpin || control == kDummyEndSpin)
      SpinDateField(control, control == kDummyStartSpin, kRangeSample, nullptr, code);
    return 1;
  }

  int Validate() override {
    if (!CheckDateFields(kStartSpin, kEndSpin)) return 0;
    if (!GetNewNameField(kName, 1)) return 0;
    const int as = GetComboSelection(kAs);
    if (as == kSeasonal && WorkspaceCalendar().scheme != kSchemePeriodsPerYear) {
      AlertHook(
          "Wizard can't create a seasonal dummy unless the work space\nis set for a 'years per period' seasonal. If "
          "you haven't done so yet,\nrun the Calendar wizard to set this");
      FocusControl(kAs);
      return 0;
    }
    if (as == kDummy && !CheckDateFields(kDummyStartSpin, kDummyEndSpin)) return 0;
    return 1;
  }

  void ApplyResults() override {
    StartWizardLists();
    const int as = GetComboSelection(kAs) < 0 ? kTrend : GetComboSelection(kAs);
    SavedCreateSettings().as = as;
    char name[17] = {};
    if (GetNameField(kName, name, true) == 0) WizardParameters().Add(name);
    AddRangeFields();
    if (as != kSeasonal) {
      WizardParameters().Add("=");
      WizardParameters().Add(Expression(as).c_str());
    }
    WriteInstruction(as == kSeasonal ? "SEASONAL" : "SET", nullptr, &WizardParameters());
  }

  int GetHelpTopic(int* context, const char** topic) override {
    *context = kTrendSeasonalHelpContext;
    *topic = "dialogtrendsseasonalwizard";
    return 1;
  }

 private:
  void ShowDummyDates() {
    const bool on = GetComboSelection(kAs) == kDummy;
    for (int n = kDummyFirst; n <= kDummyEndSpin; ++n) {
      SetControlShown(n, on);
      EnableControl(n, on);
    }
  }

  std::string Expression(int as) {
    if (as == kTrend) return "T";
    if (as == kRandom) return "%RAN(1.0)";
    const CalendarScheme& calendar = WorkspaceCalendar();
    int start = kNoIntegerBound, end = kNoIntegerBound;
    if (GetDateField(kDummyStartSpin - 1, calendar, kNoIntegerBound, kNoIntegerBound, &start, true) < 0)
      start = kNoIntegerBound;
    if (GetDateField(kDummyEndSpin - 1, calendar, kNoIntegerBound, kNoIntegerBound, &end, true) < 0)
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

CreateSettings& SavedCreateSettings() {
  static CreateSettings settings;
  return settings;
}

std::unique_ptr<WizardDialogClass> MakeCreateDialog(WindowHost& host) {
  return std::make_unique<CreateDialogClass>(host);
}

void RunCreateWizard(WindowHost& host) { MakeCreateDialog(host)->RunModal(); }
