/*
 * Asks for the search and replace parameters in two modal dialogs that share one set of settings.
 * InitDialog fills the controls from SharedSearchSettings and the window's selection, OnControl
 * keeps the buttons up to date while the dialog runs, and ApplyResults writes the choices back and
 * adds the texts to the histories. The run's result tells the caller whether to go on: Find and
 * Replace in find_replace.cpp stop at zero and otherwise read the settings, not the dialog.
 */
#include "gui/text/search_dialogs.h"

#include <vector>

#include "gui/text/search_settings.h"

namespace {

constexpr int kFindHelpContext = 11730;
constexpr int kReplaceHelpContext = 11740;

using platform::ControlKind;

constexpr int kWholeText = 32767;  // a selection end past any field's text

std::string AtMost(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// Empties the list before filling it, so that entries don't pile up, and sets the field's text
// last, so that it stands whatever the refill did to the field.
void FillFromHistory(EDialog& d, int combo, SearchHistory& history, const std::string& shown) {
  d.ResetCombo(combo);
  d.FillComboFromEnumerator(combo, SearchHistoryEnumerator, &history);
  d.SetFieldText(combo, shown.c_str());
}

// The buffer starts zeroed and has one byte more than the limit, so a text of up to limit bytes
// still ends with a NUL; the string returned stops at the first one.
std::string ComboText(EDialog& d, int combo, std::size_t limit) {
  std::vector<char> buffer(limit + 1);
  d.GetFieldText(combo, buffer.data(), static_cast<int>(limit));
  return buffer.data();
}

}  // namespace

// Controls get their ids through DialogControlId, because the dialog's methods address them by
// control number. The right edges line up: 173 + 50 for Cancel and 60 + 163 for the combo both
// give 223, 7 short of the width of 230.
platform::DialogTemplate SearchDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Search String Parameters";
  t.rect = {0, 0, 230, 96};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {116, 74, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {173, 74, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kSearchTextLabel), "Text to find:", platform::kStyleNone, {7, 9, 50, 8}},
      {ControlKind::kComboBox, platform::DialogControlId(kSearchTextCombo), "", platform::kStyleNone, {60, 7, 163, 80}},
      {ControlKind::kRadioButton, platform::DialogControlId(kSearchFromBeginningRadio), "File beginning", platform::kStyleNone,
       {7, 28, 80, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kSearchForwardRadio), "Forward", platform::kStyleNone, {7, 41, 80, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kSearchBackwardRadio), "Backward", platform::kStyleNone, {7, 54, 80, 10}},
      {ControlKind::kCheckBox, platform::DialogControlId(kSearchCaseBox), "Case Sensitive?", platform::kStyleNone, {100, 28, 110, 10}},
      {ControlKind::kCheckBox, platform::DialogControlId(kSearchRegexBox), "Use Regular Expressions", platform::kStyleNone,
       {100, 41, 120, 10}},
  };
  return t;
}

// Same frame as the search template, with a second combo 17 units below the first and the rows
// under it moved down to make room.
platform::DialogTemplate ReplaceDialogTemplate() {
  platform::DialogTemplate t;
  t.title = "Replace String Parameters";
  t.rect = {0, 0, 230, 102};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {116, 80, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {173, 80, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kReplaceFindLabel), "Text to find:", platform::kStyleNone, {7, 9, 50, 8}},
      {ControlKind::kComboBox, platform::DialogControlId(kReplaceFindCombo), "", platform::kStyleNone, {60, 7, 163, 80}},
      {ControlKind::kStaticText, platform::DialogControlId(kReplaceWithLabel), "Replace with:", platform::kStyleNone, {7, 26, 50, 8}},
      {ControlKind::kComboBox, platform::DialogControlId(kReplaceWithCombo), "", platform::kStyleNone, {60, 24, 163, 80}},
      {ControlKind::kRadioButton, platform::DialogControlId(kReplaceEntireFileRadio), "Entire File", platform::kStyleNone, {7, 44, 80, 10}},
      {ControlKind::kRadioButton, platform::DialogControlId(kReplaceBlockRadio), "Hilighted Block", platform::kStyleNone, {7, 57, 80, 10}},
      {ControlKind::kCheckBox, platform::DialogControlId(kReplacePromptBox), "Prompt on replace", platform::kStyleNone, {100, 44, 110, 10}},
      {ControlKind::kCheckBox, platform::DialogControlId(kReplaceCaseBox), "Case Sensitive", platform::kStyleNone, {100, 57, 110, 10}},
  };
  return t;
}

// Keeps the selection's first line for later, as InitialFindText asks for it when the dialog is
// filled. The help topic is kept as a pointer, so the string has to outlive the dialog; both
// derived classes pass literals.
TextSearchDialog::TextSearchDialog(WindowHost& host, platform::DialogTemplate dialog, int n,
                                   SelectionFirstLine selection, int helpContext, const char* helpTopic)
    : EDialog(host, std::move(dialog), n),
      selection_(std::move(selection)),
      helpContext_(helpContext),
      helpTopic_(helpTopic) {}

// Writes both results unconditionally, so neither pointer may be null.
int TextSearchDialog::GetHelpTopic(int* context, const char** topic) {
  *context = helpContext_;
  *topic = helpTopic_;
  return 1;
}

