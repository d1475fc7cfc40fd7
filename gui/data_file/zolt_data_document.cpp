/*
 * Ties a list of series entries to one native file through engine_. Opening attaches the file and
 * fills the list from its directory headers; values stay in the file until ReadSeriesValues is
 * asked for them, unless the entry holds newer ones. Save writes the changes through the engine
 * or, in an untitled window, makes a new file and attaches to it; either way the list is then
 * rebuilt, so that its record numbers match the file. Copy, Paste, merging and Save As pass series
 * through complete native files.
 */
#include "gui/data_file/zolt_data_document.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/text/disk_file.h"
#include "core/text/na_value.h"
#include "gui/framework/command_ids.h"
#include "gui/data_file/series_clipboard.h"
#include "gui/data_file/zolt_entry_records.h"
#include "gui/data_file/zolt_file_save.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/file_types.h"
#include "gui/framework/popup_menu.h"
#include "gui/framework/recent_lists.h"
#include "gui/twod/document_menus.h"

namespace {

constexpr const char* kNativeWindowKind = "ZOLTDataDoc";
constexpr const char* kNativeNameFormat = "noname%02d.zol";
constexpr int kNativeFileVersion = 4;

// Process-wide, shared by every native data window.
int untitledWindows = 0;
// Set by OnActivate; the destructor clears it only when it still points to the window going, so
// closing another window leaves it alone.
ZOLTDataDocument* currentDataFileWindow = nullptr;

const std::vector<int>& NativeFileTypes() {
  static const std::vector<int> types = LookupFileTypeForFormat(filetype::kNativeDataFiles);
  return types;
}

}  // namespace

ZOLTDataDocument::ZOLTDataDocument(WindowHost& host, EDocument* owner)
    : EWindow(host), EDocument(host), EDataDocument(host, owner) {}

ZOLTDataDocument::~ZOLTDataDocument() {
  if (currentDataFileWindow == this) currentDataFileWindow = nullptr;
}

ZOLTDataDocument* ZOLTDataDocument::CurrentDataFileWindow() { return currentDataFileWindow; }

// ---- opening

int ZOLTDataDocument::InitNew() {
  char name[32];
  // The counter goes up first, so the first window is noname01.zol. A number is not given out
  // again, and two digits are only the minimum width: the hundredth is noname100.zol.
  std::snprintf(name, sizeof name, GetDefaultNameFormat(), ++untitledWindows);
  untitled_ = 1;
  SetTextFlag(0);
  SetReadOnly(0);
  engine_.CloseOwnedUnit();
  engine_.InitNewFile(kNativeFileVersion);
  openResult_ = kNotOpen;
  path_ = name;
  SetTitleFromPathAndMarkMenus(path_);
  // Called last because the data-file window's OnOpened reads untitled_ and openResult_; with the
  // values set above it leaves the DATA unit alone.
  OnOpened();
  return 1;
}

int ZOLTDataDocument::OpenWithDialog() {
  std::FILE* probe = nullptr;
  std::string path;
  const int result =
      RunFileDialog(probe, path, "Open ZOLT File", NativeFileTypes(), filetype::kNativeDataFiles, kFileBinary);
  // Only the path is wanted, since AttachPath opens the file itself; a handle left by the dialog
  // is closed whatever the result.
  if (probe) std::fclose(probe);
  if (result < 1) return 0;
  if (!OpenPath(path)) return 0;
  AddToRecentFiles(path);
  return 1;
}

int ZOLTDataDocument::OpenPath(const std::string& path) {
  if (!AttachPath(path, true)) return 0;
  try {
    engine_.CheckLength();
    ReadListAgain();
  } catch (...) {
    // A file cut short or a damaged directory: the window keeps no part of
    // it, nor the file.
    engine_.CloseOwnedUnit();
    openResult_ = kNotOpen;
    ClearEntries();
    RefreshRows();
    throw;
  }
  // Reached only when the whole directory could be read, so DATA is not bound to a file that
  // failed above.
  OnOpened();
  // Filling the list is no edit, and the Save command is enabled by this flag.
  SetTextFlag(0);
  return 1;
}

int ZOLTDataDocument::AttachPath(const std::string& path, bool tellReadOnly) {
  std::FILE* file = nullptr;
  const int result = OpenFileChecked(file, path, "", kFileUpdate | kFileBinary);
  if (result < 1 || !file) return 0;
  // The old file is let go only after the new one has opened, so a path that cannot be opened
  // leaves the window as it was. A file the engine refuses, by contrast, leaves the window with no
  // file.
  engine_.CloseOwnedUnit();
  // A file that is not native is refused by the engine, which says so.
  if (!engine_.AttachFile(file, path)) {
    openResult_ = kNotOpen;
    return 0;
  }
  openResult_ = result;
  SetReadOnly(result == kOpenedReadOnly);
  // Only OpenPath asks for this alert; Save and Save As attach a file they have just written.
  if (result == kOpenedReadOnly && tellReadOnly) {
    if (platform::WindowSystem* system = Host().System())
      system->MessageBox(Host().OwnerFrame(), "File is Read-Only", "Alert", platform::BoxButtons::kOk,
                         platform::BoxAnswer::kOk);
  }
  untitled_ = 0;
  path_ = path;
  SetTitleFromPathAndMarkMenus(path);
  return 1;
}

