/*
 * Collects a title, authors, a description and a kind of data source in a modal dialog, then
 * writes the filled-in texts as a header into a project window. While the dialog is up, OnControl
 * keeps the list choice in source_; ApplyResults opens the window and directs the text into it
 * through projectSink_. RunNewProjectWizard reads both members once the dialog has closed and
 * picks the follow-up wizard from them.
 */
#include "wizards/pseudo_code/new_project_wizard.h"

#include <string>

#include "core/calendar/calendar_scheme.h"
#include "core/text/string_helpers.h"
#include "gui/framework/window_host.h"
#include "language/values/workspace_calendar.h"
#include "wizards/data/calendar_wizard.h"
#include "wizards/data/data_wizard.h"
#include "wizards/data/zolt_data_wizard.h"
#include "wizards/framework/text_window_sink.h"
#include "wizards/framework/wizard_template.h"
#include "wizards/pseudo_code/pseudo_code_menu_commands.h"
#include "wizards/wizard_commands.h"

using platform::ControlKind;
using platform::kStyleNone;

namespace {

// The item order must match the DataSource enum, because the selected index is stored as source_
// and compared with its enumerators: the third item has index 2, kNonFileSource.
constexpr const char* kDataSourceItems =
    "Single Data File (not ZOLT format)\nSingle ZOLT Format File\nNon-File Data Source (such as FRED)\n"
    "Multiple Files\nNo data needed";
constexpr std::size_t kProjectTitleLimit = 255;
constexpr std::size_t kProjectDescriptionLimit = 5000;


// A header paragraph; a field of blanks alone writes nothing.
void WriteProjectParagraph(WizardText& text, const std::string& field) {
  if (!IsBlankString(field.c_str())) text.WriteTextLine(field.c_str(), 0);
}

}  // namespace

platform::DialogTemplate NewProjectDialogClass::Template() {
  platform::DialogTemplate t;
  t.title = "New Project";
  t.rect = {0, 0, 300, 190};
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {180, 170, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {240, 170, 50, 14}},
      wizardtemplate::Label(kTitleLabel, "Title", 8, 8, 60),
      {ControlKind::kEdit, platform::DialogControlId(kTitle), "", kStyleNone, {72, 8, 218, 12}},
      wizardtemplate::Label(kAuthorsLabel, "Author(s)", 8, 26, 60),
      {ControlKind::kEdit, platform::DialogControlId(kAuthors), "", kStyleNone, {72, 26, 218, 12}},
      wizardtemplate::Label(kDescriptionLabel, "Description", 8, 44, 60),
      {ControlKind::kEdit, platform::DialogControlId(kDescription), "", platform::kStyleMultiLine, {72, 44, 218, 96}},
      wizardtemplate::Label(kDataSourceLabel, "Data source(s)", 8, 148, 60),
      {ControlKind::kDropDownList, platform::DialogControlId(kDataSource), "", kStyleNone, {72, 148, 170, 80}},
  };
  return t;
}

NewProjectDialogClass::NewProjectDialogClass(WindowHost& host) : WizardDialogClass(host, Template(), kControls) {}

NewProjectDialogClass::~NewProjectDialogClass() = default;

void NewProjectDialogClass::InitDialog() {
  AddComboItems(kDataSource, kDataSourceItems);
  source_ = kNoData;
  SetComboSelection(kDataSource, source_);
  FocusControl(kTitle);
}

int NewProjectDialogClass::OnControl(int control, int, int) {
  if (control == kDataSource) {
    const int chosen = GetComboSelection(kDataSource);
    // A negative index, no selection, leaves the last valid choice in place.
    if (chosen >= 0) source_ = chosen;
  }
  return 1;
}

void NewProjectDialogClass::ApplyResults() {
  // The new program starts from an undated workspace.
  WorkspaceCalendar() = CalendarScheme{};
  ETextDocument* window = Host().OpenProjectWindow();
  // Without a window projectSink_ stays null, so WindowOpened() is false and no follow-up wizard
  // runs.
  if (!window) return;
  // SetSink gets a raw pointer, so the dialog itself owns the sink; a local object would be gone
  // while the pointer was still held.
  projectSink_ = std::make_unique<TextWindowSink>(*window);
  SetSink(projectSink_.get());
  BeginInsertion();
  WriteTextLine("\n", 0);
  // Text beyond the limit is cut without a message; the authors field is written at its full
  // length.
  WriteProjectParagraph(*this, FieldText(kTitle).substr(0, kProjectTitleLimit));
  WriteProjectParagraph(*this, FieldText(kAuthors));
  WriteProjectParagraph(*this, FieldText(kDescription).substr(0, kProjectDescriptionLimit));
  WriteTextLine("\n", 0);
  EndInsertion();
}

int NewProjectDialogClass::GetHelpTopic(int* context, const char** topic) {
  return WizardCommands().HelpOf(command::kNewProject, context, topic);
}

void RunNewProjectWizard(WindowHost& host) {
  NewProjectDialogClass wizard(host);
  // Both tests are needed: the dialog can end with OK although no window was made.
  if (!wizard.RunModal() || !wizard.WindowOpened()) return;
  switch (wizard.Source()) {
    case NewProjectDialogClass::kSingleForeignFile: RunDataWizard(host, 0); break;
    case NewProjectDialogClass::kSingleZOLTFile: RunZOLTDataWizard(host, 0); break;
    default: RunCalendarWizard(host); break;
  }
}
