/*
 * Builds the one command table from which both the data manager's menu bar and its command
 * handling are drawn. The framework's commands are registered first, then rows that give them a
 * place and label here, then the data manager's own commands. Import, Export, Series and Graphics
 * items come from their own tables, and their shared handlers find the chosen item again by its
 * command id. Handlers receive the application as an argument and keep no state of their own.
 */
#include "datamanager/data_manager_menu.h"

#include "datamanager/data_manager_commands.h"
#include "datamanager/series_graph_commands.h"
#include "datamanager/transfer_formats.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/zolt_file_document.h"
#include "gui/framework/command_ids.h"

namespace {

using App = EWindowedApplication;

// The cast is unchecked, so these commands may only be run by a ZOLTDataAppl, whose Commands()
// hands out this table.
ZOLTDataAppl& DataManager(App& a) { return static_cast<ZOLTDataAppl&>(a); }

// The active window's own command (its quick views).
int OnActiveDocument(App& a, int id) {
  // The command id is passed on unchanged, so one handler serves all the quick views and the
  // document tells them apart. With no active window nothing is done and the result is 1, as in
  // the other handlers.
  if (EDocument* active = a.Documents().GetActiveDocument()) return active->DoDocumentCommand(id);
  return 1;
}

// The lookup result is used without a null test. That holds because this handler is registered
// only for ids taken from TransferMenuItems(). An import needs just the format code, while an
// export passes the whole item, whose other format the file dialog may offer as well.
int Transfer(App& a, int id) {
  const TransferMenuItem& item = *FindTransferMenuItem(id);
  return item.direction == TransferDirection::kImport ? DataManager(a).ImportFile(item.code)
                                                      : DataManager(a).ExportFile(item);
}

// As with Transfer, the id must come from the item table this handler was registered from. The
// current data window is passed on as it is, and it can be null when no data window is open.
int SeriesGraph(App& a, int id) {
  RunSeriesGraphItem(*FindSeriesGraphItem(id), DataManager(a).CurrentDataWindow(), a);
  return 1;
}

// The bar's popups; where the framework's commands sit and how they read
// here; the data manager's own commands.
void RegisterDataManagerCommands(MenuCommands& commands) {
  using namespace command;
  // The rows below name their popup by exactly these texts, ampersand included, so a title changed
  // here has to be changed there too.
  commands.AddPopups({{"&File", 1},
                      {"&Edit", 2},
                      {"&View", 3},
                      {"&Import", 4},
                      {"E&xport", 5},
                      {"&Series", 6},
                      {"&Graphics", 7},
                      {"&Window", 8},
                      {"&Help", 9}});
  // Rows without a run function place and label commands that the framework carries out; those
  // with one act through the data manager or the active document. Places start a new hundred for
  // each group, which leaves room to insert an item without renumbering the rest.
  commands.Add({
      {.id = kNewTextWindow, .menu = "&File", .place = 100, .label = "&New", .keys = "Ctrl+N",
       .run = [](App& a, int) { DataManager(a).NewDataWindow(); return 1; }},
      {.id = kOpen, .menu = "&File", .place = 101, .label = "&Open...", .keys = "Ctrl+O",
       .run = [](App& a, int) { DataManager(a).OpenDataWindowWithDialog(); return 1; }},
      {.id = kRecentFiles, .menu = "&File", .place = 102, .label = "Recent Files"},
      {.id = kClose, .menu = "&File", .place = 200, .label = "&Close"},
      {.id = kSave, .menu = "&File", .place = 201, .label = "&Save"},
      {.id = kSaveAs, .menu = "&File", .place = 202, .label = "Save &As..."},
      {.id = kExport, .menu = "&File", .place = 300, .label = "Export..."},
      {.id = kMerge, .menu = "&File", .place = 301, .label = "Import..."},
      {.id = kPrint, .menu = "&File", .place = 400, .label = "&Print"},
      {.id = kPageSetup, .menu = "&File", .place = 401, .label = "Prin&ter Setup..."},
      {.id = kDirectory, .menu = "&File", .place = 500, .label = "&Directory..."},
      {.id = kExit, .menu = "&File", .place = 600, .label = "E&xit"},

      {.id = kUndo, .menu = "&Edit", .place = 100, .label = "&Undo"},
      {.id = kRedo, .menu = "&Edit", .place = 101, .label = "&Redo"},
      {.id = kCut, .menu = "&Edit", .place = 200, .label = "Cu&t"},
      {.id = kCopy, .menu = "&Edit", .place = 201, .label = "&Copy"},
      {.id = kCopySpecial, .menu = "&Edit", .place = 202, .label = "Copy Special"},
      {.id = kPaste, .menu = "&Edit", .place = 203, .label = "&Paste"},
      {.id = kDelete, .menu = "&Edit", .place = 204, .label = "C&lear"},
      {.id = kSelectAll, .menu = "&Edit", .place = 205, .label = "Select &All"},
      {.id = kFind, .menu = "&Edit", .place = 300, .label = "&Find..."},
      {.id = kFindNext, .menu = "&Edit", .place = 301, .label = "Find Next"},
      {.id = kReplace, .menu = "&Edit", .place = 302, .label = "&Replace..."},
      // The keys of the marker commands, which nothing here serves.
      {.id = kSetMarker, .keys = "Ctrl+."},
      {.id = kGotoMarker, .keys = "Shift+Ctrl+."},

      {.id = kChangeLayout, .menu = "&View", .place = 100, .label = "Change Layout"},
      {.id = kViewTimeSeriesGraph, .menu = "&View", .place = 200, .label = "Time Series Graph", .run = OnActiveDocument},
      {.id = kViewHistogram, .menu = "&View", .place = 201, .label = "Histogram", .run = OnActiveDocument},
      {.id = kViewBoxPlot, .menu = "&View", .place = 202, .label = "Box Plot", .run = OnActiveDocument},
      {.id = kViewAutocorrelations, .menu = "&View", .place = 203, .label = "Autocorrelations",
       .run = OnActiveDocument},
      {.id = kViewStatistics, .menu = "&View", .place = 204, .label = "Statistics", .run = OnActiveDocument},
      {.id = kExportCatalog, .run = OnActiveDocument},
      {.id = datacommand::kCurrentWindowLayout, .run = [](App& a, int) {
         // The command can arrive when no data window is open, and then it does nothing.
         if (ZOLTFileDocument* current = DataManager(a).CurrentDataWindow()) current->ChangeLayout();
         return 1;
       }},

      {.id = kTileHorizontal, .menu = "&Window", .place = 100, .label = "&Tile Horizontal"},
      {.id = kTileVertical, .menu = "&Window", .place = 101, .label = "Tile Vertical"},
      {.id = kCascade, .menu = "&Window", .place = 102, .label = "&Cascade"},

      {.id = kHelpContents, .menu = "&Help", .place = 100, .label = "&Contents"},
      {.id = kAbout, .menu = "&Help", .place = 200, .label = "&About ZOLTData..."},
  });
  // The Import, Export, Series and Graphics items, from their tables.
  int place[2] = {100, 100};
  // Imports and exports are numbered separately from 100, so each menu keeps the order of the
  // table even where the two kinds are mixed: the third import gets 102 however many exports
  // precede it.
  for (const TransferMenuItem& item : TransferMenuItems()) {
    const bool import = item.direction == TransferDirection::kImport;
    commands.Add({.id = item.id, .menu = import ? "&Import" : "E&xport", .place = place[import ? 0 : 1]++,
                  .label = item.text, .run = Transfer});
  }
  // The counters start again for the next two menus, where index 0 now stands for Series and 1 for
  // Graphics.
  place[0] = place[1] = 100;
  for (const SeriesGraphItem& item : SeriesGraphItems())
    commands.Add({.id = item.id, .menu = item.graphics ? "&Graphics" : "&Series", .place = place[item.graphics ? 1 : 0]++,
                  .label = item.text, .run = SeriesGraph});
}

}  // namespace

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid and the rows are registered once.
const MenuCommands& DataManagerCommands() {
  static const MenuCommands commands = [] {
    MenuCommands rows;
    RegisterFrameworkCommands(rows);
    RegisterDataManagerCommands(rows);
    return rows;
  }();
  return commands;
}

// Drawn from the same table that runs the commands, so a new row needs no second entry for the
// menu bar.
std::vector<platform::MenuEntry> DataManagerMenu() { return DataManagerCommands().MenuBar(); }
