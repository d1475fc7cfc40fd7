#pragma once
// The base of every wizard: a dialog that, on OK, writes instruction text
// into the input window (WizardText), with the field operations the
// wizards share: series combos, date fields with spins, target names,
// expressions, text options and variable lists. A check that fails shows
// one message through the alert hook, focuses the control and answers 0,
// so that Validate keeps the dialog open.
#include <memory>
#include <string>
#include <vector>

#include "gui/framework/dialog.h"
#include "numerics/kernels/sample_range.h"
#include "wizards/framework/wizard_text.h"

class DepvarList;
class RegressItemList;
class SERIES;
class TextWindowSink;

// The bounds and the start value of a date field's spin.
enum WizardRangeMode {
  kRangeSample = 0,      // the sample
  kRangeSeries = 1,      // the selected series' defined range
  kRangeOpenEnded = 2,   // from the sample start, no upper bound
  kRangeAfterGiven = 3,  // after a given range
  kRangeGiven = 4,       // a given range
};

// The whole text of field n of a dialog on screen ("" otherwise): wizard
// fields are read whole, however long.
std::string DialogFieldText(EDialog& dialog, int n);

class WizardDialogClass : public EDialog, public WizardText {
 public:
  // The text goes into the input window when there is one.
  WizardDialogClass(WindowHost& host, platform::DialogTemplate dialog, int n);
  ~WizardDialogClass() override;

  // Series combos.
  // Fills combo n with the listed series and preselects one: the only one,
  // else the series window's first selected, else the current series. 1
  // when one is selected.
  int FillSeriesCombo(int n);
  int RequireSelection(int n);
  // The selected series' name to the parameters; with remember it becomes
  // the current series.
  void AddSelectedSeries(int n, int remember);
  // The selected series of combo n (listed position), or null.
  SERIES* SelectedSeries(int n);

  // Date fields: the field is the control before its spin.
  void DefaultEntryRange(int mode, SampleRange& bounds, int isStart, int& startValue, const SampleRange* given);
  void SpinDateField(int spin, int isStart, int mode, const SampleRange* given, int step);
  int CheckDateFields(int startSpin, int endSpin);
  // The range of the two date fields to the parameters.
  void AddRangeFields();

  // Names, expressions and texts.
  int GetNewNameField(int n, int required);
  int GetVariableNameField(int n, int typeId, int required);
  int CheckExpressionField(int n);
  int GetRequiredTextField(int n, int typeId);
  // Refuses a text holding both kinds of quote (it could not be written).
  int CheckTextOptionField(int n);
  void AddTextOption(int n, const char* key);
  // The name in field n (checked already) as the option KEY=NAME, or as
  // the next parameter; nothing when the field is blank.
  void AddNameOption(int n, const char* key);
  void AddNameParameter(int n);
  // The number in field n (checked already) truncated to an integer, held
  // within the int range; 0 when the field is blank.
  int FieldInteger(int n);
  int ReadVariableListField(int n, DepvarList& list);
  void WriteListField(int n, const DepvarList& list);
  // Field n as numbers separated by blanks, commas, semicolons or line
  // ends (the filter wizard's weights); 0 with the caret before a piece
  // that is no number.
  int GetWeightsField(int n, std::vector<double>& values);
  // "Select Variables" on the list typed in field n; 1 when OK wrote it back.
  int EditVariableList(int n, DepvarList& list);

  // Shows the message on control n, its text selected, focused; 0.
  int RefuseField(int n, const char* message);
  std::string FieldText(int n) { return DialogFieldText(*this, n); }

 protected:
  int startSpin_ = 0;
  int endSpin_ = 0;
  int seriesControl_ = 0;

 private:
  std::unique_ptr<TextWindowSink> windowSink_;
};

// A wizard of a regression form: a dependent variable and regressors.
class RegressionWizardDialogClass : public WizardDialogClass {
 public:
  using WizardDialogClass::WizardDialogClass;
  // "Select Regressors" on the regressors typed in field n; 1 when OK
  // wrote them back.
  int EditRegressors(int n, RegressItemList& list);
  // 1 when field n parses; else the caret at the fault and 0.
  int ReadRegressorField(int n, RegressItemList& list);
  void SetRegressorField(int n, const RegressItemList& list);
};
