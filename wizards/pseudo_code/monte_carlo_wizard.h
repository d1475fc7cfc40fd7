#pragma once
// "Monte Carlo/Gibbs Loop..." (Help > Pseudo-Code Generator): the frame of
// a simulation loop (simple Monte Carlo, Gibbs sampling, random-walk or
// independence-chain Metropolis) with its counters, an optional progress
// box and comments saying what is left to fill in.
#include "wizards/framework/wizard_dialog.h"
#include "wizards/framework/wizard_setup.h"

class MCWizardDialogClass : public WizardDialogClass {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kLoopTypeLabel = 3,
    kLoopType = 4,
    kLoopVariableLabel = 5,
    kLoopVariable = 6,
    kDrawNameLabel = 7,
    kDrawName = 8,
    kDrawsEquals = 9,
    kDraws = 10,
    kBurnNameLabel = 11,
    kBurnName = 12,
    kBurnEquals = 13,
    kBurn = 14,
    kAcceptNameLabel = 15,
    kAcceptName = 16,
    kProgress = 17,
    kTitleLabel = 18,
    kTitle = 19,
    kControls = kTitle
  };
  enum LoopType { kSimple, kGibbs, kRandomWalk, kIndependence };

  explicit MCWizardDialogClass(WindowHost& host);
  static platform::DialogTemplate Template();

  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateControls();
  int loopType_ = kSimple;
};

// What the wizard shows at its next opening.
struct MCWizardSettings {
  int loopType = MCWizardDialogClass::kSimple;
  long draws = 100;
  long burn = 100;
  int progress = 1;
};
inline constexpr auto& SavedMCWizardSettings = SavedWizardSettings<MCWizardSettings>;

void RunMCWizard(WindowHost& host);