void ZOLTDataDocument::ReadListAgain() {
  RebuildList();
  RefreshRows();
  // Undo steps belong to the entries just replaced and would not fit the new list.
  ClearHistory();
}

void ZOLTDataDocument::AddToRecentFiles(const std::string& path) {
  if (auto* recent = dynamic_cast<EMRUManager*>(&Host())) recent->AddItem(path, filetype::kNativeDataFiles);
}

// ---- the list from the file

int ZOLTDataDocument::RebuildList() {
  ClearEntries();
  // With no current entry the walk by NextEntry starts at the first series; MergeNativeFile does
  // the same.
  engine_.ReleaseEntry();
  while (engine_.NextEntry()) {
    SeriesListEntry entry;
    LoadEntryHeader(engine_, entry);
    // Only the header is loaded. The engine's record number goes along, because reading values and
    // saving later find the series in the file by it.
    InsertEntry(entry, 0, engine_.CurrentEntry(), nullptr);
  }
  engine_.ReleaseEntry();
  SetSourceCount(EntryCount());
  return 1;
}

// Fills all `count` places: unsaved values come first, else those of the file, and NAValue takes
// the rest. For example, 12 places for a series of 10 get ten values and two NAs, and an entry
// with neither new values nor a record gets 12 NAs. An unknown item leaves the buffer untouched.
void ZOLTDataDocument::ReadSeriesValues(int item, double* values, int count) {
  const SeriesListEntry* entry = Entry(item);
  if (!entry || count <= 0) return;
  int held = 0;
  if (entry->newValues) {
    held = std::min(count, entry->observations);
    std::copy(entry->newValues, entry->newValues + held, values);
  } else if (entry->sourceRecord != 0) {
    // This moves the engine's current entry, so values must not be asked for in the middle of a
    // NextEntry walk on the same engine.
    engine_.SelectEntry(entry->sourceRecord);
    // No more than the file holds for the series: reading past its chain
    // would be a damaged file's error for a caller's longer buffer.
    held = std::min(count, engine_.ObservationCount());
    engine_.ReadValues(held, values);
  }
  std::fill(values + held, values + count, NAValue);
}

void ZOLTDataDocument::ReadEntryFromFile(ZOLTCore& engine) {
  SeriesListEntry entry;
  LoadEntryHeader(engine, entry);
  std::vector<double> values(static_cast<std::size_t>(std::max(entry.observations, 0)));
  // Read at once, not on demand: the engine may belong to another file, as in MergeNativeFile, and
  // this window's engine could not find the values later.
  engine.ReadValues(entry.observations, values.data());
  AddSeriesEntry(entry, values.data());
}
int ZOLTDataDocument::WriteListToFile(const std::string& path, const char* progressText) {
  std::vector<int> items = SelectedEntries();
  const bool whole = items.empty();
  if (whole)
    for (int row = 0; row < Items().Count(); ++row) items.push_back(RowEntry(row));
  std::vector<const SeriesListEntry*> entries;
  for (int item : items)
    if (const SeriesListEntry* entry = Entry(item)) entries.push_back(entry);
  const auto values = [this](const SeriesListEntry& entry, double* out) {
    ReadSeriesValues(entry.position, out, entry.observations);
  };
  // `path` may be the window's own file: the new one is made beside it, so the values can still be
  // read from the old one meanwhile.
  WriteEntriesReplacing(path, entries, values, progressText);
  return whole ? 1 : 0;
}

int ZOLTDataDocument::MergeNativeFile(const std::string& path) {
  std::FILE* file = OpenDiskFile(path.c_str(), kFileBinary);
  if (!file) RaiseError(1803, path, OpenFailureReason(false));
  ZOLTCore other;
  if (!other.AttachFile(file, path)) return 0;
  other.ReleaseEntry();
  while (other.NextEntry()) ReadEntryFromFile(other);
  SetModified();
  return 1;
}

// ---- saving

bool ZOLTDataDocument::ChooseSavePath(std::string& path) {
  // An untitled window offers its made-up name as the starting point; a window on a file offers
  // none.
  path = untitled_ ? path_ : std::string();
  return ChooseFileName(path, "Save As", NativeFileTypes(), filetype::kNativeDataFiles,
                        kFileUpdate | kFileWrite | kFileBinary) >= 0;
}

