#pragma once
// The robust (HAC) covariance block of the linear regression and DDV/LDV
// wizards: a check box, the lags and the lag window. "Panel Clustered" is
// offered only under a panel calendar and replaces the lags.
#include "gui/framework/dialog.h"

// What the block keeps between runs of its wizard.
struct RobustSettings {
  int on = 0;
  int window = 0;  // index in the lag window list
  double lags = 0;
};

struct RobustBlockControls {
  int check;
  int lagsLabel, lags;
  int windowLabel, window;
};

class RobustBlock {
 public:
  RobustBlock(EDialog& dialog, const RobustBlockControls& controls, RobustSettings& saved)
      : dialog_(dialog), c_(controls), saved_(saved) {}

  // The window list, the saved choice, check box and lags.
  void Init();
  // Shows or hides the whole block.
  void Show(bool shown);
  // The lags and window take input exactly when the box is on.
  void EnableByCheck();
  // When the box is on: the lags a number of at least 0 (may be empty).
  int Check();
  // Stores the settings and, when the box is on, adds ROBUST (with
  // robustWord), then LWINDOW=PANEL, or LAGS=n and the window when there
  // are lags.
  void AddOptions(bool robustWord);

  int Checked() { return dialog_.IsChecked(c_.check); }

 private:
  EDialog& dialog_;
  RobustBlockControls c_;
  RobustSettings& saved_;
};
