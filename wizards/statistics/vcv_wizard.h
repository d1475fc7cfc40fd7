#pragma once
// The covariance matrix wizard (Statistics, "Covariance Matrix"): one VCV
// of a list of series, the series on its supplementary line.
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_dialog.h"

class WindowHost;

platform::DialogTemplate VCVDialogTemplate();

class VCVDialogClass : public RegressionWizardDialogClass {
 public:
  // Controls by dialog number; OK and Cancel are platform::kOkId, kCancelId.
  enum Control : int {
    kVariablesLabel = 3,
    kVariables = 4,
    kEditVariables = 5,
    kSampleLabel = 6,
    kSampleNote = 7,
    kStart = 8,
    kStartSpin = 9,
    kEnd = 10,
    kEndSpin = 11,
    kSmplLabel = 12,
    kSmpl = 13,
    kSpreadLabel = 14,
    kSpread = 15,
    kPrint = 16,
    kCenter = 17,
    kControls = kCenter
  };

  explicit VCVDialogClass(WindowHost& host);

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  DepvarList variables_;
};

void RunVCVWizard(WindowHost& host);
