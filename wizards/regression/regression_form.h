#pragma once
// What the wizards of the regression family share: a dependent variable,
// two date fields that spin over the dependent variable's data, an SMPL
// series and a regressor field with its picker. The dependent variable and
// the regressors come from the last regression when it can serve as an
// equation; "Clear Settings" empties them. Each wizard checks and writes
// these fields in its own order through the operations below.
#include <cstdint>
#include <utility>
#include <vector>

#include "wizards/framework/regress_items.h"
#include "wizards/framework/wizard_dialog.h"

struct RegressorTerm;

// Terms as the (series, lag) pairs of a regressor list.
std::vector<std::pair<SERIES*, std::int32_t>> TermPairs(const RegressorTerm* terms, std::size_t count);

// An option from a format holding one number, such as "LAGS=%lg".
void AddNumberOption(const char* format, double value);

// The form's control numbers.
struct RegressionFormControls {
  int dependent;       // drop-down list of the dependent variable
  int startSpin;       // spin beside the start date
  int endSpin;         // spin beside the end date
  int smpl;            // SMPL series (editable combo)
  int regressors;      // regressor text
  int editRegressors;  // its "..." button
};

class RegressionFormDialog : public RegressionWizardDialogClass {
 public:
  RegressionFormDialog(WindowHost& host, platform::DialogTemplate dialog, int n, const RegressionFormControls& form);

 protected:
  // Fills the dependent variable and SMPL combos, presets the dependent
  // variable and regressors from the last regression, and focuses the
  // dependent variable.
  void InitForm();
  // The date spins and the regressor picker; 1 when the control was one
  // of them.
  int FormControl(int control, int message, int code);
  // No dependent variable, no SMPL text, no regressors.
  void ClearForm();

  int CheckDependent() { return RequireSelection(form_.dependent); }
  int CheckDates() { return CheckDateFields(form_.startSpin, form_.endSpin); }
  int CheckSmpl() { return CheckExpressionField(form_.smpl); }
  int CheckRegressors() { return ReadRegressorField(form_.regressors, regressors_); }

  // key + the text of field n without its outer blanks, when not blank.
  void AddFieldOption(int n, const char* key);
  // KEY=NAME when target field n holds a name.
  void AddTargetOption(int n, const char* key);
  // The name in target field n to the parameters, when it holds one.
  void AddTargetParameter(int n);
  // The dependent variable (with remember, it becomes the current series)
  // and the range to the parameters.
  void AddDependentAndRange(int remember);
  // The instruction's line (the options and parameters lists), then the
  // supplementary line: "#" and the regressor items; the insertion ends.
  void FinishRegression(const char* name);
  // An editable combo with no choice and an empty text.
  void ClearCombo(int n);

  RegressItemList& Regressors() { return regressors_; }

 private:
  RegressionFormControls form_;
  RegressItemList regressors_;
};
