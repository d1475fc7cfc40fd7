#pragma once
// What the autocorrelation and cross-correlation dialogs share: date
// fields spun over the first series' range, check boxes that toggle, and a
// Q-statistic check that shows or hides its degrees correction.
#include <vector>

#include "wizards/framework/wizard_dialog.h"

class CorrelationDialogClass : public WizardDialogClass {
 public:
  // The controls by dialog number.
  struct Controls {
    int startSpin, endSpin, qstats, dfcLabel, dfc;
    std::vector<int> checks;  // every check box, qstats among them
  };

  CorrelationDialogClass(WindowHost& host, platform::DialogTemplate dialog, int n, Controls controls);

  int OnControl(int control, int message, int code) override;

 protected:
  void ShowDegreesCorrection();
  // With Q-statistics on, a blank correction or one of at least 0.
  int DegreesCorrectionValid();
  // The correction typed, into value: 1 when there is one.
  int ReadDegreesCorrection(double& value);

 private:
  Controls controls_;
};
