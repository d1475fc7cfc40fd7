// The commands every program's frame serves itself: quitting, the about
// box, arranging and closing the windows, help, and the active window's
// own operations (Close, Save, Copy ...), with the keys they answer.
#include "gui/framework/command_ids.h"
#include "gui/framework/document.h"
#include "gui/framework/help_pages.h"
#include "gui/framework/mdi_arrangement.h"
#include "gui/framework/menu_commands.h"
#include "gui/framework/windowed_application.h"

namespace {

using App = EWindowedApplication;

// The active window's operation of the id (nothing without one).
int OnActiveDocument(App& a, int id) { return a.Documents().DoActiveDocumentCommand(id); }

// While the application is busy the request is dropped, not put off, yet the answer is still 1:
// the command counts as handled and Exit has to be chosen again later.
int Exit(App& a, int) {
  if (!a.IsBusy()) a.Quit();
  return 1;
}

int HelpOnWindow(App& a, int) {
  a.ShowActiveWindowHelp();
  return 1;
}

// One action serves both tiling commands and tells them apart by the id. The client area is read
// at each call, so the tiles fit its present size: three windows tiled horizontally in 900 by 600
// become rows of 900 by 200.
int Tile(App& a, int id) {
  TileWindows(a, a.GetMDIClientRect(), id == command::kTileHorizontal);
  return 1;
}

}  // namespace

// These rows carry no menu, place or label, so no item shows them until a program adds a row of
// the same id with those fields; the two may come in either order. A program that gives one of
// these ids another key or action makes Add throw.
void RegisterFrameworkCommands(MenuCommands& commands) {
  using namespace command;
  // Designated initialisers must follow the order of MenuCommand's fields, so keys comes before
  // run. The lambdas capture nothing, which lets them convert to the plain function pointer that
  // run holds. OnActiveDocument passes its id on and returns the document's answer, so one
  // function serves many rows, while the two spare commands just answer 1 and do nothing else.
  commands.Add({
      {.id = kAbout, .run = [](App& a, int) { a.ShowAbout(); return 1; }},
      {.id = kClose, .keys = "Ctrl+W", .run = OnActiveDocument},
      {.id = kSave, .keys = "Ctrl+S", .run = OnActiveDocument},
      {.id = kSaveAs, .run = OnActiveDocument},
      {.id = kExport, .run = OnActiveDocument},
      {.id = kMerge, .run = OnActiveDocument},
      {.id = kPrint, .keys = "Ctrl+P", .run = OnActiveDocument},
      {.id = kExit, .run = Exit},
      {.id = kProperties, .run = OnActiveDocument},
      {.id = kUndo, .keys = "Ctrl+Z", .run = OnActiveDocument},
      {.id = kRedo, .keys = "Shift+Ctrl+Z", .run = OnActiveDocument},
      {.id = kCut, .keys = "Ctrl+X", .run = OnActiveDocument},
      {.id = kCopy, .keys = "Ctrl+C", .run = OnActiveDocument},
      {.id = kCopySpecial, .run = OnActiveDocument},
      {.id = kPaste, .keys = "Ctrl+V", .run = OnActiveDocument},
      {.id = kDelete, .run = OnActiveDocument},
      {.id = kSelectAll, .keys = "Ctrl+A", .run = OnActiveDocument},
      {.id = kFind, .keys = "Ctrl+F", .run = OnActiveDocument},
      {.id = kFindNext, .keys = "Ctrl+G", .run = OnActiveDocument},
      {.id = kReplace, .keys = "Ctrl+R", .run = OnActiveDocument},
      {.id = kEditItem, .run = OnActiveDocument},
      {.id = kChangeLayout, .run = OnActiveDocument},
      {.id = kSpareWindowCommand1, .run = [](App&, int) { return 1; }},
      {.id = kMaximize, .run = OnActiveDocument},
      {.id = kTileHorizontal, .run = Tile},
      {.id = kTileVertical, .run = Tile},
      {.id = kCascade, .run = [](App& a, int) { CascadeWindows(a, a.GetMDIClientRect()); return 1; }},
      {.id = kActivateNext, .run = [](App& a, int) { a.Documents().ActivateNext(); return 1; }},
      {.id = kCloseAll, .run = [](App& a, int) { a.Documents().CloseDocuments(nullptr, 1); return 1; }},
      {.id = kKeepOpen, .run = OnActiveDocument},
      {.id = kSpareWindowCommand2, .run = [](App&, int) { return 1; }},
      {.id = kMinimize, .run = OnActiveDocument},
      {.id = kMinimizeAll, .run = [](App& a, int) { a.Documents().MinimizeAll(); return 1; }},
      {.id = kHelpIndex, .run = [](App& a, int) { ShowHelpIndex(a); return 1; }},
      {.id = kHelpOnWindow, .keys = "F1", .run = HelpOnWindow},
      {.id = kHelpContents, .run = [](App& a, int) { ShowHelpIndex(a); return 1; }},
      {.id = kInsertValue, .run = OnActiveDocument},
      {.id = kRemoveValue, .run = OnActiveDocument},
      {.id = kMissingValue, .run = OnActiveDocument},
  });
}
