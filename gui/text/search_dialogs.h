#pragma once
// The dialogs of Find and Replace. Each shows the shared search settings
// (with the selection's first line as the text to find when the window
// has a selection) and, on OK, stores them back and lists the texts in
// their histories; Cancel changes nothing.
#include <optional>
#include <string>

#include "gui/framework/dialog.h"

// Control numbers of "SearchDialog" (the id is 1000 + n; OK and Cancel are
// platform::kOkId, kCancelId).
enum SearchDialogControl : int {
  kSearchTextLabel = 3,
  kSearchTextCombo = 4,
  kSearchFromBeginningRadio = 5,  // the three radios in the order of SearchDirection
  kSearchForwardRadio = 6,
  kSearchBackwardRadio = 7,
  kSearchCaseBox = 8,
  kSearchRegexBox = 9,
  kSearchDialogControls = kSearchRegexBox,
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
  kReplaceDialogControls = kReplaceCaseBox,
};

// The window's selection as the dialogs start from it: its part on its
// first line, or nothing without a selection.
using SelectionFirstLine = std::optional<std::string>;

// What both dialogs share: the selection they start from, their help page.
class TextSearchDialog : public EDialog {
 public:
  TextSearchDialog(WindowHost& host, platform::DialogTemplate dialog, int n, SelectionFirstLine selection,
                   int helpContext, const char* helpTopic);
  int GetHelpTopic(int* context, const char** topic) override;

 protected:
  // The text to find it starts with: the selection's, else the last one.
  std::string InitialFindText() const;
  bool HasSelection() const { return selection_.has_value(); }

 private:
  SelectionFirstLine selection_;
  int helpContext_;
  const char* helpTopic_;
};

class SearchDialogClass : public TextSearchDialog {
 public:
  SearchDialogClass(WindowHost& host, SelectionFirstLine selection);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;

 private:
  int direction_ = 0;
};

class ReplaceDialogClass : public TextSearchDialog {
 public:
  ReplaceDialogClass(WindowHost& host, SelectionFirstLine selection);
  void InitDialog() override;
  int OnControl(int control, int message, int code) override;
  void ApplyResults() override;
};

platform::DialogTemplate SearchDialogTemplate();
platform::DialogTemplate ReplaceDialogTemplate();

// Modal runs; nonzero for OK.
int RunSearchDialog(WindowHost& host, SelectionFirstLine selection);
int RunReplaceDialog(WindowHost& host, SelectionFirstLine selection);
