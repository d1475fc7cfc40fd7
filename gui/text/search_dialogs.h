#pragma once
// The dialogs of Find and Replace. Each shows the shared search settings
// (with the selection's first line as the text to find when the window
// has a selection) and, on OK, stores them back and lists the texts in
// their histories; Cancel changes nothing.
#include <optional>
#include <string>

#include "gui/dialog.h"

// Control numbers of "SearchDialog".
enum SearchDialogControl : int {
  kSearchTextLabel = 3,
  kSearchTextCombo = 4,
  kSearchFromBeginningRadio = 5,  // then "Forward" and "Backward", by direction
  kSearchCaseBox = 8,
  kSearchRegexBox = 9,
  kSearchDialogControls = 9,
};

// Control numbers of "ReplaceDialog".
enum ReplaceDialogControl : int {
  kReplaceFindLabel = 3,
  kReplaceFindCombo = 4,
  kReplaceWithLabel = 5,
  kReplaceWithCombo = 6,
  kReplaceEntireFileRadio = 7,
  kReplaceBlockRadio = 8,
  kReplacePromptBox = 9,
  kReplaceCaseBox = 10,
  kReplaceDialogControls = 10,
};

// The window's selection as the dialogs start from it: its part on its
// first line, or nothing without a selection.
using SelectionFirstLine = std::optional<std::string>;

class SearchDialogClass : public EDialog {
 public:
  SearchDialogClass(WindowHost& host, SelectionFirstLine selection);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  SelectionFirstLine selection_;
  int direction_ = 0;
};

class ReplaceDialogClass : public EDialog {
 public:
  ReplaceDialogClass(WindowHost& host, SelectionFirstLine selection);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;
  int GetHelpTopic(int* context, const char** topic) override;

 private:
  SelectionFirstLine selection_;
};

platform::DialogTemplate SearchDialogTemplate();
platform::DialogTemplate ReplaceDialogTemplate();

// Modal runs; nonzero for OK.
int RunSearchDialog(WindowHost& host, SelectionFirstLine selection);
int RunReplaceDialog(WindowHost& host, SelectionFirstLine selection);
