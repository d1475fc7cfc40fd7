#pragma once
// "Rolling Analysis..." (Help > Pseudo-Code Generator): the frame of a loop
// over a growing sample or a moving window of fixed span.
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_setup.h"

class RollingWizardDialogClass : public WizardDialogClass {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kLoopTypeLabel = 3,
    kLoopType = 4,
    kLoopVariableLabel = 5,
    kLoopVariable = 6,
    kSpanLabel = 7,
    kSpanName = 8,
    kSpanEquals = 9,
    kSpan = 10,
    kRangeGroup = 11,
    kStart = 12,
    kStartSpin = 13,
    kEnd = 14,
    kEndSpin = 15,
    kStartLabel = 16,
    kEndLabel = 17,
    kNamesGroup = 18,
    kStartName = 19,
    kEndName = 20,
    kProgress = 21,
    kTitleLabel = 22,
    kTitle = 23,
    kControls = kTitle
  };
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
inline constexpr auto& SavedRollingWizardSettings = SavedWizardSettings<RollingWizardSettings>;

void RunRollingWizard(WindowHost& host);
