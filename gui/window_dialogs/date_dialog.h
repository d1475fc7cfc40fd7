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
  static constexpr int kControls = 36;
  // Controls.
  static constexpr int kTitleText = 4;
  static constexpr int kFirstStandard = 6;  // Monthly .. Other
  static constexpr int kYear = 13, kYearSpin = 14;
  static constexpr int kPeriod = 16, kPeriodSpin = 17;
  static constexpr int kDay = 19, kDaySpin = 20;
  static constexpr int kFirstScheme = 22;  // Undated .. Years per Period: scheme codes 0-5
  static constexpr int kCount = 28, kCountSpin = 29;
  static constexpr int kFirstStructure = 31;  // Linear, Panel, Intraday
  static constexpr int kPanelSize = 34, kPanelSizeSpin = 35, kPanelSizeLabel = 36;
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
