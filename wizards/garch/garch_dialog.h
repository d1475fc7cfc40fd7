#pragma once
// What the univariate and multivariate GARCH wizards share: the mean-model
// and variance-shift regressors, the orders, distribution, estimation,
// robust-error and output settings, read and written the same way from
// controls that the two templates number differently.
#include "wizards/framework/regress_items.h"
#include "wizards/framework/wizard_dialog.h"
#include "wizards/garch/garch_settings.h"

// The numbers of the shared controls in one template.
struct GarchControls {
  int meanModel, meanButton, varianceShift, varianceButton;
  int startSpin, endSpin;
  int q, qSpin, p, pSpin;
  int igarch, asymmetric, distribution, shapeLabel, shape;
  int method, iterations, preliminaryMethod, preliminaryLabel, preliminaryIterations;
  int robust, lags, lagWindow, showOutput, showVcv;
};

class GARCHDialogClass : public RegressionWizardDialogClass {
 public:
  GARCHDialogClass(WindowHost& host, platform::DialogTemplate dialog, int n, const GarchControls& controls);
  ~GARCHDialogClass() override;

 protected:
  // The shared controls from the saved settings; the mean model starts
  // with the constant unless the saved mean model is none.
  void InitShared();
  // Shape, lags and preliminary iterations as their choices allow.
  void UpdateShared();
  // Check boxes invert, spins step; 1 when the control was one of them.
  int SharedControl(int control, int message, int code);
  // q and p.
  int ValidateOrders();
  int ValidateRegressors();
  int ValidateLags();
  // Shape (when not normal), iterations and preliminary iterations.
  int ValidateShapeAndIterations();

  // Options in their order: P and Q, then I-GARCH.
  void AddOrderOptions();
  // DIST and SHAPE.
  void AddDistributionOptions();
  // XREGRESSORS, the mean model, NOPRINT, VCV, robust errors, METHOD,
  // ITERS, PMETHOD and PITERS.
  void AddTailOptions();
  // The GARCH line, then the mean-model and variance-shift lines.
  void WriteGarchLines();
  // An option NAME=name when field n holds a name; 1 when added.
  int AddNameOption(int n, const char* key);

  int Choice(int n) { return GetComboSelection(n) < 0 ? 0 : GetComboSelection(n); }

  const GarchControls& c_;
  RegressItemList meanModel_;
  RegressItemList varianceShift_;
};