int ZOLTDataDocument::Save() {
  if (untitled_) {
    std::string path;
    if (!ChooseSavePath(path)) return 0;
    // Everything the window holds, filtered out or not, makes the new file.
    std::vector<const SeriesListEntry*> entries;
    for (int item = 1; item <= EntryCount(); ++item)
      if (Entry(item)->state != kEntryDeleted) entries.push_back(Entry(item));
    const auto values = [this](const SeriesListEntry& entry, double* out) {
      ReadSeriesValues(entry.position, out, entry.observations);
    };
    WriteEntriesReplacing(path, entries, values, "Saving File");
    // Moves the engine to the new file and clears untitled_, so the next Save takes the other
    // branch.
    if (!AttachPath(path, false)) return 0;
    AddToRecentFiles(path);
  } else {
    if (GetReadOnly()) RaiseError(1956, path_);
    std::vector<const SeriesListEntry*> entries;
    // Deleted entries are passed too, unlike above: their series can only be taken out of the file
    // if SaveEntryChanges sees them.
    for (int item = 1; item <= EntryCount(); ++item) entries.push_back(Entry(item));
    SaveEntryChanges(engine_, entries);
  }
  // Read back as saved: saved entries carry their records and no changes,
  // so the next Save writes none of them again.
  SetTextFlag(0);
  ReadListAgain();
  return 1;
}

int ZOLTDataDocument::SaveAs() {
  std::string path;
  if (!ChooseSavePath(path)) return 0;
  const int whole = WriteListToFile(path, "Saving File");
  AddToRecentFiles(path);
  // When only a selection was written, the window stays on its present file and keeps its unsaved
  // edits.
  if (!whole) return 1;
  if (!AttachPath(path, false)) return 0;
  SetTextFlag(0);
  ReadListAgain();
  return 1;
}

// ---- the series clipboard

void ZOLTDataDocument::Copy() {
  const std::string path = RenewSeriesClipboard();
  try {
    WriteListToFile(path, "Copying");
  } catch (...) {
    // The earlier clipboard went with the renewal. Without this, Paste would be offered a file
    // that holds no complete copy.
    DropSeriesClipboard();
    throw;
  }
  // Whether Paste is enabled depends on HasSeriesClipboard, which may just have changed.
  SetMenusStale();
}

void ZOLTDataDocument::Paste() {
  if (!HasSeriesClipboard() || GetReadOnly()) return;
  // One step around the whole merge, so that a single undo takes back all the pasted series.
  BeginStep("Paste");
  try {
    MergeNativeFile(SeriesClipboardPath());
  } catch (...) {
    // The step is closed on failure too: series added before the error stay in the list and can be
    // undone together.
    EndStep();
    SetModified();
    throw;
  }
  EndStep();
  SetModified();
}

// ---- the window

int ZOLTDataDocument::ShowContextMenu(int x, int y) {
  // Cut, Paste and Delete follow the same conditions here as in UpdateDocumentMenus; change both
  // together.
  const bool selected = Items().SelectedCount() > 0;
  const bool editable = !GetReadOnly();
  PopupMenu menu(Host());
  menu.Append("Cut", command::kCut, selected && editable);
  menu.Append("Copy", command::kCopy, selected);
  menu.Append("Paste", command::kPaste, HasSeriesClipboard() && editable);
  menu.Append("Delete", command::kDelete, selected && editable);
  menu.Append("Select All", command::kSelectAll, true);
  menu.Append(nullptr, 0, false);
  menu.Append("Export", command::kExport, true);
  menu.Append("Export Catalog", command::kExportCatalog, true);
  const ZonePoint p = ZonePointToClient(x, y);
  return menu.Show(p.x, p.y, GetFrameWindow());
}

void ZOLTDataDocument::OnActivate() {
  EDataDocument::OnActivate();
  currentDataFileWindow = this;
}

// EDocument is a virtual base, so its part can lie at another address than `this`. Comparing with
// `this` directly could let a window accept its own drag.
int ZOLTDataDocument::AcceptsNotice(int code, const void* source) {
  // Drags name their source window by its document part.
  const void* self = static_cast<const EDocument*>(this);
  return code == kDragFormat && source != self && !GetReadOnly() ? 1 : 0;
}

void ZOLTDataDocument::UpdateDocumentMenus() {
  // The base goes first, so that the states and captions set below are the ones that remain.
  EDataDocument::UpdateDocumentMenus();
  WindowHost& host = Host();
  const bool selected = Items().SelectedCount() > 0;
  const bool editable = !GetReadOnly();
  for (int id : {command::kNewTextWindow, command::kOpen, command::kSaveAs, command::kMerge, command::kChangeLayout})
    EnableDocumentCommand(host, id, true);
  EnableDocumentCommand(host, command::kSave, GetTextFlag() != 0);
  EnableDocumentCommand(host, command::kPaste, HasSeriesClipboard() && editable);
  EnableDocumentCommand(host, command::kCut, selected && editable);
  EnableDocumentCommand(host, command::kDelete, selected && editable);
  RelabelDocumentCommand(host, command::kMerge, "Import...");
  RelabelDocumentCommand(host, command::kChangeLayout, "Reset List...");
}

int ZOLTDataDocument::CloseWithoutPrompt() { return CloseWithPrompt(GetTextFlag() ? 1 : 0); }

int ZOLTDataDocument::GetWindowKind(ToolbarButton** buttons, const char** name) {
  EDataDocument::GetWindowKind(buttons, name);
  *name = kNativeWindowKind;
  return 1;
}

// InitNew hands this to snprintf with one int, so an override must hold exactly one integer
// conversion.
const char* ZOLTDataDocument::GetDefaultNameFormat() { return kNativeNameFormat; }
