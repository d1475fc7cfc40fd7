/*
 * The Find in Files dialog: it shows the shared settings, lets the user change them and writes
 * them back. InitDialog loads the fields, OnControl handles the check boxes and the folder button,
 * Validate refuses a bad regular expression, and ApplyResults stores the fields where
 * RunFindInFiles picks them up for the search. The check boxes are driven by one table, which
 * loading, toggling and storing all walk through.
 */
#include "app/online/find_in_files_dialog.h"

#include "app/application_menu.h"
#include "app/online/examples_search.h"
#include "app/program_commands.h"
#include "core/app/window_requests.h"
#include "gui/framework/file_dialogs.h"
#include "gui/text/search_settings.h"
#include "gui/text/text_search.h"

namespace {

using platform::ControlKind;

constexpr int kExamplesWholeText = 32767;  // a selection end past any field's text

// Pairs a check box with the settings member it stands for. A new box needs a row in the table
// below as well as a control in the template; without the row it is neither loaded, toggled nor
// stored.
struct ExamplesBox {
  int control;
  int FindInFilesSettings::*setting;
};
// The check boxes and the settings they show.
constexpr ExamplesBox kExamplesBoxes[] = {
    {kExamplesCaseBox, &FindInFilesSettings::caseSensitive},
    {kExamplesRegexBox, &FindInFilesSettings::regularExpressions},
    {kExamplesSubfoldersBox, &FindInFilesSettings::subfolders},
    {kExamplesZpfBox, &FindInFilesSettings::zpf},
    {kExamplesSrcBox, &FindInFilesSettings::src},
    {kExamplesPrgBox, &FindInFilesSettings::prg},
    {kExamplesTxtBox, &FindInFilesSettings::txt},
};

}  // namespace

platform::DialogTemplate FileExamplesTemplate() {
  platform::DialogTemplate t;
  t.title = "Find in Files";
  // Rectangles are left, top, width and height. The right edges line up at 253, 7 short of the
  // width: 65 + 188 for the text field, 210 + 43 for Browse, 203 + 50 for Cancel. The types group
  // ends at 75 + 56 = 131, above the buttons at 136, so another row of boxes means moving the
  // buttons and enlarging the dialog.
  t.rect = {0, 0, 260, 156};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {146, 136, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", platform::kStyleNone, {203, 136, 50, 14}},
      {ControlKind::kStaticText, platform::DialogControlId(kExamplesTextLabel), "Text to find:", platform::kStyleNone, {7, 9, 55, 8}},
      {ControlKind::kComboBox, platform::DialogControlId(kExamplesTextCombo), "", platform::kStyleNone, {65, 7, 188, 80}},
      {ControlKind::kCheckBox, platform::DialogControlId(kExamplesCaseBox), "Case Sensitive?", platform::kStyleNone, {65, 24, 90, 10}},
      {ControlKind::kCheckBox, platform::DialogControlId(kExamplesRegexBox), "Use Regular Expressions", platform::kStyleNone,
       {155, 24, 100, 10}},
      {ControlKind::kStaticText, platform::DialogControlId(kExamplesFolderLabel), "In Directory", platform::kStyleNone, {7, 44, 55, 8}},
      {ControlKind::kEdit, platform::DialogControlId(kExamplesFolderEdit), "", platform::kStyleNone, {65, 42, 140, 12}},
      {ControlKind::kPushButton, platform::DialogControlId(kExamplesBrowse), "Browse", platform::kStyleNone, {210, 41, 43, 14}},
      {ControlKind::kCheckBox, platform::DialogControlId(kExamplesSubfoldersBox), "Search in Subdirectories", platform::kStyleNone,
       {65, 59, 120, 10}},
      {ControlKind::kGroupBox, platform::DialogControlId(kExamplesTypesGroup), "File Types", platform::kStyleNone, {7, 75, 246, 56}},
      {ControlKind::kCheckBox, platform::DialogControlId(kExamplesZpfBox), "ZPF (ZOLT Program Files)", platform::kStyleNone,
       {15, 88, 115, 10}},
      {ControlKind::kCheckBox, platform::DialogControlId(kExamplesSrcBox), "SRC (ZOLT Proc Files)", platform::kStyleNone,
       {135, 88, 110, 10}},
      {ControlKind::kCheckBox, platform::DialogControlId(kExamplesPrgBox), "PRG (ZOLT Program Files-old)", platform::kStyleNone,
       {15, 104, 115, 10}},
      {ControlKind::kCheckBox, platform::DialogControlId(kExamplesTxtBox), "Any text files", platform::kStyleNone, {135, 104, 110, 10}},
  };
  return t;
}

