/*
 * Builds a dialog with one edit box per argument of a built-in function and pastes the completed
 * call into the input window. RunFunctionWizard splits the help row into argument names and adds
 * the controls in a fixed order; the dialog class then finds box i by arithmetic, as kFirstBox + 2
 * * i. Syntax checking and call building walk the same boxes, so the order in which controls are
 * added and the Control numbers must change together.
 */
#include "wizards/functions/function_wizard.h"

#include <algorithm>
#include <vector>

#include "gui/framework/dialog_template_builder.h"
#include "gui/text/text_document.h"
#include "language/builtins/builtin_function_rows.h"
#include "language/expressions/check_expression_text.h"
#include "language/expressions/signature_match.h"
#include "language/values/type_relations.h"
#include "wizards/framework/text_window_sink.h"
#include "wizards/functions/function_help_table.h"
#include "wizards/functions/function_pick_dialog.h"

namespace {

// Width of an argument box in characters.
constexpr int kFunctionArgumentWidth = 30;

}  // namespace

// For "x,n" the first pass takes "x" and moves from to 2; the second finds no comma, takes "n" up
// to the end and moves from to 4, past the size of 3, which ends the loop. An empty list gives no
// names, and "x,,n" gives only "x".
std::vector<std::string> FunctionArgumentNames(int function) {
  std::vector<std::string> names;
  const std::string all = FunctionHelp(function).arguments;
  std::size_t from = 0;
  while (from <= all.size()) {
    const std::size_t comma = std::min(all.find(',', from), all.size());
    if (comma == from) break;
    names.push_back(all.substr(from, comma - from));
    from = comma + 1;
  }
  return names;
}

// The control total is the number of the last box: with two arguments, 4 + 2 * 2 = 8, which is
// kFirstBox + 2. The function number indexes the built-in table right here, so it must be checked
// before construction, as RunFunctionWizard does.
FunctionDialogClass::FunctionDialogClass(WindowHost& host, platform::DialogTemplate dialog, int function,
                                         std::int32_t signature, int arguments)
    : WizardDialogClass(host, std::move(dialog), kName + 2 * arguments),
      function_(function),
      signature_(signature),
      arguments_(arguments),
      helpPage_(FunctionHelpPage(kBuiltinFunctions[function].name)) {}

void FunctionDialogClass::InitDialog() {
  if (arguments_ > 0) FocusControl(kFirstBox);
}

// Stops at the first box that fails and puts the focus there, so later boxes go unchecked until it
// is corrected. A signature of 0 or less gives no types, and each box is then checked with type 0.
void FunctionDialogClass::CheckSyntax() {
  const std::vector<int> types = signature_ > 0 ? SignatureArguments(signature_) : std::vector<int>{};
  for (int i = 0; i < arguments_; ++i) {
    // Arguments past the signature's list expect no particular type.
    const int type = static_cast<std::size_t>(i) < types.size() ? DereferenceType(types[static_cast<std::size_t>(i)]) : 0;
    const std::string text = FieldText(kFirstBox + 2 * i);
    if (!CheckExpressionText(text.c_str(), type)) {
      FocusControl(kFirstBox + 2 * i);
      return;
    }
  }
}

int FunctionDialogClass::OnControl(int control, int message, int code) {
  if (control == kSyntaxCheck) CheckSyntax();
  return 1;
}

// Empty boxes keep their commas so that later arguments hold their positions: "x" and an empty
// second box give "(x,)" after the name.
std::string FunctionDialogClass::CallText() {
  std::string call = kBuiltinFunctions[function_].name;
  call += '(';
  for (int i = 0; i < arguments_; ++i) {
    if (i > 0) call += ',';
    call += FieldText(kFirstBox + 2 * i);
  }
  call += ')';
  return call;
}

// Without an input window nothing is inserted.
void FunctionDialogClass::ApplyResults() {
  ETextDocument* input = WizardInputWindow(Host());
  if (!input) return;
  const std::string call = CallText();
  input->BeginStep("Function insert");
  input->InsertText(call);
  input->EndStep();
}

// The returned pointer refers to helpPage_, so it is valid only while the dialog exists.
int FunctionDialogClass::GetHelpTopic(int* context, const char** topic) {
  *context = 0;  // the function's own page has no context number
  *topic = helpPage_.c_str();
  return 1;
}

void RunFunctionWizard(WindowHost& host, int function, std::int32_t signature) {
  platform::WindowSystem* system = host.System();
  if (!system || function < 0 || function >= kBuiltinFunctionCount) return;
  // Controls are numbered as they are added: buttons 1 to 3, the name 4, then label 5 and box 6
  // for the first argument. Any control added in between would shift the numbers the dialog class
  // relies on.
  DialogTemplateBuilder b(system->Measurer(), system->PixelsPerInch());
  for (const char* button : {"Paste", "Cancel", "Syntax Check"})
    b.AddControl(TemplateControlType::kPushButton, kBottomButton, 0, button);
  b.AddControl(TemplateControlType::kStaticText, 0, 0, kBuiltinFunctions[function].name);
  const std::vector<std::string> names = FunctionArgumentNames(function);
  std::vector<int> labels;
  for (const std::string& name : names) {
    b.AddControl(TemplateControlType::kStaticText, kNewSection, 0, name.c_str());
    // Read straight after the label is added, so the count equals the label's number; the box is
    // added afterwards.
    labels.push_back(b.ControlCount());
    b.AddSizedControl(TemplateControlType::kEdit, kBesideCentred, kFunctionArgumentWidth, 1);
  }
  labels.push_back(0);
  b.EqualizeWidths(labels);
  b.Layout();
  FunctionDialogClass dialog(host, b.BuildTemplate("Function Wizard"), function, signature,
                             static_cast<int>(names.size()));
  dialog.RunModal();
}
