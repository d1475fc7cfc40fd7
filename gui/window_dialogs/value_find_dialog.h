#pragma once
// "Data Value Find": the value a data window's Find looks for, a number or
// NA for the missing value.
#include "gui/framework/dialog.h"

class ValueFindDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kValueLabel = 3,
    kValueField = 4,
    kMissingNote = 5,
    kControls = kMissingNote
  };

  ValueFindDialogClass(WindowHost& host, double* value);
  static platform::DialogTemplate Template();

  void InitDialog() override { FocusControl(kValueField); }
  int Validate() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  double* value_;
};

// 1 with the value in *value, 0 cancelled.
int RunValueFindDialog(WindowHost& host, double* value);
