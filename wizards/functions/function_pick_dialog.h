#pragma once
// "Function Lookup": the built-in functions by category, with the call
// form and description of the chosen one; OK (or a double click) opens
// the function wizard on it. View menu "Standard Functions..." and the
// program windows' "Paste Function" button.
#include <memory>
#include <string>

#include "gui/framework/dialog.h"
#include "wizards/framework/name_select_list.h"

class WindowHost;

// The categories of the lookup, "All" first.
class FunctionCategorySelectList : public NotifyingSelectList {
 public:
  FunctionCategorySelectList();
  int FormatItem(EList::Value value, std::string& text) override;

 private:
  EList categories_;
};

// The functions of one category, by name; items are positions in the
// catalogue's index.
class FunctionNameSelectList : public NameSelectList {
 public:
  FunctionNameSelectList();
  const char* ItemName(EList::Value value) override;
  // The functions whose categories share a bit with mask (0: all).
  void ShowCategory(int mask);

 private:
  EList names_;
};

class FunctionPickDialogClass : public EDialog {
 public:
  // Controls by dialog number (the id is 1000 + n; OK and Cancel are
  // platform::kOkId, kCancelId).
  enum Control : int {
    kCategoriesLabel = 3,
    kCategories = 4,
    kFunctionsLabel = 5,
    kFunctions = 6,
    kCallForm = 7,
    kDescription = 8,
    kHelp = 9,
    kControls = kHelp
  };
  explicit FunctionPickDialogClass(WindowHost& host);
  ~FunctionPickDialogClass() override;
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

  FunctionNameSelectList& Functions() { return *functions_; }

 private:
  // The catalogue position of the selected function; -1 when none.
  int SelectedFunction();
  void ShowSelectedFunction();

  std::unique_ptr<FunctionCategorySelectList> categories_;
  std::unique_ptr<FunctionNameSelectList> functions_;
};

// The lookup, modally; the View menu's runner.
void RunFunctionPickDialog(WindowHost& host);

// The lookup's template.
platform::DialogTemplate FunctionPickTemplate();

// The help page of a function: "functionlist#" and its name without one
// leading per cent sign, in lower case.
std::string FunctionHelpPage(const char* name);
