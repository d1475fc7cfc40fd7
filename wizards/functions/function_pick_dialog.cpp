/*
 * Lets the user find a built-in function through a category list and a name list, then passes the
 * choice to the function wizard. InitDialog builds the catalogue before filling the name list,
 * because the items of that list are positions in the catalogue. Choosing a category refills the
 * names and selects the first one; choosing a name rewrites the call form and description.
 * Display, help and acceptance all ask SelectedFunction for the current choice, so no second copy
 * of it can fall out of step.
 */
#include "wizards/functions/function_pick_dialog.h"

#include <cctype>

#include "gui/framework/help_pages.h"
#include "wizards/framework/wizard_setup.h"
#include "wizards/functions/function_catalogue.h"
#include "wizards/functions/function_help_table.h"
#include "wizards/functions/function_wizard.h"
#include "wizards/functions/functions_menu_commands.h"
#include "wizards/wizard_commands.h"

using platform::ControlKind;

// Ids other than OK and Cancel go through DialogControlId, so the rest of the class can use the
// plain Control numbers. The call form and description start empty because ShowSelectedFunction
// fills them.
platform::DialogTemplate FunctionPickTemplate() {
  using F = FunctionPickDialogClass;
  platform::DialogTemplate t;
  t.title = "Function Lookup";
  t.rect = {0, 0, 330, 226};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {150, 206, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {210, 206, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(F::kCategoriesLabel), "Category", platform::kStyleNone, {8, 6, 120, 8}},
      {ControlKind::kDialogList, platform::DialogControlId(F::kCategories), "", platform::kStyleVScroll, {8, 16, 140, 136}},
      {ControlKind::kStaticText, platform::DialogControlId(F::kFunctionsLabel), "Function Name", platform::kStyleNone, {156, 6, 120, 8}},
      {ControlKind::kDialogList, platform::DialogControlId(F::kFunctions), "", platform::kStyleVScroll, {156, 16, 166, 136}},
      {ControlKind::kStaticText, platform::DialogControlId(F::kCallForm), "", platform::kStyleNone, {8, 158, 314, 10}},
      {ControlKind::kStaticText, platform::DialogControlId(F::kDescription), "", platform::kStyleNone, {8, 170, 314, 30}},
      {ControlKind::kPushButton, platform::DialogControlId(F::kHelp), "Help", platform::kStyleNone, {270, 206, 50, 14}},
  };
  return t;
}

std::string FunctionHelpPage(const char* name) {
  std::string page = "functionlist#";
  // A name such as "%Beta" becomes "functionlist#beta". The cast to unsigned char matters because
  // tolower is undefined for negative char values.
  for (const char* p = SkipLeadingPercent(name, false); *p; ++p)
    page += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  return page;
}

// Bases are constructed before members, so the base receives the address of a list that does not
// exist yet and must not read through it during construction.
FunctionCategorySelectList::FunctionCategorySelectList()
    : NotifyingSelectList(kCategoryListStyle, &categories_), categories_(kFunctionCategories) {}

// The item value is itself the index into the category names, with no range check, so the values
// in categories_ must stay in step with that table.
int FunctionCategorySelectList::FormatItem(EList::Value value, std::string& text) {
  text = FunctionCategoryNames()[static_cast<std::size_t>(value)];
  return 1;
}

FunctionNameSelectList::FunctionNameSelectList() : NameSelectList(&names_, false) {}

const char* FunctionNameSelectList::ItemName(EList::Value value) {
  return TheFunctionCatalogue().Name(static_cast<int>(value));
}

// Replaces only the list's data. Once the list is attached, the caller must follow with
// ListContentsChanged. A category with no functions leaves zero rows.
void FunctionNameSelectList::ShowCategory(int mask) {
  const std::vector<int> positions = TheFunctionCatalogue().InCategory(mask);
  names_.Resize(static_cast<int>(positions.size()), 0);
  for (std::size_t i = 0; i < positions.size(); ++i) names_.SetItem(static_cast<int>(i), positions[i]);
}

FunctionPickDialogClass::FunctionPickDialogClass(WindowHost& host)
    : EDialog(host, FunctionPickTemplate(), kControls) {}

FunctionPickDialogClass::~FunctionPickDialogClass() = default;

// The lists are created and filled before they are attached, so the first display already has its
// rows. Help stays disabled until ShowSelectedFunction has a function to explain.
void FunctionPickDialogClass::InitDialog() {
  TheFunctionCatalogue().Build();
  categories_ = std::make_unique<FunctionCategorySelectList>();
  functions_ = std::make_unique<FunctionNameSelectList>();
  functions_->ShowCategory(0);
  AttachSelectList(kCategories, categories_.get());
  AttachSelectList(kFunctions, functions_.get());
  ClearFieldText(kCallForm);
  ClearFieldText(kDescription);
  EnableControl(kHelp, false);
}

// Rows are renumbered whenever the category changes, so the row is translated into the catalogue
// position stored there.
int FunctionPickDialogClass::SelectedFunction() {
  EList& names = *functions_->List();
  const int row = names.SelectedCount() ? names.FirstSelected() : -1;
  return row < 0 ? -1 : static_cast<int>(names.GetValue(row));
}

// Without a selection the previous texts stay. Help is looked up by the record's function number,
// not by the catalogue position k. A name F with arguments "x,n" shows as "F(x,n)".
void FunctionPickDialogClass::ShowSelectedFunction() {
  const int k = SelectedFunction();
  if (k < 0) return;
  const FunctionHelpRow& help = FunctionHelp(TheFunctionCatalogue().Record(k).function);
  const std::string call = std::string(TheFunctionCatalogue().Name(k)) + "(" + help.arguments + ")";
  SetFieldText(kCallForm, call.c_str());
  SetFieldText(kDescription, help.description);
  EnableControl(kHelp, true);
}

int FunctionPickDialogClass::OnControl(int control, int message, int code) {
  switch (control) {
    case kCategories: {
      EList& rows = *categories_->List();
      const int row = rows.SelectedCount() ? rows.FirstSelected() : 0;
      // Row 0, or no selection, gives mask 0 for all functions. Later rows give one bit each: row
      // 1 gives 1, row 3 gives 1 << 2 = 4.
      functions_->ShowCategory(row <= 0 ? 0 : 1 << (row - 1));
      // The control learns of the new rows before row 0 is selected, so that the selection refers
      // to the new contents.
      ListContentsChanged(kFunctions);
      // The first function of the category is the selected one.
      functions_->SelectRow(0);
      ShowSelectedFunction();
      return 1;
    }
    case kFunctions:
      ShowSelectedFunction();
      // A double click on a function (or Enter) accepts it.
      return functions_->Activated() && SelectedFunction() >= 0 ? 0 : 1;
    case kHelp: {
      const int k = SelectedFunction();
      if (k >= 0) ShowHelpTopic(Host(), FunctionHelpPage(TheFunctionCatalogue().Name(k)));
      return 1;
    }
    default:
      return 1;
  }
}

// Accepting with nothing selected opens no wizard. The record supplies both the built-in table row
// and the signature, which the wizard needs to type its arguments.
void FunctionPickDialogClass::ApplyResults() {
  const int k = SelectedFunction();
  if (k < 0) return;
  const FunctionIndexRecord& record = TheFunctionCatalogue().Record(k);
  RunFunctionWizard(Host(), record.function, record.signature);
}

int FunctionPickDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kStandardFunctions, context, topic);
}

void RunFunctionPickDialog(WindowHost& host) { RunWizardDialog<FunctionPickDialogClass>(host); }