// A selection wins over the last search text, even when its first line is empty; only without a
// selection does the last text come back.
std::string TextSearchDialog::InitialFindText() const {
  return selection_ ? AtMost(*selection_, kFindDialogTextLimit) : SharedSearchSettings().findText;
}

SearchDialogClass::SearchDialogClass(WindowHost& host, SelectionFirstLine selection)
    : TextSearchDialog(host, SearchDialogTemplate(), kSearchDialogControls, std::move(selection), kFindHelpContext,
                       "dialogtextfind") {}

void SearchDialogClass::InitDialog() {
  SearchSettings& s = SharedSearchSettings();
  FillFromHistory(*this, kSearchTextCombo, s.findHistory, InitialFindText());
  SetCheck(kSearchCaseBox, s.caseSensitive);
  SetCheck(kSearchRegexBox, s.regularExpressions);
  // The direction is held in a member while the dialog runs, and reaches the shared settings only
  // in ApplyResults.
  direction_ = s.direction;
  SetRadioGroup(kSearchFromBeginningRadio, 3, direction_);
  FocusControl(kSearchTextCombo);
  // With the whole text selected, the first character typed replaces the offered text.
  SelectFieldText(kSearchTextCombo, 0, kWholeText);
}

int SearchDialogClass::OnControl(int control, int message, int code) {
  if (control >= kSearchFromBeginningRadio && control < kSearchFromBeginningRadio + 3) {
    // Needs the three radio buttons numbered in a row, in the order of the direction values: the
    // third button gives 2, the same index SetRadioGroup takes.
    direction_ = control - kSearchFromBeginningRadio;
    SetRadioGroup(kSearchFromBeginningRadio, 3, direction_);
  } else if (control == kSearchCaseBox || control == kSearchRegexBox) {
    // The new state lives in the box itself, where ApplyResults reads it.
    ToggleCheck(control);
  }
  return 1;
}

// Stores the choices for this search and for later ones: FindNext takes its text and direction
// from the same settings without asking again.
void SearchDialogClass::ApplyResults() {
  SearchSettings& s = SharedSearchSettings();
  s.findText = ComboText(*this, kSearchTextCombo, kFindDialogTextLimit);
  s.caseSensitive = IsChecked(kSearchCaseBox);
  s.regularExpressions = IsChecked(kSearchRegexBox);
  s.direction = direction_;
  s.findHistory.Add(s.findText);
}

ReplaceDialogClass::ReplaceDialogClass(WindowHost& host, SelectionFirstLine selection)
    : TextSearchDialog(host, ReplaceDialogTemplate(), kReplaceDialogControls, std::move(selection), kReplaceHelpContext,
                       "dialogtextreplace") {}

void ReplaceDialogClass::InitDialog() {
  SearchSettings& s = SharedSearchSettings();
  FillFromHistory(*this, kReplaceFindCombo, s.findHistory, InitialFindText());
  FillFromHistory(*this, kReplaceWithCombo, s.replaceHistory, s.replaceText);
  // May come up unchecked though it was checked last time: answering Replace All to the question
  // clears promptOnReplace in the shared settings.
  SetCheck(kReplacePromptBox, s.promptOnReplace);
  SetCheck(kReplaceCaseBox, s.caseSensitive);
  // Chosen afresh from the selection each time, not from the last entireFile. Without a selection,
  // Entire File is set and both buttons are disabled, so ApplyResults can't ask for a block that
  // isn't there.
  SetRadioGroup(kReplaceEntireFileRadio, 2, HasSelection() ? 1 : 0);
  EnableControl(kReplaceEntireFileRadio, HasSelection());
  EnableControl(kReplaceBlockRadio, HasSelection());
  FocusControl(kReplaceFindCombo);
  SelectFieldText(kReplaceFindCombo, 0, kWholeText);
}

// The two radio buttons must be numbered in a row: the difference gives 0 for the entire file and
// 1 for the block.
int ReplaceDialogClass::OnControl(int control, int message, int code) {
  if (control == kReplaceEntireFileRadio || control == kReplaceBlockRadio)
    SetRadioGroup(kReplaceEntireFileRadio, 2, control - kReplaceEntireFileRadio);
  else if (control == kReplacePromptBox || control == kReplaceCaseBox)
    ToggleCheck(control);
  return 1;
}

// Leaves regularExpressions and direction alone, as this dialog has no controls for them. Replace
// therefore goes on using the regular expression choice last made in the search dialog, while the
// case choice is shared and changes for both.
void ReplaceDialogClass::ApplyResults() {
  SearchSettings& s = SharedSearchSettings();
  s.findText = ComboText(*this, kReplaceFindCombo, kReplaceDialogTextLimit);
  s.replaceText = ComboText(*this, kReplaceWithCombo, kReplaceDialogTextLimit);
  s.promptOnReplace = IsChecked(kReplacePromptBox);
  s.caseSensitive = IsChecked(kReplaceCaseBox);
  s.entireFile = IsChecked(kReplaceEntireFileRadio);
  s.findHistory.Add(s.findText);
  s.replaceHistory.Add(s.replaceText);
}

// The dialog is gone on return; what was entered lives on only in the shared settings.
int RunSearchDialog(WindowHost& host, SelectionFirstLine selection) {
  SearchDialogClass dialog(host, std::move(selection));
  return dialog.RunModal();
}

int RunReplaceDialog(WindowHost& host, SelectionFirstLine selection) {
  ReplaceDialogClass dialog(host, std::move(selection));
  return dialog.RunModal();
}
