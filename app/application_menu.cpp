/*
 * Builds the workbench's one table of menu commands and derives the menu bar from it. Four
 * registration steps fill a MenuCommands object on the first request, and later requests get that
 * same object. The local step names the popups and places the framework's commands in them, while
 * the other three are called from their own headers. Callers read the table through a const
 * reference, so the set of commands is fixed once built.
 */
#include "app/application_menu.h"

#include "app/program_commands.h"
#include "gui/framework/command_ids.h"
#include "wizards/wizard_commands.h"

namespace {

// The bar's popups, and where the framework's commands sit in them and how
// they read in this program.
void RegisterApplicationMenu(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  // A '>' in a path puts a popup inside another, so "&File>New" sits in "&File". Top-level popups
  // take 1 to 8 from left to right; a nested popup's number belongs to its parent's own numbering,
  // where New at 100 comes before Recent Files at 102.
  commands.AddPopups({{"&File", 1},
                      {"&File>New", 100},
                      {"&Edit", 2},
                      {"&View", 3},
                      {"&Data/Graphics", 4},
                      {"&Data/Graphics>Data Browsers", 500},
                      {"&Statistics", 5},
                      {"&Time Series", 6},
                      {"&Window", 7},
                      {"&Help", 8},
                      {"&Help>Pseudo-Code Generator", 300}});
  // The menu text has to match a popup's path above, '&' included. Designated initialisers must
  // keep the order of the struct's fields, so grey goes last. A row without grey keeps that
  // field's default; Properties joins two rules with '|' because both apply to it.
  commands.Add({
      {.id = kRecentFiles, .menu = "&File", .place = 102, .label = "Recent Files"},
      {.id = kClose, .menu = "&File", .place = 200, .label = "Close", .grey = kNeedsAWindow},
      {.id = kMerge, .menu = "&File", .place = 201, .label = "Merge...", .grey = kNeedsAWindow},
      {.id = kSave, .menu = "&File", .place = 300, .label = "&Save", .grey = kNeedsAWindow},
      {.id = kSaveAs, .menu = "&File", .place = 301, .label = "Save &As...", .grey = kNeedsAWindow},
      {.id = kExport, .menu = "&File", .place = 302, .label = "&Export...", .grey = kNeedsAWindow},
      {.id = kPageSetup, .menu = "&File", .place = 400, .label = "Page Setup..."},
      {.id = kPrint, .menu = "&File", .place = 401, .label = "&Print...", .grey = kNeedsAWindow},
      {.id = kProperties, .menu = "&File", .place = 500, .label = "Properties", .grey = kNeedsAWindow | kWindowEnables},
      {.id = kDirectory, .menu = "&File", .place = 600, .label = "&Directory..."},
      {.id = kRecentDirectories, .menu = "&File", .place = 601, .label = "Recent Directories"},
      {.id = kExit, .menu = "&File", .place = 1000, .label = "E&xit"},

      {.id = kUndo, .menu = "&Edit", .place = 100, .label = "&Undo"},
      {.id = kRedo, .menu = "&Edit", .place = 101, .label = "Redo"},
      {.id = kCut, .menu = "&Edit", .place = 200, .label = "Cu&t"},
      {.id = kCopy, .menu = "&Edit", .place = 201, .label = "&Copy"},
      {.id = kCopySpecial, .menu = "&Edit", .place = 300, .label = "Copy Special..."},
      {.id = kPaste, .menu = "&Edit", .place = 400, .label = "&Paste"},
      {.id = kDelete, .menu = "&Edit", .place = 401, .label = "&Delete"},
      {.id = kSelectAll, .menu = "&Edit", .place = 402, .label = "Select &All"},
      {.id = kFind, .menu = "&Edit", .place = 500, .label = "&Find...", .grey = kNeedsAWindow},
      {.id = kFindNext, .menu = "&Edit", .place = 501, .label = "Find Next"},
      {.id = kReplace, .menu = "&Edit", .place = 502, .label = "&Replace...", .grey = kNeedsAWindow},

      {.id = kChangeLayout, .menu = "&View", .place = 100, .label = "&Change Layout..."},

      {.id = kTileHorizontal, .menu = "&Window", .place = 100, .label = "&Tile Horizontal"},
      {.id = kTileVertical, .menu = "&Window", .place = 101, .label = "Tile &Vertical"},
      {.id = kCascade, .menu = "&Window", .place = 102, .label = "&Cascade"},
      {.id = kCloseAll, .menu = "&Window", .place = 200, .label = "Close &All"},
      {.id = kKeepOpen, .menu = "&Window", .place = 201, .label = "&Keep Open on Close All"},

      {.id = kHelpContents, .menu = "&Help", .place = 100, .label = "&Contents"},
      {.id = kNews, .menu = "&Help", .place = 400, .label = "News..."},
      {.id = kAbout, .menu = "&Help", .place = 401, .label = "&About ZOLT..."},
  });
}

}  // namespace

// The function-local static is built during the first call, not at program start, and the language
// guarantees a single initialisation even when threads race to it. The reference stays good until
// static objects are destroyed at exit.
const MenuCommands& ApplicationCommands() {
  static const MenuCommands commands = [] {
    MenuCommands rows;
    // All four steps add to the same object, so their order is the order in which rows arrive. A
    // new group of commands has to be registered here, before the return, since the finished table
    // is const.
    RegisterFrameworkCommands(rows);
    RegisterApplicationMenu(rows);
    RegisterProgramCommands(rows);
    RegisterWizardCommands(rows);
    return rows;
  }();
  return commands;
}

// The entries are returned by value: a caller may change its vector without touching the shared
// table.
std::vector<platform::MenuEntry> ApplicationMenu() { return ApplicationCommands().MenuBar(); }
