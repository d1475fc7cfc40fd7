// The series editor's commands: toolbar, context menu, menus, the views
// and the printout, layout, clipboard, closing, and the folded grid that
// Copy and the exports write.
#include <algorithm>

#include "core/text/na_value.h"
#include "gui/framework/clipboard_kinds.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/popup_menu.h"
#include "graphics/printing/application_printer.h"
#include "gui/series_edit/data_edit_dialog.h"
#include "gui/series_edit/edit_series_print_controller.h"
#include "gui/series_edit/series_view_calls.h"
#include "gui/series_edit/ts_edit_document.h"
#include "gui/framework/toolbar.h"
#include "gui/twod/document_menus.h"

namespace {

constexpr int kSeriesEditHelpContext = 800;

// Picture id (also the tooltip's), alternate picture, button number.
ToolbarButton tsEditToolbar[] = {
    {151, 0, TSEditDocument::kButtonSelectAll},  {171, 0, TSEditDocument::kButtonLayout},
    {131, 0, TSEditDocument::kButtonPrint},      {0, 0, 0},
    {104, 0, TSEditDocument::kButtonCopy},       {105, 0, TSEditDocument::kButtonPaste},
    {0, 0, 0},                                   {1001, 0, TSEditDocument::kButtonInsert},
    {1002, 0, TSEditDocument::kButtonRemove},    {1003, 0, TSEditDocument::kButtonMissing},
    {0, 0, 0},                                   {101, 0, TSEditDocument::kButtonUndo},
    {106, 0, TSEditDocument::kButtonRedo},       {0, 0, 0},
    {1004, 0, TSEditDocument::kButtonLargest},   {1005, 0, TSEditDocument::kButtonSmallest},
    {102, 0, TSEditDocument::kButtonFind},       {0, 0, 0},
    {201, 0, TSEditDocument::kButtonGraph},      {202, 0, TSEditDocument::kButtonHistogram},
    {204, 0, TSEditDocument::kButtonStatistics}, {0, 0, -1},
};

constexpr const char* kTSEditKindName = "TimeSeriesEdit";

// Shared by all editors and not freed here, so a registered provider must stay alive until it is
// replaced or cleared.
SeriesViewCalls* seriesViewCalls = nullptr;

}  // namespace

void SetSeriesViewCalls(SeriesViewCalls* calls) { seriesViewCalls = calls; }
SeriesViewCalls* GetSeriesViewCalls() { return seriesViewCalls; }

// The caller gets the shared button table itself, not a copy.
int TSEditDocument::GetWindowKind(ToolbarButton** buttons, const char** name) {
  *buttons = tsEditToolbar;
  *name = kTSEditKindName;
  return 1;
}

int TSEditDocument::GetHelpTopic(int* context, const char** topic) {
  *context = kSeriesEditHelpContext;
  *topic = "serieseditingwindow";
  return 1;
}

int TSEditDocument::DoToolbarCommand(int button) {
  switch (button) {
    case kButtonSelectAll: SelectAll(); break;
    case kButtonLayout: ChangeLayout(); break;
    case kButtonPrint: Print(); break;
    case kButtonCopy: Copy(); break;
    case kButtonPaste: Paste(); break;
    case kButtonInsert: InsertValue(); break;
    case kButtonRemove: RemoveValue(); break;
    case kButtonMissing: SetMissingValue(); break;
    case kButtonUndo: Undo(); break;
    case kButtonRedo: Redo(); break;
    case kButtonLargest: GoToExtreme(1); break;
    case kButtonSmallest: GoToExtreme(0); break;
    case kButtonFind: Find(); break;
    // The view buttons go through the menu commands, so a button and its menu entry cannot drift
    // apart.
    case kButtonGraph: DoDocumentCommand(command::kViewTimeSeriesGraph); break;
    case kButtonHistogram: DoDocumentCommand(command::kViewHistogram); break;
    case kButtonStatistics: DoDocumentCommand(command::kViewStatistics); break;
    default: return ETableEditDocument::DoToolbarCommand(button);
  }
  return 1;
}

