#pragma once
// "X11 Adjustment" (Data/Graphics > X11): one X11 seasonal adjustment
// instruction. Mode, output level and the outliers' critical value are
// remembered; the other settings start from the last X11 run.
#include "core/text/na_value.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_setup.h"

class X11DialogClass : public WizardDialogClass {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kSeriesLabel = 3,
    kSeries = 4,
    kAdjustedLabel = 5,
    kAdjusted = 6,
    kFactorsLabel = 7,
    kFactors = 8,
    kPrefactorsLabel = 9,
    kPrefactors = 10,
    kSampleLabel = 11,
    kSampleNote = 12,
    kStart = 13,
    kStartSpin = 14,
    kEnd = 15,
    kEndSpin = 16,
    kModeLabel = 17,
    kMode = 18,
    kOutputLabel = 19,
    kOutput = 20,
    kGraduate = 21,
    kLowerLabel = 22,
    kLower = 23,
    kUpperLabel = 24,
    kUpper = 25,
    kTradingDay = 26,
    kEaster = 27,
    kLaborDay = 28,
    kThanksgiving = 29,
    kCriticalLabel = 30,
    kCritical = 31,
    kControls = kCritical
  };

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
  double critical = NAValue;
};
inline constexpr auto& SavedX11WizardSettings = SavedWizardSettings<X11WizardSettings>;

void RunX11Wizard(WindowHost& host);
