#pragma once
// "Function Wizard": one labelled box per argument of a built-in function;
// "Syntax Check" compiles each box as its argument's type, "Paste" puts
// the call at the caret of the input window as one undo step, neither
// selected nor run.
#include <cstdint>
#include <string>
#include <vector>

#include "wizards/framework/wizard_dialog.h"

class FunctionDialogClass : public WizardDialogClass {
 public:
  // Controls in the order the builder adds them: Paste (OK), Cancel, then
  // these; each argument has a label and its box, two numbers apart.
  enum Control : int { kSyntaxCheck = 3, kName = 4, kFirstLabel = 5, kFirstBox = 6 };
  FunctionDialogClass(WindowHost& host, platform::DialogTemplate dialog, int function, std::int32_t signature,
                      int arguments);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  // The call: the name, then the boxes' texts between parentheses,
  // separated by commas.
  std::string CallText();

 private:
  void CheckSyntax();

  int function_;
  std::int32_t signature_;
  int arguments_;
  std::string helpPage_;
};

// The argument names of a function's help row up to the first empty one.
std::vector<std::string> FunctionArgumentNames(int function);

// Builds the wizard for row `function` of the built-in table and runs it.
void RunFunctionWizard(WindowHost& host, int function, std::int32_t signature);
