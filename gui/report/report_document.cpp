/*
 * Puts a finished report in a spreadsheet window and maps its toolbar, context menu and menu bar
 * to commands on the grid. Toolbar clicks come in as button numbers through DoToolbarCommand,
 * while the context menu is built from command ids. Selection and grid storage are left to
 * ESpreadSheetDocument; this class mostly picks titles, enabled commands and which copy variant
 * runs.
 */
#include "gui/report/report_document.h"

#include "gui/framework/command_ids.h"
#include "gui/framework/popup_menu.h"
#include "gui/framework/toolbar.h"
#include "gui/twod/document_menus.h"
#include "platform/window_system.h"

namespace {

// Pictures by id (gui/framework/toolbar_pictures.cpp).
ToolbarButton reportToolbar[] = {
    {121, 0, EReport::kExportButton},   {131, 0, EReport::kPrintButton}, {0, 0, 0},
    {104, 0, EReport::kCopyButton},     {215, 0, EReport::kTeXButton},   {151, 0, EReport::kSelectAllButton},
    {0, 0, 0},                          {214, 0, EReport::kExportButton2}, {171, 0, EReport::kReformatButton},
    {0, 0, -1},
};

constexpr const char* kWindowKindName = "StdReport";

}  // namespace

// EWindow and EDocument are virtual bases, so the constructor of the most derived class
// initializes them and the same entries in ESpreadSheetDocument's constructor are skipped.
EReport::EReport(WindowHost& host) : EWindow(host), EDocument(host), ESpreadSheetDocument(host) {}

EReport::EReport(WindowHost& host, const SPREADREPORT& report)
    : EReport(host, report, report.Title()) {}

EReport::EReport(WindowHost& host, const SPREADREPORT& report, const std::string& title)
    : EWindow(host), EDocument(host), ESpreadSheetDocument(host, report) {
  SetTitleFromPathAndMarkMenus(title);
}

// Returns 1 for a known button, whatever Export itself returned, and 0 for an unknown one.
int EReport::DoToolbarCommand(int button) {
  switch (button) {
    case kExportButton:
    case kExportButton2:
      Export();
      return 1;
    case kPrintButton:
      Print();
      return 1;
    case kSelectAllButton:
      SelectAll();
      return 1;
    case kCopyButton:
      Copy();
      return 1;
    case kTeXButton:
      CopySpecial();
      return 1;
    case kReformatButton:
      ChangeLayout();
      return 1;
    default:
      return 0;
  }
}

int EReport::ShowContextMenu(int x, int y) {
  PopupMenu menu(Host());
  menu.Append("Copy", command::kCopy, true);
  menu.Append("Copy->TeX", command::kCopySpecial, true);
  menu.Append("Select All", command::kSelectAll, true);
  menu.Append(nullptr, 0, false);
  menu.Append("Print", command::kPrint, true);
  menu.Append("Export", command::kExport, true);
  menu.Append("Reformat", command::kChangeLayout, true);
  const ZonePoint p = ZonePointToClient(x, y);
  return menu.Show(p.x, p.y, GetFrameWindow());
}

int EReport::SaveAs() { return ExportWithDialog("Save Report As"); }

int EReport::Export() { return ExportWithDialog("Export Report"); }

// Plain Copy runs CopySpecialToClipboard, while the TeX button runs CopySpecial.
void EReport::Copy() { CopySpecialToClipboard(); }

// The base class goes first: it enables Cut and Paste, which the second loop turns off again. In
// the other order both would stay enabled.
void EReport::UpdateDocumentMenus() {
  ESpreadSheetDocument::UpdateDocumentMenus();
  WindowHost& host = Host();
  for (int id : {command::kPrint, command::kExport, command::kMerge, command::kCopy})
    EnableDocumentCommand(host, id, true);
  for (int id : {command::kSave, command::kPaste, command::kCut, command::kFind, command::kFindNext,
                 command::kReplace})
    EnableDocumentCommand(host, id, false);
  if (platform::WindowSystem* system = host.System())
    system->SetMenuItemText(host.OwnerFrame(), command::kChangeLayout, "Change Layout", "");
  EnableDocumentCommand(host, command::kChangeLayout, true);
}

// The caller gets a pointer to the one static button table, shared by the report windows, not a
// copy.
int EReport::GetWindowKind(ToolbarButton** buttons, const char** name) {
  *buttons = reportToolbar;
  *name = kWindowKindName;
  return 1;
}