FileExamplesClass::FileExamplesClass(WindowHost& host, std::vector<std::string> procedureFolders)
    : EDialog(host, FileExamplesTemplate(), kExamplesControls), procedureFolders_(std::move(procedureFolders)) {}

void FileExamplesClass::InitDialog() {
  const FindInFilesSettings& s = SharedFindInFilesSettings();
  std::string folder = s.folder;
  // The first procedure folder is only a proposal for when no folder is stored yet; with neither,
  // the field starts empty.
  if (folder.empty() && !procedureFolders_.empty()) folder = procedureFolders_.front();
  SetFieldText(kExamplesFolderEdit, folder.c_str());
  for (const ExamplesBox& box : kExamplesBoxes) SetCheck(box.control, s.*box.setting);
  ResetCombo(kExamplesTextCombo);
  // The list comes from the same find history that ApplyResults adds to, so earlier searches are
  // offered again.
  FillComboFromEnumerator(kExamplesTextCombo, SearchHistoryEnumerator, &SharedSearchSettings().findHistory);
  SetFieldText(kExamplesTextCombo, s.text.c_str());
  FocusControl(kExamplesTextCombo);
  // The whole text is selected after the focus is set, so that typing replaces the last search
  // text.
  SelectFieldText(kExamplesTextCombo, 0, kExamplesWholeText);
}

int FileExamplesClass::OnControl(int control, int message, int code) {
  // Only the control's number decides here; message and code are not looked at. A control outside
  // the table toggles nothing.
  for (const ExamplesBox& box : kExamplesBoxes)
    if (box.control == control) ToggleCheck(control);
  if (control == kExamplesBrowse) {
    std::string folder = Text(kExamplesFolderEdit);
    // The field's text is the starting value for the folder choice, and the field changes only
    // when a folder was chosen. The focus goes to the field either way.
    if (BrowseForFolder(folder)) SetFieldText(kExamplesFolderEdit, folder.c_str());
    FocusControl(kExamplesFolderEdit);
  }
  return 1;
}

int FileExamplesClass::Validate() {
  if (!IsChecked(kExamplesRegexBox)) return 1;
  // The pattern is built just to test it, with the flags the search itself will use, so that an
  // expression accepted here is read the same way there. Plain text needs no such test and has
  // already passed above.
  const TextSearch pattern(Text(kExamplesTextCombo), FindInFilesSearchFlags(IsChecked(kExamplesCaseBox), 1));
  if (pattern.Valid()) return 1;
  Requests().Alert(pattern.Error().c_str());
  FocusControl(kExamplesTextCombo);
  // 0 refuses the input; the error has been shown and the focus is on the text to correct.
  return 0;
}

void FileExamplesClass::ApplyResults() {
  // This is the one shared object, so the values also become the starting values of the next
  // dialog.
  FindInFilesSettings& s = SharedFindInFilesSettings();
  s.folder = Text(kExamplesFolderEdit);
  s.text = Text(kExamplesTextCombo);
  SharedSearchSettings().findHistory.Add(s.text);
  for (const ExamplesBox& box : kExamplesBoxes) s.*box.setting = IsChecked(box.control);
}

int FileExamplesClass::GetHelpTopic(int* context, const char** topic) {
  // The help is that of the menu command, so the dialog and its menu item lead to the same topic.
  return ApplicationCommands().HelpOf(command::kFindInFiles, context, topic);
}

std::string FileExamplesClass::Text(int control) {
  // One byte more than the limit passed to GetFieldText keeps room for a terminator, which the
  // conversion to a string relies on.
  char buffer[kExamplesTextLimit + 1];
  GetFieldText(control, buffer, kExamplesTextLimit);
  return buffer;
}
