/*
 * Carries out the file and edit commands of a text window. Opening and merging run a dialog, check
 * that the file is editable text and only then hand the stream to the text operations; both ways
 * of saving write through WriteFileReplacing. The untitled, read-only and text flags link the
 * commands: opening and saving set them, and Save and the close prompt decide by them.
 */
#include "gui/text/edit_document.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "core/app/window_requests.h"
#include "core/io/replacing_write.h"
#include "core/text/disk_file.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/file_types.h"
#include "gui/framework/recent_lists.h"
#include "gui/text/editable_text.h"
#include "gui/text/text_document.h"
#include "gui/window_dialogs/properties_dialog.h"
#include "gui/framework/message_boxes.h"

namespace {

// Toolbar buttons 1 to 8 of text windows.
enum TextToolbarButton : int {
  // The values are the button numbers DoToolbarCommand receives, so a new entry in the middle
  // would shift the commands of all buttons after it.
  kButtonOpen = 1,
  kButtonSave,
  kButtonPrint,
  kButtonCut,
  kButtonCopy,
  kButtonPaste,
  kButtonFind,
  kButtonSelectAll,
};

// Menu items a text window enables, greys or relabels.
constexpr int kAlwaysEnabled[] = {command::kProperties, command::kFind,   command::kReplace,
                                  command::kNewTextWindow, command::kOpen, command::kClose,
                                  command::kSave,       command::kSaveAs, command::kPrint,
                                  command::kSelectAll};
constexpr int kViewItems[] = {command::kViewTimeSeriesGraph, command::kViewHistogram,        command::kViewBoxPlot,
                              command::kViewAutocorrelations, command::kViewStatistics,
                              command::kViewCovarianceMatrix, command::kViewDataTable};

// Counts up for the whole run and is not taken back when a window closes, so a number is not
// reused; the first is 0.
int untitledCounter = 0;

// A path that does not exist yet passes, so that new files can be saved. Whether its directory
// takes the file shows only when the write is tried.
bool IsWritableFile(const std::string& path) { return access(path.c_str(), F_OK) != 0 || access(path.c_str(), W_OK) == 0; }

}  // namespace

int NextUntitledNumber() { return untitledCounter++; }

EditDocument::EditDocument(WindowHost& host) : EWindow(host), EDocument(host), EUndoDocument(host) {}

// Cleared here, while this class's ReleaseRecord is still the one a virtual call reaches; in a
// base destructor it no longer would be.
EditDocument::~EditDocument() { ClearHistory(); }

std::vector<int> EditDocument::GetEditorSettings() { return {filetype::kTextFiles, 0}; }

// Without a name only the flag is set, so such a caller ends with close 0, having opened no step
// to close. The flag is not a count: one EndReplace clears it after any number of begins.
void EditDocument::BeginReplace(const char* name) {
  if (name) BeginStep(name);
  replaceOpen_ = 1;
}

void EditDocument::EndReplace(int close) {
  if (close) EndStep();
  replaceOpen_ = 0;
}

void EditDocument::RequestMenuRefresh() {
  SetMenusStale();
  // The menu keys act on the items' states as they are: the active
  // window's are kept current.
  if (Host().Documents().GetActiveDocument() == this) UpdateMenus();
}

// The hook comes first, so a window kind can replace a standard button as well as add its own. The
// answer is 1 even for a number without a command.
int EditDocument::DoToolbarCommand(int button) {
  if (ToolbarHook(button)) return 1;
  switch (button) {
    case kButtonOpen: {
      auto* window = new ETextDocument(Host());
      // The window is created before the dialog runs, so a cancelled or refused file has to
      // destroy it again.
      if (window->OpenWithDialog()) window->ActivateFrame();
      else window->DestroyDocument();
      break;
    }
    case kButtonSave: Save(); break;
    case kButtonPrint: Print(); break;
    case kButtonCut: Cut(); break;
    case kButtonCopy: Copy(); break;
    case kButtonPaste: Paste(); break;
    case kButtonFind: Find(); break;
    case kButtonSelectAll: SelectAll(); break;
    default: break;
  }
  return 1;
}

int EditDocument::InitNew() {
  const char* pattern = GetDefaultNameFormat();
  char name[64];
  // Number 7 gives NONAME07.TXT. snprintf cuts a longer name to 63 characters.
  std::snprintf(name, sizeof name, pattern ? pattern : "NONAME%02d.TXT", NextUntitledNumber());
  SetFilePath(name);
  OnOpened();
  // The path is only a made-up name, and this flag makes Save ask for a real one.
  untitled_ = 1;
  return 1;
}

int EditDocument::OpenWithDialog() {
  std::FILE* file = nullptr;
  std::string path;
  const std::vector<int> types = GetEditorSettings();
  const int result = RunFileDialog(file, path, "Open Text File", types, types.front(), kFileUpdate);
  if (result < 1) return 0;
  // Until LoadFile takes the stream over it belongs to this function, so a refused file is closed
  // here. The window's own text and path have not been touched yet.
  if (!CheckEditableText(file, path)) {
    std::fclose(file);
    return 0;
  }
  LoadFile(file);
  if (auto* recent = dynamic_cast<EMRUManager*>(&Host())) recent->AddItem(path_, filetype::kTextFiles);
  // CloseWithoutPrompt tests this flag, so a file just opened closes without a question until it
  // is changed.
  SetTextFlag(0);
  // Of the results that open a file, 1 makes the window read-only and higher ones leave it
  // writable.
  SetReadOnly(result == 1);
  untitled_ = 0;
  return 1;
}

