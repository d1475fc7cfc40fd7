#pragma once
// "New Series Date": the calendar of a new series. A standard frequency
// (monthly, quarterly, annual, daily, weekly) or any scheme with its
// period count, a linear, panel or intraday structure, and the start
// date, whose fields show only as far as the scheme has them. The last
// accepted calendar is remembered for the rest of the run.
#include "core/calendar/calendar_scheme.h"
#include "gui/framework/dialog.h"

class DateDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId). Each radio group runs in the order of its
  // choices from its first radio.
  enum Control : int {
    kSeriesLabel = 3,
    kTitleText = 4,
    kFrequencyGroup = 5,
    kMonthlyRadio = 6,  // the standard radios in the order of Standard
    kQuarterlyRadio = 7,
    kAnnualRadio = 8,
    kDailyRadio = 9,
    kWeeklyRadio = 10,
    kOtherRadio = 11,
    kYearLabel = 12,
    kYear = 13,
    kYearSpin = 14,
    kPeriodLabel = 15,
    kPeriod = 16,
    kPeriodSpin = 17,
    kDayLabel = 18,
    kDay = 19,
    kDaySpin = 20,
    kOtherGroup = 21,
    kFirstScheme = 22,  // Undated .. Years per Period: scheme codes 0-5
    kCount = 28,
    kCountSpin = 29,
    kStructureGroup = 30,
    kFirstStructure = 31,  // Linear, Panel, Intraday
    kPanelSize = 34,
    kPanelSizeSpin = 35,
    kPanelSizeLabel = 36,
    kControls = kPanelSizeLabel
  };
  // The radio of a Standard choice is kFirstStandard + the choice.
  static constexpr int kFirstStandard = kMonthlyRadio;
  // Standard choices; kOther takes the scheme radios.
  enum Standard { kMonthly, kQuarterly, kAnnual, kDaily, kWeekly, kOther };

  // useGiven 0 starts from the remembered calendar instead of *calendar.
  DateDialogClass(WindowHost& host, const char* title, CalendarScheme* calendar, int useGiven);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  int StandardChoice() const { return standard_; }

 private:
  void UpdateControls(bool initial);
  void ShowDateField(int n, bool on);
  // The largest period the period field takes under the scheme.
  int MaximumPeriod() const;
  void Write(int n, int value);

  std::string title_;
  CalendarScheme* given_;
  CalendarScheme shown_;  // the calendar the dialog starts from
  CalendarScheme result_;
  int standard_ = kOther;
  int scheme_ = kSchemeUndated;
  int periods_ = 1;
  int panelKind_ = kPanelNone;
  int panelSize_ = 1;
  int shownPeriods_ = -1;  // the count last written into its field
  bool writing_ = false;   // our own writes are no typing
};

// 1 with the calendar in *calendar, 0 cancelled.
int RunDateDialog(WindowHost& host, const char* title, CalendarScheme* calendar, int useGiven);
