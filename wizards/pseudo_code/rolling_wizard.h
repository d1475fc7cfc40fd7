#pragma once
// "Rolling Analysis..." (Help > Pseudo-Code Generator): the frame of a loop
// over a growing sample or a moving window of fixed span.
#include "wizards/framework/wizard_dialog.h"

class RollingWizardDialogClass : public WizardDialogClass {
 public:
  static constexpr int kControls = 23;
  static constexpr int kLoopType = 4, kLoopVariable = 6, kSpanLabel = 7, kSpanName = 8, kSpan = 10;
  static constexpr int kStart = 12, kStartSpin = 13, kEnd = 14, kEndSpin = 15;
  static constexpr int kStartName = 19, kEndName = 20, kProgress = 21, kTitle = 23;
  enum LoopType { kFixedStart, kMovingWindow };

  explicit RollingWizardDialogClass(WindowHost& host);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateControls();
  // The range fields as entries (blank: the sample's end); 0 after a message.
  int ReadRange(int& start, int& end);
  int loopType_ = kFixedStart;
};

struct RollingWizardSettings {
  int loopType = RollingWizardDialogClass::kFixedStart;
  long span = 100;
  int progress = 0;
};
RollingWizardSettings& SavedRollingWizardSettings();

void RunRollingWizard(WindowHost& host);
