#pragma once
// "Basic Transformations" (Data/Graphics > Transformations): one SET with a
// ready-made or typed formula, a DIFF(CENTER) or an ACCUM from a series into
// a target series.
#include "wizards/framework/wizard_dialog.h"

class TransformDialogClass : public WizardDialogClass {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kTargetLabel = 3,
    kTarget = 4,
    kTransformationLabel = 5,
    kTransformation = 6,
    kSourceLabel = 7,
    kSource = 8,
    kSampleLabel = 9,
    kSampleNote = 10,
    kStart = 11,
    kStartSpin = 12,
    kEnd = 13,
    kEndSpin = 14,
    kFormulaLabel = 15,
    kFormula = 16,
    kControls = kFormula
  };
  // Items of the transformation list.
  enum Item { kLog, kSquareRoot, kDifference, kGrowthRate, kRemovedMean, kPartialSums, kGeneralFormula };

  explicit TransformDialogClass(WindowHost& host);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void ShowFormula();
};

void RunTransformWizard(WindowHost& host);