int TSEditDocument::ShowContextMenu(int x, int y) {
  PopupMenu menu(Host());
  std::string undo, redo;
  // The labels are fetched before the prefixes are added, and the results also decide whether the
  // entries are enabled.
  const bool canUndo = GetUndoLabel(undo) != 0, canRedo = GetRedoLabel(redo) != 0;
  undo = "Undo " + undo;
  redo = "Redo " + redo;
  const bool paste = CanPaste() != 0;
  menu.Append(undo.c_str(), command::kUndo, canUndo);
  menu.Append(redo.c_str(), command::kRedo, canRedo);
  menu.Append("Copy", command::kCopy, paste);
  menu.Append("Paste", command::kPaste, paste);
  menu.Append(nullptr, 0, false);
  menu.Append("Insert Value", command::kInsertValue, true);
  menu.Append("Remove Value", command::kRemoveValue, true);
  menu.Append("Missing Value", command::kMissingValue, true);
  // The menu is placed in client coordinates, so the zone's point is converted first.
  const ZonePoint p = ZonePointToClient(x, y);
  return menu.Show(p.x, p.y, GetFrameWindow());
}

// Entries count from origin_, and first_ is negative once values were put in front. With first_ =
// -2 and last_ = 9 the series has 12 values, starts two places before origin_, and MoveStart gets
// -1. Name and calendar are copied, but values points into block_, so the result is good only
// until block_ is resized or freed.
EditedSeries TSEditDocument::SeriesForViews() const {
  EditedSeries series;
  series.name = name_;
  series.values = block_.data() + origin_ + first_;
  series.count = last_ - first_ + 1;
  series.calendar = calendar_;
  // Observations put before the first move the calendar's start with them.
  if (first_ != 0) series.calendar.MoveStart(first_ + 1);
  return series;
}

int TSEditDocument::DoDocumentCommand(int id) {
  SeriesViewCalls* views = GetSeriesViewCalls();
  // Without a provider the view commands still count as handled. The test is a range, so the view
  // ids must stay together between these two.
  if (!views) return id >= command::kViewTimeSeriesGraph && id <= command::kViewStatistics ? 1 : 0;
  // Built anew for each command, so a view gets the values as they stand now.
  const EditedSeries series = SeriesForViews();
  switch (id) {
    case command::kViewTimeSeriesGraph:
      views->DrawSeriesGraph(Host(), series);
      return 1;
    case command::kViewHistogram:
      views->DrawFrequencyPlot(Host(), series);
      return 1;
    case command::kViewAutocorrelations:
      views->DrawAutocorrelations(Host(), series);
      return 1;
    case command::kViewStatistics:
      views->ShowSeriesStatistics(Host(), series);
      return 1;
    case command::kViewBoxPlot:
      // Offered with the other views; a box plot of one series shows
      // nothing the histogram does not.
      return 1;
    default:
      return 0;
  }
}

void TSEditDocument::Print() {
  BasePrinter* printer = ApplicationPrinter();
  if (!printer || !GetSeriesViewCalls()) return;
  // The Print dialog, the abort box while the pages go out, the dialog
  // closed after.
  EditSeriesPrintController job(SeriesForViews());
  // The printer must be set before Run, because PrintBody asks the job for it.
  job.SetPrinter(printer);
  job.UseStandardFooter();
  job.Run();
  // The job lives on this stack frame, so the printer must not keep a pointer to it after the
  // return.
  printer->SetJob(nullptr);
}

