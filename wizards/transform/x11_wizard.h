#pragma once
// "X11 Adjustment" (Data/Graphics > X11): one X11 seasonal adjustment
// instruction. Mode, output level and the outliers' critical value are
// remembered; the other settings start from the last X11 run.
#include "wizards/framework/wizard_dialog.h"

class X11DialogClass : public WizardDialogClass {
 public:
  static constexpr int kControls = 31;
  static constexpr int kSeries = 4, kAdjusted = 6, kFactors = 8, kPrefactors = 10;
  static constexpr int kStart = 13, kStartSpin = 14, kEnd = 15, kEndSpin = 16;
  static constexpr int kMode = 18, kOutput = 20, kGraduate = 21, kLower = 23, kUpper = 25;
  static constexpr int kTradingDay = 26, kEaster = 27, kLaborDay = 28, kThanksgiving = 29;
  static constexpr int kCritical = 31;

  explicit X11DialogClass(WindowHost& host);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;
};

// The remembered choices (mode and output level from 0; the critical value
// NA until one is written).
struct X11WizardSettings {
  int mode = 0;
  int output = 0;
  double critical;
};
X11WizardSettings& SavedX11WizardSettings();

void RunX11Wizard(WindowHost& host);
