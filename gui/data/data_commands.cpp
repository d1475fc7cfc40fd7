// A data window's commands: the toolbar, the context menu, the menus it
// enables, greys and relabels, and the commands it takes by id.
#include "gui/framework/command_ids.h"
#include "gui/data/data_document.h"
#include "gui/data/data_edit_document.h"
#include "gui/framework/popup_menu.h"
#include "gui/framework/toolbar.h"
#include "gui/twod/document_menus.h"
#include "platform/key_codes.h"

namespace {

// GetWindowKind hands this table out without a length, so the entry with -1 has to stay last.
ToolbarButton dataToolbar[] = {
    {151, 0, EDataDocument::kButtonSelectAll}, {171, 0, EDataDocument::kButtonLayout},
    {104, 0, EDataDocument::kButtonCopy},      {102, 0, EDataDocument::kButtonFind},
    {0, 0, 0},                                 {101, 0, EDataDocument::kButtonUndo},
    {106, 0, EDataDocument::kButtonRedo},      {0, 0, 0},
    {213, 0, EDataDocument::kButtonImport},    {214, 0, EDataDocument::kButtonExport},
    {0, 0, 0},                                 {211, 0, EDataDocument::kButtonNewSeries},
    {212, 0, EDataDocument::kButtonRename},    {0, 0, 0},
    {201, 0, EDataDocument::kButtonGraph},     {202, 0, EDataDocument::kButtonHistogram},
    {203, 0, EDataDocument::kButtonBoxPlot},   {204, 0, EDataDocument::kButtonStatistics},
    {205, 0, EDataDocument::kButtonAutocorrelations},
    {0, 0, -1},
};

constexpr const char* kDataWindowKind = "EDataDoc";
constexpr const char* kDataHelpTopic = "serieslistwindows";
constexpr int kDataWindowHelpContext = 2720;

// The buttons that change the window, which a read-only one greys.
constexpr int kEditingButtons[] = {EDataDocument::kButtonImport, EDataDocument::kButtonUndo,
                                   EDataDocument::kButtonRedo, EDataDocument::kButtonNewSeries,
                                   EDataDocument::kButtonRename};

}  // namespace

// Returns 1 for a button it knows, even when a read-only window ignores the click, and 0 for
// others. The read-only state is tested here as well as in OnActivate, so a button that is not
// greyed yet still changes nothing.
int EDataDocument::DoToolbarCommand(int button) {
  const bool editable = !GetReadOnly();
  switch (button) {
    case kButtonSelectAll: SelectAll(); return 1;
    case kButtonLayout: ChangeLayout(); return 1;
    case kButtonCopy: Copy(); return 1;
    case kButtonFind: Find(); return 1;
    case kButtonUndo:
      if (editable) Undo();
      return 1;
    case kButtonRedo:
      if (editable) Redo();
      return 1;
    case kButtonImport:
      if (editable) Merge();
      return 1;
    case kButtonExport: Export(); return 1;
    case kButtonNewSeries:
      if (editable) OpenSeriesEditor(DataEditDocument::kNewSeries, 0);
      return 1;
    case kButtonRename:
      if (editable) RenameSeries();
      return 1;
    // The view buttons pass on the result of DoViewCommand instead of a fixed 1, and so take the
    // same path as the view commands that arrive by id.
    case kButtonGraph: return DoViewCommand(command::kViewTimeSeriesGraph);
    case kButtonHistogram: return DoViewCommand(command::kViewHistogram);
    case kButtonBoxPlot: return DoViewCommand(command::kViewBoxPlot);
    case kButtonStatistics: return DoViewCommand(command::kViewStatistics);
    case kButtonAutocorrelations: return DoViewCommand(command::kViewAutocorrelations);
    default: return 0;
  }
}

// Export Catalog is the one command handled here; other ids go on to DoViewCommand, whose result
// tells whether they were taken.
int EDataDocument::DoDocumentCommand(int id) {
  if (id == command::kExportCatalog) {
    ExportWithDialog("Export Catalog");
    return 1;
  }
  return DoViewCommand(id);
}

