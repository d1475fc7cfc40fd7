/*
 * Presets, clears and reads the fields the regression wizards share, then writes them out as one
 * instruction. InitForm has to run first, because it stores the numbers of the spins and the
 * dependent variable in inherited members. The regressor list kept here is the source for its text
 * field: InitForm and ClearForm change the list and then refresh the field from it. The Add
 * operations append to shared option and parameter lists in call order, and FinishRegression
 * passes those lists on with the regressors.
 */
#include "wizards/regression/regression_form.h"

#include "estimation/output/last_regression.h"
#include "gui/framework/string_array.h"
#include "language/values/regressor_term.h"
#include "wizards/framework/series_lists.h"
#include "wizards/framework/wizard_lists.h"

std::vector<std::pair<SERIES*, std::int32_t>> TermPairs(const RegressorTerm* terms, std::size_t count) {
  std::vector<std::pair<SERIES*, std::int32_t>> pairs;
  pairs.reserve(count);
  for (std::size_t i = 0; i < count; ++i) pairs.emplace_back(terms[i].variable, terms[i].lag);
  return pairs;
}

// With the format "LAGS=%lg" and the value 4 the option reads LAGS=4. The buffer has room for 63
// characters and the terminator.
void AddNumberOption(const char* format, double value) {
  char option[64];
  FormatToBuffer(option, sizeof option, format, value);
  WizardOptions().Add(option);
}

RegressionFormDialog::RegressionFormDialog(WindowHost& host, platform::DialogTemplate dialog, int n,
                                           const RegressionFormControls& form)
    : RegressionWizardDialogClass(host, std::move(dialog), n), form_(form) {}

void RegressionFormDialog::InitForm() {
  startSpin_ = form_.startSpin;
  endSpin_ = form_.endSpin;
  seriesControl_ = form_.dependent;
  FillSeriesCombo(form_.dependent);
  FillComboFromEnumerator(form_.smpl, OptionalSeriesNameEnumerator, nullptr);
  regressors_.Clear();
  if (LastRegressionForecastable()) {
    // Without terms the list stays empty from the Clear above. The count is tested before the
    // cast, since a negative one would become a huge size.
    const RegWork& last = LastRegressionImage();
    if (last.terms && last.regressorCount > 0)
      regressors_.SetFromPairs(TermPairs(last.terms, static_cast<std::size_t>(last.regressorCount)));
    // By its place among the listed series: hidden and deleted series
    // take no place in the combo.
    const int position = ListedSeriesPosition(last.dependent);
    if (position >= 0) SetComboSelection(form_.dependent, position);
  }
  SetRegressorField(form_.regressors, regressors_);
  FocusControl(form_.dependent);
}

int RegressionFormDialog::FormControl(int control, int message, int code) {
  if (message == kControlStep && (control == form_.startSpin || control == form_.endSpin)) {
    SpinDateField(control, control == form_.startSpin, kRangeSeries, nullptr, code);
    return 1;
  }
  // Unlike the spins, the picker button is matched without looking at the message.
  if (control == form_.editRegressors) {
    EditRegressors(form_.regressors, regressors_);
    return 1;
  }
  return 0;
}

void RegressionFormDialog::ClearForm() {
  SetComboSelection(form_.dependent, -1);
  ClearCombo(form_.smpl);
  regressors_.RemoveItems(1);
  SetRegressorField(form_.regressors, regressors_);
}

void RegressionFormDialog::ClearCombo(int n) {
  SetComboSelection(n, -1);
  ClearFieldText(n);
}

void RegressionFormDialog::AddFieldOption(int n, const char* key) { AddWizardOption(FieldText(n).c_str(), key); }

void RegressionFormDialog::AddTargetOption(int n, const char* key) {
  char name[17] = {};
  // The buffer holds 16 characters and the terminator. A result other than 0 adds no option; the
  // key CSUM with the name C1 gives CSUM=C1.
  if (GetNameField(n, name, false) != 0) return;
  std::string option = key;
  option += '=';
  option += name;
  WizardOptions().Add(option.c_str());
}

void RegressionFormDialog::AddTargetParameter(int n) {
  char name[17] = {};
  if (GetNameField(n, name, false) == 0) WizardParameters().Add(name);
}

void RegressionFormDialog::AddDependentAndRange(int remember) {
  AddSelectedSeries(form_.dependent, remember);
  AddRangeFields();
}

void RegressionFormDialog::FinishRegression(const char* name) {
  StringArray regressors;
  regressors_.AppendTextsTo(regressors);
  FinishInstruction(name, &WizardOptions(), &WizardParameters(), &regressors);
}
