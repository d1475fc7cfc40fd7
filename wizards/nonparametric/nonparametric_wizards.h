/*
 * Declares three dialogs that follow the same course: InitDialog fills the controls, OnControl
 * reacts to them, Validate checks the fields and ApplyResults turns them into instructions. The
 * regression and density dialogs also have a private UpdateControls, which shows or hides fields
 * to suit the current selections and so has to run again whenever one of those changes.
 */
#pragma once
// The moving-window statistics (MVStats), nonparametric regression (NPREG)
// and kernel density (DENSITY) wizards; the last two can add the SCATTER
// graph of their result.
#include "wizards/framework/wizard_dialog.h"

class WindowHost;

class MVStatsDialogClass : public WizardDialogClass {
 public:
  explicit MVStatsDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;
};

class NPRegDialogClass : public WizardDialogClass {
 public:
  // The values are positions in the method list filled by InitDialog, so a selection can be stored
  // and compared without conversion. Reordering that list means changing these too.
  enum Method { kNadarayaWatson = 0, kLowess = 1, kNearestNeighbor = 2 };
  explicit NPRegDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateControls();
};

class DensityDialogClass : public WizardDialogClass {
 public:
  explicit DensityDialogClass(WindowHost& host);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  int Validate() override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  void UpdateControls();
};

// Menu commands 10409, 10508 and 10509.
void RunMVStatsWizard(WindowHost& host);
void RunNPRegWizard(WindowHost& host);
void RunDensityWizard(WindowHost& host);
