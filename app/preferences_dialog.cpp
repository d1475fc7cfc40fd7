/*
 * Shows the program's settings on four tabbed pages and takes the edited values back. InitDialog
 * copies the settings into the controls, OnControl serves the buttons and boxes, and the edits
 * stay in the controls and members until OK. Validate then reads the two number fields into
 * members, and ApplyResults, which needs those members, writes everything to the settings, passes
 * some values on to the text windows, the unit settings and the graph settings, and asks whether
 * to save to disk. The procedure folders travel as text, one per line, between FillSearchPathField
 * and ParseSearchPathField.
 */
#include "app/preferences_dialog.h"

#include <algorithm>

#include "app/application_menu.h"
#include "app/program_commands.h"
#include "app/search_path_dialog.h"
#include "app/batch/settings.h"
#include "core/app/window_requests.h"
#include "core/io/unit_settings.h"
#include "graphics/settings/graph_settings.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/file_types.h"
#include "gui/framework/font_choosers.h"
#include "gui/text/text_document.h"
#include "gui/window_dialogs/field_numbers.h"

namespace {

using platform::ControlKind;
using platform::kStyleNone;
using PC = PreferencesClass;

constexpr unsigned kPreferencePathField = kStyleNone;
constexpr unsigned kPreferenceNumberField = platform::kStyleNumber;
constexpr unsigned kPreferenceFolderList = platform::kStyleMultiLine | platform::kStyleVScroll;
constexpr const char* kMakePermanent = "Make Permanent?";

// Each entry has a page's title and the first and last of its controls, so a control added to a
// page needs a number within that span.
const DialogTabPage kPreferencePages[DialogTabSet::kPages] = {
    {"Editor", PC::kNewInputWindow, PC::kCommentLength, 0},
    {"Directories", PC::kDefaultDirectoryLabel, PC::kBatchExtension, 0},
    {"Graphics", PC::kLabelFontsLabel, PC::kOneGraphWindow, 0},
    {"Data Sources", PC::kFredKeyLabel, PC::kBrowseCitibase, 0},
};

// Only the end is trimmed: "/a/b ; " becomes "/a/b", while leading blanks stay. A line of nothing
// but these characters comes back empty.
std::string TrimmedSearchLine(const std::string& line) {
  const std::size_t end = line.find_last_not_of(" \t\r\n;");
  return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

}  // namespace

// Splits at CR, LF or CR LF and drops lines that are empty after trimming: "/a;\r\n\r\n/b" gives
// "/a" and "/b". Order and duplicates are kept.
std::vector<std::string> ParseSearchPathField(const std::string& text) {
  std::vector<std::string> folders;
  std::size_t start = 0;
  // The start may equal the size, as for an empty text or after a final line break; that yields
  // one empty piece, which is dropped. The last pass sets start to size + 1 and ends the loop.
  while (start <= text.size()) {
    // Without a further line break the search gives npos, which min turns into the end of the
    // text. That keeps end valid for the compare below, which would throw for a position past the
    // size.
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string folder = TrimmedSearchLine(text.substr(start, end - start));
    if (!folder.empty()) folders.push_back(folder);
    // CR LF ends one line.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return folders;
}

// searchPath_ is initialized from the settings so that the Change button can work on the dialog's
// value without touching them before OK.
PreferencesClass::PreferencesClass(WindowHost& host)
    : EDialog(host, Template(), kControls), searchPath_(Settings().searchPath), tabs_(kPreferencePages) {}

platform::DialogTemplate PreferencesClass::Template() {
  using C = platform::DialogControl;
  platform::DialogTemplate t;
  t.title = "ZOLT Preferences";
  t.rect = {0, 0, 300, 214};
  // Each page's controls lie below the tab row, which the tab control
  // moves them under when it is attached.
  const auto label = [](int n, const char* text, platform::Rect r) { return C{ControlKind::kStaticText, platform::DialogControlId(n), text, kStyleNone, r}; };
  const auto edit = [](int n, unsigned style, platform::Rect r) { return C{ControlKind::kEdit, platform::DialogControlId(n), "", style, r}; };
  const auto button = [](int n, const char* text, platform::Rect r) { return C{ControlKind::kPushButton, platform::DialogControlId(n), text, kStyleNone, r}; };
  const auto check = [](int n, const char* text, platform::Rect r) { return C{ControlKind::kCheckBox, platform::DialogControlId(n), text, kStyleNone, r}; };
  // Rectangles are x, y, width and height: OK runs from 184 to 234, Cancel from 240 to 290, inside
  // the dialog's 300.
  t.controls = {
      {ControlKind::kPushButton, platform::kOkId, "OK", platform::kStyleDefault, {184, 194, 50, 14}},
      {ControlKind::kPushButton, platform::kCancelId, "Cancel", kStyleNone, {240, 194, 50, 14}},
      button(kHelpButton, "Help", {10, 194, 50, 14}),
      {ControlKind::kGroupBox, platform::DialogControlId(kButtonRule), "", kStyleNone, {6, 188, 288, 2}},
      {ControlKind::kFolderTabs, platform::DialogControlId(kTabs), "", kStyleNone, {6, 6, 288, 176}},
      // Editor
      check(kNewInputWindow, "Open New Input Window at Start", {16, 18, 200, 10}),
      check(kNewOutputWindow, "Open New Output Window at Start", {16, 32, 200, 10}),
      check(kSeriesWindow, "Open Series Window at Start", {16, 46, 200, 10}),
      check(kBufferOutput, "Buffer Text Output", {16, 60, 200, 10}),
      button(kEditorFont, "Editor Font...", {16, 78, 70, 14}),
      label(kEditorFontText, "", {92, 81, 190, 8}),
      label(kIndentingLabel, "Indenting", {16, 104, 70, 8}),
      edit(kIndenting, kPreferenceNumberField, {92, 102, 40, 12}),
      label(kCommentLengthLabel, "Comment Length", {16, 122, 70, 8}),
      edit(kCommentLength, kPreferenceNumberField, {92, 120, 40, 12}),
      // Directories
      label(kDefaultDirectoryLabel, "Default Directory", {16, 20, 88, 8}),
      edit(kDefaultDirectory, kPreferencePathField, {106, 18, 132, 12}),
      button(kBrowseDefault, "Browse", {244, 18, 42, 12}),
      label(kProcedureDirectoriesLabel, "Procedure Directories", {16, 38, 88, 8}),
      edit(kProcedureDirectories, kPreferenceFolderList, {106, 36, 132, 44}),
      button(kChangeDirectories, "Change", {244, 36, 42, 12}),
      label(kProcedureLibraryLabel, "Procedure Library", {16, 90, 88, 8}),
      edit(kProcedureLibrary, kPreferencePathField, {106, 88, 132, 12}),
      button(kBrowseLibrary, "Browse", {244, 88, 42, 12}),
      label(kVornDirectoryLabel, "VORN Directory", {16, 108, 88, 8}),
      edit(kVornDirectory, kPreferencePathField, {106, 106, 132, 12}),
      button(kBrowseVorn, "Browse", {244, 106, 42, 12}),
      label(kBatchExtensionLabel, "Batch Output .ext", {16, 126, 88, 8}),
      edit(kBatchExtension, kPreferencePathField, {106, 124, 50, 12}),
      // Graphics
      label(kLabelFontsLabel, "Fonts for Label Types", {16, 18, 150, 8}),
      {ControlKind::kDialogList, platform::DialogControlId(kLabelFonts), "", platform::kStyleVScroll, {16, 28, 220, 100}},
      button(kChangeLabelFont, "Change", {244, 28, 42, 12}),
      check(kOneGraphWindow, "One Graph Window Only", {16, 136, 150, 10}),
      // Data Sources
      label(kFredKeyLabel, "FRED Key", {16, 20, 100, 8}),
      edit(kFredKey, kPreferencePathField, {120, 18, 166, 12}),
      label(kHaverDatabaseLabel, "Haver Analytics Database", {16, 38, 100, 8}),
      edit(kHaverDatabase, kPreferencePathField, {120, 36, 118, 12}),
      button(kBrowseHaver, "Browse", {244, 36, 42, 12}),
      label(kCrspDatabaseLabel, "CRSP Database", {16, 56, 100, 8}),
      edit(kCrspDatabase, kPreferencePathField, {120, 54, 118, 12}),
      button(kBrowseCrsp, "Browse", {244, 54, 42, 12}),
      label(kCitibaseDirectoryLabel, "Global Insight (Citibase) Directory", {16, 70, 100, 16}),
      edit(kCitibaseDirectory, kPreferencePathField, {120, 72, 118, 12}),
      button(kBrowseCitibase, "Browse", {244, 72, 42, 12}),
  };
  return t;
}

// The order at the end matters: the fields are filled and the font list attached first, then the
// tab control is attached, which moves the pages' controls, and only then is the first page
// selected.
void PreferencesClass::InitDialog() {
  const ProgramSettings& s = Settings();
  SetCheck(kNewInputWindow, s.newWind != 0);
  SetCheck(kNewOutputWindow, s.newOutput != 0);
  SetCheck(kSeriesWindow, s.series != 0);
  SetCheck(kBufferOutput, s.bufferOut != 0);
  // The starting font for ChooseFont, so its chooser opens on the current one.
  font_ = {s.editFace, static_cast<double>(s.editSize)};
  SetFieldTextF(kEditorFontText, "%s,%d", s.editFace.c_str(), s.editSize);
  SetFieldTextF(kIndenting, "%d", s.indent);
  SetFieldTextF(kCommentLength, "%d", s.commentWidth);
  SetFieldText(kDefaultDirectory, s.path.c_str());
  FillSearchPathField();
  SetFieldText(kProcedureLibrary, s.proc.c_str());
  SetFieldText(kVornDirectory, s.vorn.c_str());
  SetFieldText(kBatchExtension, s.batch.c_str());
  SetCheck(kOneGraphWindow, s.oneGraph != 0);
  SetFieldText(kFredKey, s.fred.c_str());
  SetFieldText(kHaverDatabase, s.haver.c_str());
  SetFieldText(kCrspDatabase, s.crsp.c_str());
  SetFieldText(kCitibaseDirectory, s.citibase.c_str());
  AttachSelectList(kLabelFonts, &labelFonts_);
  labelFonts_.ResetView();
  AttachTabControl(kTabs, &tabs_);
  SelectTabPage(kTabs, 0);
}

// Ends each folder with a line break, also the last one; ParseSearchPathField drops the empty
// piece this leaves, so no extra folder comes of it.
void PreferencesClass::FillSearchPathField() {
  std::string text;
  for (const std::string& folder : searchPath_) text.append(folder).append("\n");
  SetMultilineText(kProcedureDirectories, text.c_str());
}

int PreferencesClass::OnControl(int control, int message, int code) {
  // Only command messages act; others are answered with 1, as handled commands are too.
  if (message != kControlCommand) return 1;
  switch (control) {
    case kHelpButton:
      ShowHelp();
      break;
    case kNewInputWindow:
    case kNewOutputWindow:
    case kSeriesWindow:
    case kBufferOutput:
    case kOneGraphWindow:
      ToggleCheck(control);
      break;
    case kEditorFont:
      ChooseFont();
      break;
    case kBrowseDefault:
    case kBrowseVorn:
    case kBrowseCrsp:
    case kBrowseCitibase:
      // Each of these four buttons must be numbered one above the edit field it fills, since
      // control - 1 names that field. Renumbering one of them alone would send the folder to
      // another control.
      BrowseFolderField(control - 1);
      break;
    case kChangeDirectories:
      // The focus returns to the folder field whether or not the list was changed.
      EditSearchPath();
      FocusControl(kProcedureDirectories);
      break;
    case kBrowseLibrary:
      BrowseFileField(kProcedureLibrary, "Procedure Library", {filetype::kProgramFiles, filetype::kSourceFiles, filetype::kPrgFiles});
      break;
    case kBrowseHaver:
      BrowseFileField(kHaverDatabase, "Haver DLX Database", {filetype::kHaverIndexFiles});
      break;
    case kLabelFonts:  // a double click it took
    case kChangeLabelFont:
      labelFonts_.ChangeSelectedFont();
      break;
    default:
      break;
  }
  return 1;
}

void PreferencesClass::ChooseFont() {
  // The chooser works on a copy, so font_ stays as it was when no size above 0 comes back.
  platform::FontChoice font = font_;
  const int size = ChooseEditorFont(font);
  if (size <= 0) return;
  font_ = font;
  font_.points = size;
  // The name is cut before it is shown, so the field displays the same face that ApplyResults will
  // store.
  if (font_.face.size() > kEditFaceLength) font_.face.resize(kEditFaceLength);
  // Tells ApplyResults that a font was chosen; without it the font settings are left alone and no
  // notice goes to the windows.
  newFont_ = true;
  SetFieldTextF(kEditorFontText, "%s,%d", font_.face.c_str(), size);
}

// The field's present text is handed to the folder chooser and replaced only when a folder was
// chosen. The settings are not touched until OK.
void PreferencesClass::BrowseFolderField(int n) {
  std::string folder = GetFieldString(n);
  if (BrowseForFolder(folder)) SetFieldText(n, folder.c_str());
  FocusControl(n);
}

// The first of the types is the one preselected, so the list must not be empty. Only a result of 0
// changes the field.
void PreferencesClass::BrowseFileField(int n, const char* title, const std::vector<int>& types) {
  std::string path = GetFieldString(n);
  if (ChooseFileName(path, title, types, types.front(), 0) == 0) SetFieldText(n, path.c_str());
}

int PreferencesClass::EditSearchPath() {
  // The field can be edited by hand, so its text is read again first; otherwise folders typed
  // since the last fill would be missing from the list dialog.
  searchPath_ = ParseSearchPathField(GetFieldString(kProcedureDirectories));
  // When the list dialog is not accepted the field keeps its text. ApplyResults reads the field
  // and not searchPath_, so that text is what counts on OK.
  if (!EditSearchPathList(Host(), searchPath_)) return 0;
  FillSearchPathField();
  return 1;
}

// The fields are checked in turn: if the indent is refused, the comment length is not read. The
// accepted numbers wait in indent_ and commentWidth_ for ApplyResults.
int PreferencesClass::Validate() {
  return ReadWholeNumberField(*this, kIndenting, kMinimumIndent, kMaximumIndent, &indent_) &&
         ReadWholeNumberField(*this, kCommentLength, kMinimumCommentWidth, kMaximumCommentWidth, &commentWidth_);
}

void PreferencesClass::ApplyResults() {
  ProgramSettings& s = Settings();
  s.newWind = IsChecked(kNewInputWindow);
  s.newOutput = IsChecked(kNewOutputWindow);
  s.series = IsChecked(kSeriesWindow);
  s.bufferOut = IsChecked(kBufferOutput);
  // These two come from the members Validate filled, not from the fields, so Validate must have
  // succeeded first.
  s.indent = indent_;
  s.commentWidth = commentWidth_;
  // The text windows have their own settings, so the tab width and buffering are copied there as
  // well.
  TextWindowSettings& text = SharedTextWindowSettings();
  text.tabWidth = s.indent;
  text.bufferOutput = s.bufferOut;
  // Both sets of font settings are written before the broadcast, so a window that reads them on
  // the notice finds the new font.
  if (newFont_) {
    s.editFace = font_.face;
    s.editSize = static_cast<int>(font_.points);
    text.fontFace = s.editFace;
    text.fontSize = s.editSize;
    Host().Documents().Broadcast(ETextDocument::kEditorSettingsNotice, 0);
  }

  s.proc = GetFieldString(kProcedureLibrary);
  s.path = GetFieldString(kDefaultDirectory);
  s.vorn = GetFieldString(kVornDirectory);
  s.searchPath = ParseSearchPathField(GetFieldString(kProcedureDirectories));
  // The first folder also stands alone in search, which becomes empty when no folder is left.
  s.search = s.searchPath.empty() ? std::string() : s.searchPath.front();
  // The unit settings get the same list, so the two do not differ after OK.
  CurrentUnitSettings().procedureFolders = s.searchPath;

  // The text is cut to the limit before the dot is removed, so a leading dot counts towards the
  // length. One dot at most goes: ".txt" gives "txt", and "..txt" gives ".txt".
  std::string batch = GetFieldString(kBatchExtension).substr(0, kBatchExtensionLength);
  if (!batch.empty() && batch.front() == '.') batch.erase(0, 1);
  s.batch = batch;

  s.oneGraph = IsChecked(kOneGraphWindow);
  // The row of the font list and the index into GraphFontRoles must mean the same role; the role's
  // slot then says where in the graph settings the font goes.
  for (int row = 0; row < kGraphFontRoles; ++row)
    TheGraphSettings()[GraphFontRoles()[static_cast<std::size_t>(row)].slot] = labelFonts_.Fonts().Spec(row);

  s.fred = GetFieldString(kFredKey);
  s.haver = GetFieldString(kHaverDatabase);
  s.crsp = GetFieldString(kCrspDatabase);
  s.citibase = GetFieldString(kCitibaseDirectory);

  // The new values are already in effect for this run; the answer only decides whether they are
  // also written to the settings file. It is asked last so that the file gets all of them.
  if (Requests().AskYesNo(kMakePermanent, 0)) WritePreferences(SettingsFilePath());
}

// The dialog shows the help registered for the Preferences command, so the two share one topic.
int PreferencesClass::GetHelpTopic(int* context, const char** topic) {
  return ApplicationCommands().HelpOf(command::kPreferences, context, topic);
}

int RunPreferencesDialog(WindowHost& host) {
  PreferencesClass dialog(host);
  return dialog.RunModal();
}
