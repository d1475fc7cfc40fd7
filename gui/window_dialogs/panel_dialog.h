#pragma once
// "Series-Form Panel": the data-file manager's panel of series: the result
// series' name and its first and last period, from the range every
// individual has (balanced) or from the whole range. Whether balanced
// ranges were asked for is remembered for the rest of the run.
#include "core/calendar/calendar_scheme.h"
#include "gui/framework/dialog.h"

// First and last period entries; a last before the first is empty.
struct PanelPeriodRange {
  int first = 1, last = 0;
  bool Empty() const { return last < first; }
};

class PanelDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kResultLabel = 3,
    kResult = 4,
    kIndividualsLabel = 5,
    kIndividuals = 6,
    kPeriodsLabel = 7,
    kFirst = 8,
    kFirstSpin = 9,
    kLast = 10,
    kLastSpin = 11,
    kBalanced = 12,
    kControls = kBalanced
  };

  // The result name (17 bytes) and the chosen range are written on OK.
  PanelDialogClass(WindowHost& host, char* resultName, int individuals, const CalendarScheme& calendar,
                   PanelPeriodRange balanced, PanelPeriodRange full, PanelPeriodRange* chosen);
  static platform::DialogTemplate Template();
  // Runs the dialog modally: 1 with the name and the chosen range filled
  // on OK, 0 when cancelled.
  static int Run(WindowHost& host, char* resultName, int individuals, const CalendarScheme& calendar,
                 PanelPeriodRange balanced, PanelPeriodRange full, PanelPeriodRange* chosen);

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;

 private:
  const PanelPeriodRange& Range() const { return balancedOn_ ? balanced_ : full_; }
  void ShowRange();

  char* resultName_;
  int individuals_;
  CalendarScheme calendar_;
  PanelPeriodRange balanced_, full_;
  PanelPeriodRange* chosen_;
  PanelPeriodRange read_;
  char name_[17] = {};
  bool balancedOn_ = false;
};