// Cut and Delete need a selection and a window that can be edited, while the two Copy items need
// only the selection. Paste is shown but stays grey, as it does in UpdateDocumentMenus.
int EDataDocument::ShowContextMenu(int x, int y) {
  const bool selected = Items().SelectedCount() > 0;
  const bool editable = selected && !GetReadOnly();
  PopupMenu menu(Host());
  menu.Append("Cut", command::kCut, editable);
  menu.Append("Copy", command::kCopy, selected);
  menu.Append("Copy Names Only", command::kCopySpecial, selected);
  menu.Append("Paste", command::kPaste, false);
  menu.Append("Delete", command::kDelete, editable);
  menu.Append("Select All", command::kSelectAll, true);
  menu.Append(nullptr, 0, false);
  menu.Append("Export", command::kExport, true);
  menu.Append("Export Catalog", command::kExportCatalog, true);
  // The click arrives in zone coordinates and the menu is placed in client coordinates, hence the
  // conversion.
  const ZonePoint p = ZonePointToClient(x, y);
  return menu.Show(p.x, p.y, GetFrameWindow());
}

// Plain Delete is used up here even when nothing is selected or the window is read-only, so the
// base list does not see it. With Shift or Control held it goes to the base class like other keys.
int EDataDocument::OnKey(int message, int key, int isKeyDown) {
  if (message == kKeyDownMessage && isKeyDown && key == platform::kVkDelete &&
      !(HeldKeys() & (platform::kMkShift | platform::kMkControl))) {
    // Sent through the frame under the same command id as the menu's Delete, instead of deleting
    // directly.
    if (Items().SelectedCount() > 0 && !GetReadOnly()) Host().RunFrameCommand(command::kDelete);
    return 1;
  }
  return EListDocument::OnKey(message, key, isKeyDown);
}

// The base class sets its menu states first, and the calls below then override them for a data
// window. The first two loops set states that do not depend on the selection; the commands after
// them do.
void EDataDocument::UpdateDocumentMenus() {
  ESelectDocument::UpdateDocumentMenus();
  WindowHost& host = Host();
  const bool selected = Items().SelectedCount() > 0;
  for (int id : {command::kNewTextWindow, command::kOpen, command::kPrint, command::kSaveAs, command::kExport,
                 command::kMerge, command::kFind, command::kChangeLayout})
    EnableDocumentCommand(host, id, true);
  for (int id : {command::kSave, command::kPaste, command::kFindNext, command::kReplace,
                 command::kViewCovarianceMatrix, command::kViewDataTable})
    EnableDocumentCommand(host, id, false);
  const bool editable = selected && !GetReadOnly();
  EnableDocumentCommand(host, command::kCut, editable);
  EnableDocumentCommand(host, command::kDelete, editable);
  EnableDocumentCommand(host, command::kCopySpecial, selected);
  // Walks the ids as numbers, so the view commands have to stay consecutive: an id added between
  // these two would be enabled with them.
  for (int id = command::kViewTimeSeriesGraph; id <= command::kViewStatistics; ++id)
    EnableDocumentCommand(host, id, selected);
  // These three commands carry other labels here because they act on a list of series.
  RelabelDocumentCommand(host, command::kMerge, "Import...");
  RelabelDocumentCommand(host, command::kCopySpecial, "Copy Names Only");
  RelabelDocumentCommand(host, command::kChangeLayout, "Reset List...");
}

// The editing buttons are set at each activation, so a change of the read-only state shows in them
// at the next one. A window may have no button set, in which case nothing is greyed.
void EDataDocument::OnActivate() {
  ELineDocument::OnActivate();
  if (ToolbarButtonSet* set = ButtonSet())
    for (int button : kEditingButtons) set->SetEnabled(button, !GetReadOnly());
}

// Grows the window to fit its list, measured against the MDI client area. False means there was no
// frame yet or the list was empty, so the window has not been fitted to real lines.
bool EDataDocument::SizeToContent() {
  if (GetFrameWindow() == platform::kNoWindow) return false;
  const platform::Rect area = Host().GetMDIClientRect();
  int width = 0, height = 0;
  ListContentSize(area.width, area.height, &width, &height);
  GrowClientTo(width, height);
  return GetItemCount() > 0;
}

// Lines can arrive after the window has opened, so the size is looked at again after each refresh,
// but not before the window is ready and has something to show.
void EDataDocument::RefreshLines() {
  EListDocument::RefreshLines();
  if (IsReady() && GetItemCount() > 0) SizeToArrivedContent();
}

int EDataDocument::GetWindowKind(ToolbarButton** buttons, const char** name) {
  *buttons = dataToolbar;
  *name = kDataWindowKind;
  return 1;
}

int EDataDocument::GetHelpTopic(int* context, const char** topic) {
  *context = kDataWindowHelpContext;
  *topic = kDataHelpTopic;
  return 1;
}