void TSEditDocument::UpdateDocumentMenus() {
  WindowHost& host = Host();
  for (int id : {command::kPrint, command::kClose, command::kSave, command::kCopy, command::kSelectAll,
                 command::kFind})
    EnableDocumentCommand(host, id, true);
  for (int id : {command::kSaveAs, command::kExport, command::kMerge, command::kCut, command::kCopySpecial,
                 command::kDelete, command::kFindNext, command::kReplace})
    EnableDocumentCommand(host, id, false);
  // Depends on what the clipboard holds at this moment, so it is right only as of the last update.
  EnableDocumentCommand(host, command::kPaste, CanPaste() != 0);
  if (platform::WindowSystem* system = host.System())
    system->SetMenuItemText(host.OwnerFrame(), command::kChangeLayout, "Change Layout", "");
  // Runs over every id from the layout command to the statistics view; an id added between them is
  // enabled here too.
  for (int id = command::kChangeLayout; id <= command::kViewStatistics; ++id) EnableDocumentCommand(host, id, true);
  // Comes after the loop, which would switch these two on again if their ids lie in its range.
  EnableDocumentCommand(host, command::kViewCovarianceMatrix, false);
  EnableDocumentCommand(host, command::kViewDataTable, false);
}

int TSEditDocument::ChangeLayout() {
  // An accepted dialog has already passed its figures to SetLayout; ApplyLayout follows only then,
  // and Cancel changes nothing.
  if (!RunDataEditDialog(Host(), *this)) return 0;
  ApplyLayout();
  return 1;
}

int TSEditDocument::CanPaste() {
  platform::WindowSystem* system = Host().System();
  if (!system) return 0;
  return IsClipboardKindAvailable(*system, kClipboardText) || IsClipboardKindAvailable(*system, kClipboardDif) ? 1
                                                                                                               : 0;
}

void TSEditDocument::Copy() { CopyToClipboard(kCopyFormat); }

int TSEditDocument::CloseWithoutPrompt() {
  // An edit that cannot be stored keeps the window open; edited values
  // not yet saved are asked about.
  if (StoreOpenEdit() < 0) return 0;
  return CloseWithPrompt(IsModified() ? 1 : 0);
}

// ---- The folded grid of the exports.

void TSEditDocument::ExportRange(int selectionOnly, int* a, int* b) const {
  // A selection is cut to the existing entries. One that lies wholly outside them gives b < a,
  // which the counts below report as 0. Without a selection a selection-only export covers the
  // whole series.
  if (selectionOnly && selectedLast_ >= selectedFirst_) {
    *a = std::max(selectedFirst_, first_);
    *b = std::min(selectedLast_, last_);
  } else {
    *a = first_;
    *b = last_;
  }
}

int TSEditDocument::GetExportRowCount(int selectionOnly) {
  // GetExportCell has no such argument and relies on this remembered value, so a count must be
  // asked for with the same setting before the cells are read.
  exportSelectionOnly_ = selectionOnly;
  int a = 0, b = 0;
  ExportRange(selectionOnly, &a, &b);
  // Both end rows count, even when partly filled: a range from row 1 to row 3 gives 3.
  return b < a ? 0 : RowOfEntry(b) - RowOfEntry(a) + 1;
}

int TSEditDocument::GetExportColumnCount(int selectionOnly) {
  exportSelectionOnly_ = selectionOnly;
  int a = 0, b = 0;
  ExportRange(selectionOnly, &a, &b);
  if (b < a) return 0;
  // A range inside one row exports only its own columns, so entries 3 to 5 give 3. A range that
  // crosses a row break takes the full row width.
  return RowOfEntry(a) == RowOfEntry(b) ? b - a + 1 : perRow_;
}

void TSEditDocument::GetExportCell(int row, int column, std::string& text, double* value, int* kind,
                                   ExportCellInfo& info) {
  int a = 0, b = 0;
  ExportRange(exportSelectionOnly_, &a, &b);
  // Must agree with GetExportColumnCount: a one-row range starts at the column of its first entry,
  // a longer one at column 0.
  const int oneRow = RowOfEntry(a) == RowOfEntry(b);
  const int entry = CellToEntry(RowOfEntry(a) + row, (oneRow ? ColumnOfEntry(a) : 0) + column);
  info.alignment = 1;
  // In a range of several rows the first and last can be partly outside it. If a sits in column 2,
  // columns 0 and 1 of the first row come out empty, and *value is left unset for them.
  if (entry < a || entry > b) {
    text.clear();
    *kind = kExportEmpty;
    return;
  }
  *value = Value(entry);
  text = FormatValue(*value);
  *kind = kExportReal;
}
