// The menus of a program window: its context menu, and the states of the
// frame's File, Edit and Window items while it is active.
#include "app/program_commands.h"
#include "app/zolt_application.h"
#include "app/zolt_text_document.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/popup_menu.h"
#include "gui/twod/document_menus.h"
#include "wizards/functions/functions_menu_commands.h"
#include "wizards/identifiers/identifiers_menu_commands.h"

namespace {

// The Edit menu's line commands, enabled with a selection.
constexpr int kLineCommands[] = {command::kToLowerCase,   command::kFormatComments, command::kCommentOutLines,
                                 command::kUncommentLines, command::kIndentLines,    command::kUnindentLines,
                                 command::kPrettify};

}  // namespace

// Searches from the first line for any line carrying a bit of kMarkerMask. A window without an
// editing control counts as having no marker.
bool ZOLTTextDocument::HasMarker() {
  return Control() && Control()->MarkerNext(0, kMarkerMask) != platform::EditingControl::kNoPosition;
}

// Builds the menu anew for each click, from the state at that moment, and returns what Show
// reports. Entries with a null text and id 0 divide the groups.
int ZOLTTextDocument::ShowContextMenu(int x, int y) {
  // Selection and marker are each read once, so the items that depend on them agree with one
  // another.
  const bool selection = HasSelection() != 0;
  const bool marker = HasMarker();
  PopupMenu menu(Host());
  menu.Append("Select All", command::kSelectAll, true);
  menu.Append("Select to Top", command::kSelectToTop, true);
  menu.Append(nullptr, 0, false);
  menu.Append("Cut", command::kCut, selection);
  menu.Append("Copy", command::kCopy, selection);
  menu.Append("Paste", command::kPaste, CanPaste() != 0);
  menu.Append("Delete", command::kDelete, selection);
  menu.Append("Find", command::kFind, true);
  menu.Append("Save to File...", command::kSaveAs, true);
  menu.Append(nullptr, 0, false);
  menu.Append("Set Marker", command::kSetMarker, true);
  menu.Append("Goto Marker", command::kGotoMarker, marker);
  menu.Append("Select to Marker", command::kSelectToMarker, marker);
  menu.Append(nullptr, 0, false);
  // The three Insert items are greyed unless the command set holds an action for them, so the menu
  // does not offer a command that nothing would carry out.
  menu.Append("Insert Function", command::kStandardFunctions, ProgramCommandAvailable(command::kStandardFunctions));
  menu.Append("Insert Standard Variable", command::kStandardVariables,
              ProgramCommandAvailable(command::kStandardVariables));
  menu.Append("Insert User Variable", command::kUserVariables, ProgramCommandAvailable(command::kUserVariables));
  menu.Append(nullptr, 0, false);
  // Offered without a selection too, unlike the Edit menu's entries for the same commands, which
  // follow kLineCommands.
  menu.Append("Format Comments", command::kFormatComments, true);
  menu.Append("Indent Lines", command::kIndentLines, true);
  menu.Append("Unindent Lines", command::kUnindentLines, true);
  const ZonePoint p = ZonePointToClient(x, y);
  return menu.Show(p.x, p.y, GetFrameWindow());
}

// Sets the items that depend on this window, using the same selection and marker tests as the
// context menu.
void ZOLTTextDocument::UpdateApplicationMenus() {
  // The application's states first: they grey the items set here.
  ProgramTextDocument::UpdateApplicationMenus();
  WindowHost& host = Host();
  EnableDocumentCommand(host, command::kMerge, true);
  RelabelDocumentCommand(host, command::kMerge, "Merge...");
  // This item and Clear Memory below follow the state of the application, not of the window, so
  // they come out the same whichever program window is active.
  EnableDocumentCommand(host, command::kShowLastError, application_.HasLastError());
  const bool selection = HasSelection() != 0;
  for (const int id : kLineCommands) EnableDocumentCommand(host, id, selection);
  const bool marker = HasMarker();
  EnableDocumentCommand(host, command::kSetMarker, true);
  EnableDocumentCommand(host, command::kGotoMarker, marker);
  EnableDocumentCommand(host, command::kSelectToMarker, marker);
  // These need nothing beyond an active program window, so they are enabled without a test.
  for (const int id : {command::kCreateNewView, command::kUseForInput, command::kUseForOutput})
    EnableDocumentCommand(host, id, true);
  EnableDocumentCommand(host, command::kClearMemory, application_.MemoryClearable());
}
