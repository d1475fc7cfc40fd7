#include "datamanager/data_manager_menu.h"

#include "datamanager/series_graph_commands.h"
#include "datamanager/transfer_formats.h"
#include "gui/framework/command_ids.h"

using platform::MenuEntry;

namespace {

void AddTransferMenu(std::vector<MenuEntry>& menu, const char* title, TransferDirection direction) {
  menu.push_back({MenuEntry::kPopup, 0, title, ""});
  for (const TransferMenuItem& item : TransferMenuItems())
    if (item.direction == direction) menu.push_back({MenuEntry::kItem, item.id, item.text, ""});
  menu.push_back({MenuEntry::kEnd, 0, "", ""});
}

void AddSeriesGraphMenu(std::vector<MenuEntry>& menu, const char* title, bool graphics) {
  menu.push_back({MenuEntry::kPopup, 0, title, ""});
  for (const SeriesGraphItem& item : SeriesGraphItems())
    if (item.graphics == graphics) menu.push_back({MenuEntry::kItem, item.id, item.text, ""});
  menu.push_back({MenuEntry::kEnd, 0, "", ""});
}

}  // namespace

std::vector<MenuEntry> DataManagerMenu() {
  std::vector<MenuEntry> menu = {
      {MenuEntry::kPopup, 0, "&File", ""},
      {MenuEntry::kItem, command::kNewTextWindow, "&New", "Ctrl+N"},
      {MenuEntry::kItem, command::kOpen, "&Open...", "Ctrl+O"},
      {MenuEntry::kItem, command::kRecentFiles, "Recent Files", ""},
      {MenuEntry::kSeparator, 0, "", ""},
      {MenuEntry::kItem, command::kClose, "&Close", "Ctrl+W"},
      {MenuEntry::kItem, command::kSave, "&Save", "Ctrl+S"},
      {MenuEntry::kItem, command::kSaveAs, "Save &As...", ""},
      {MenuEntry::kSeparator, 0, "", ""},
      {MenuEntry::kItem, command::kExport, "Export...", ""},
      {MenuEntry::kItem, command::kMerge, "Import...", ""},
      {MenuEntry::kSeparator, 0, "", ""},
      {MenuEntry::kItem, command::kPrint, "&Print", "Ctrl+P"},
      {MenuEntry::kItem, command::kPageSetup, "Prin&ter Setup...", ""},
      {MenuEntry::kSeparator, 0, "", ""},
      {MenuEntry::kItem, command::kDirectory, "&Directory...", ""},
      {MenuEntry::kSeparator, 0, "", ""},
      {MenuEntry::kItem, command::kExit, "E&xit", ""},
      {MenuEntry::kEnd, 0, "", ""},
      {MenuEntry::kPopup, 0, "&Edit", ""},
      {MenuEntry::kItem, command::kUndo, "&Undo", "Ctrl+Z"},
      {MenuEntry::kItem, command::kRedo, "&Redo", "Shift+Ctrl+Z"},
      {MenuEntry::kSeparator, 0, "", ""},
      {MenuEntry::kItem, command::kCut, "Cu&t", "Ctrl+X"},
      {MenuEntry::kItem, command::kCopy, "&Copy", "Ctrl+C"},
      {MenuEntry::kItem, command::kCopySpecial, "Copy Special", ""},
      {MenuEntry::kItem, command::kPaste, "&Paste", "Ctrl+V"},
      {MenuEntry::kItem, command::kDelete, "C&lear", ""},
      {MenuEntry::kItem, command::kSelectAll, "Select &All", "Ctrl+A"},
      {MenuEntry::kSeparator, 0, "", ""},
      {MenuEntry::kItem, command::kFind, "&Find...", "Ctrl+F"},
      {MenuEntry::kItem, command::kFindNext, "Find Next", "Ctrl+G"},
      {MenuEntry::kItem, command::kReplace, "&Replace...", "Ctrl+R"},
      {MenuEntry::kEnd, 0, "", ""},
      {MenuEntry::kPopup, 0, "&View", ""},
      {MenuEntry::kItem, command::kChangeLayout, "Change Layout", ""},
      {MenuEntry::kSeparator, 0, "", ""},
      {MenuEntry::kItem, command::kViewTimeSeriesGraph, "Time Series Graph", ""},
      {MenuEntry::kItem, command::kViewHistogram, "Histogram", ""},
      {MenuEntry::kItem, command::kViewBoxPlot, "Box Plot", ""},
      {MenuEntry::kItem, command::kViewAutocorrelations, "Autocorrelations", ""},
      {MenuEntry::kItem, command::kViewStatistics, "Statistics", ""},
      {MenuEntry::kEnd, 0, "", ""},
  };
  AddTransferMenu(menu, "&Import", TransferDirection::kImport);
  AddTransferMenu(menu, "E&xport", TransferDirection::kExport);
  AddSeriesGraphMenu(menu, "&Series", false);
  AddSeriesGraphMenu(menu, "&Graphics", true);
  const std::vector<MenuEntry> rest = {
      {MenuEntry::kPopup, 0, "&Window", ""},
      {MenuEntry::kItem, command::kTileHorizontal, "&Tile Horizontal", ""},
      {MenuEntry::kItem, command::kTileVertical, "Tile Vertical", ""},
      {MenuEntry::kItem, command::kCascade, "&Cascade", ""},
      {MenuEntry::kEnd, 0, "", ""},
      {MenuEntry::kPopup, 0, "&Help", ""},
      {MenuEntry::kItem, command::kHelpContents, "&Contents", ""},
      {MenuEntry::kSeparator, 0, "", ""},
      {MenuEntry::kItem, command::kAbout, "&About ZOLTData...", ""},
      {MenuEntry::kEnd, 0, "", ""},
  };
  menu.insert(menu.end(), rest.begin(), rest.end());
  return menu;
}