int EditDocument::Merge() {
  std::FILE* file = nullptr;
  std::string path;
  const std::vector<int> types = GetEditorSettings();
  if (RunFileDialog(file, path, "File to Merge", types, types.front(), 0) < 1) return 0;
  if (!CheckEditableText(file, path)) {
    std::fclose(file);
    return 0;
  }
  BeforeInsert();
  // The step makes the whole merged file one undo. ReadStream closes the stream, so there is no
  // fclose on this path, and the window keeps its own path and untitled state.
  BeginStep("File Merge");
  ReadStream(file, nullptr, nullptr);
  EndStep();
  RefreshView(0);
  RepaintIfCreated();
  AfterInsert();
  return 1;
}

// The outcome of WriteRange is passed on through the callback, so a short write counts as a
// failure of the whole replacement. The reason text stays here; callers learn only 0 or 1.
int EditDocument::WriteFileReplacing(const std::string& path, TextPosition from, TextPosition to) {
  if (!IsWritableFile(path)) return 0;
  std::string reason;
  const WriteOutcome outcome = WriteReplacing(
      path, false,
      [&](std::FILE* file, const std::string&) {
        return WriteRange(file, from, to) ? WriteOutcome::kWritten : WriteOutcome::kFailed;
      },
      reason);
  return outcome == WriteOutcome::kWritten;
}

void EditDocument::ShowCannotSave() {
  if (platform::WindowSystem* system = Host().System())
    system->MessageBox(CurrentDialogWindow(), "Cannot Save", "Alert", platform::BoxButtons::kOk, platform::BoxAnswer::kOk);
}

int EditDocument::Save() {
  // This test precedes the read-only one, so an untitled window reaches Save As whatever its
  // read-only state.
  if (untitled_) return SaveAs();
  if (GetReadOnly()) {
    Requests().Alert("File is Read Only");
    return 0;
  }
  // On failure the text flag stays as it was, so changed text still brings up the question on
  // closing.
  if (!WriteFileReplacing(path_, IsFixedText(), TextLength())) {
    ShowCannotSave();
    return 0;
  }
  SetTextFlag(0);
  return 1;
}

int EditDocument::SaveAs() {
  std::string path;
  const std::vector<int> types = GetEditorSettings();
  // Only a negative answer ends the command here, unlike the open dialogs, where 0 does as well.
  if (ChooseFileName(path, "Save As", types, types.front(), kFileUpdate | kFileWrite) < 0) return 0;
  platform::WindowSystem* system = Host().System();
  // The question needs both a selection and a window system; without either, the whole text is
  // written.
  const bool selectionOnly = HasSelection() && system &&
                             system->MessageBox(CurrentDialogWindow(), "Selected Text Only?", "", platform::BoxButtons::kYesNo,
                                                platform::BoxAnswer::kYes) == platform::BoxAnswer::kYes;
  const TextPosition from = selectionOnly ? SelectionStart() : IsFixedText();
  const TextPosition to = selectionOnly ? SelectionEnd() : TextLength();
  if (!WriteFileReplacing(path, from, to)) {
    ShowCannotSave();
    return 0;
  }
  // Writing just the selection makes a copy on the side: the window keeps its path, its changed
  // state and its untitled state, because the rest of the text is not in that file.
  if (!selectionOnly && IsUntitledAllowed()) {
    SetFilePath(path);
    if (auto* recent = dynamic_cast<EMRUManager*>(&Host())) recent->AddItem(path, filetype::kTextFiles);
    SetTextFlag(0);
    untitled_ = 0;
  }
  SetReadOnly(0);
  return 1;
}

void EditDocument::ShowProperties() {
  const std::string name = std::filesystem::path(path_).filename().string();
  RunPropertiesDialog(Host(), name.c_str(), "Edit File", path_.c_str());
}

void EditDocument::Copy() {
  CopySelection();
  RequestMenuRefresh();
}

void EditDocument::SelectAll() {
  SelectAllText();
  RequestMenuRefresh();
}

void EditDocument::UpdateDocumentMenus() {
  platform::WindowSystem* system = Host().System();
  if (!system) return;
  const platform::WindowId frame = Host().OwnerFrame();
  for (const int id : kAlwaysEnabled) system->EnableMenuItem(frame, id, true);
  const bool selection = HasSelection() != 0;
  // These three act on selected text, so they share one state; Paste below depends on the
  // clipboard check instead.
  for (const int id : {command::kCut, command::kCopy, command::kDelete}) system->EnableMenuItem(frame, id, selection);
  system->EnableMenuItem(frame, command::kPaste, CanPaste() != 0);
  system->EnableMenuItem(frame, command::kFindNext, lastSearchFound_ != 0);
  system->EnableMenuItem(frame, command::kCopySpecial, false);
  system->SetMenuItemText(frame, command::kChangeLayout, "Change Layout", "");
  system->EnableMenuItem(frame, command::kChangeLayout, false);
  for (const int id : kViewItems) system->EnableMenuItem(frame, id, false);
}

// The prompt can still appear: it is asked for when the text flag is set and the window kind wants
// it. For unchanged text AsksToSaveOnClose is not even called.
int EditDocument::CloseWithoutPrompt() { return CloseWithPrompt(GetTextFlag() && AsksToSaveOnClose()); }
