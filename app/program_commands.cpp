/*
 * Ties the program's menu ids to their labels, keys, grey rules and actions, in one table handed
 * to the framework's command set. An action receives the framework's application object and the
 * command id, reaches the program's class through a downcast or goes through the document manager,
 * and returns 1 even when there was nothing to act on. Text commands go to the current text window
 * kept by the application's roles, while the quick views go to whichever window is active, so the
 * two can reach different windows. ProgramCommandAvailable later asks the application's whole
 * command set whether an id has an action.
 */
#include "app/program_commands.h"

#include "app/application_menu.h"

#include "app/online/examples_browser.h"
#include "app/online/procedure_updater.h"
#include "app/preferences_dialog.h"
#include "app/program_text_document.h"
#include "app/batch/settings.h"
#include "app/zolt_application.h"
#include "app/zolt_scratch_document.h"
#include "app/zolt_text_document.h"
#include "gui/browsers/dlx_series_browser.h"
#include "gui/browsers/fame_series_browser.h"
#include "gui/browsers/fred_list_windows.h"
#include "gui/browsers/oecd_download_command.h"
#include "gui/data_file/zolt_data_file_document.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/document.h"
#include "gui/framework/document_manager.h"
#include "gui/framework/menu_commands.h"
#include "gui/graph/graph_document.h"
#include "gui/report/report_history_menu.h"
#include "gui/report/zolt_report.h"
#include "gui/series_list/series_window.h"
#include "gui/text/line_commands.h"
#include "gui/variables/variables_window.h"
#include "wizards/framework/paste_and_execute.h"

namespace {

using App = EWindowedApplication;

// The downcast is unchecked: these rows may be registered only where the application object really
// is a ZOLTAppl, since any other object would make every use of the result undefined.
ZOLTAppl& Program(App& a) { return static_cast<ZOLTAppl&>(a); }

// The active window's own command (the data windows' quick views).
int OnActiveDocument(App& a, int id) {
  // The id is passed on unchanged, which lets one handler serve the seven View rows and
  // kExportCatalog; the window tells them apart by the number. With no active window nothing
  // happens, and what the window answers is dropped.
  if (EDocument* active = a.Documents().GetActiveDocument()) active->DoDocumentCommand(id);
  return 1;
}

// A command on the current text window; nothing without one.
int OnCurrentText(App& a, void (*command)(ETextDocument& window)) {
  // The parameter is a plain function pointer, so a row can pass a free function such as
  // CommentOutLines or a lambda without captures. A lambda that captures would not convert, so
  // anything more a command needs has to be fetched inside it.
  if (ProgramTextDocument* current = Program(a).Roles().CurrentTextWindow()) command(*current);
  return 1;
}

// Opens a second window on the text of the current text window: the new window shares that
// document instead of loading a file. It is not deleted here, as it has to outlive the command.
int CreateNewView(App& a, int) {
  ProgramTextDocument* current = Program(a).Roles().CurrentTextWindow();
  // Both are required: some window must be active, and a program text window must hold the current
  // role, because that one is shared even if the active window is of another kind. The test comes
  // before the allocation, so leaving here creates no window.
  if (!a.Documents().GetActiveDocument() || !current) return 1;
  auto* window = new ZOLTTextDocument(Program(a));
  // The text is attached before the window is activated, so the window already has its content
  // when it becomes the active one.
  window->ShareDocumentOf(*current);
  window->Activate();
  return 1;
}

// Same order as for a new view: the window is created, given its empty content by InitNew and only
// then activated. It needs no current text window, so the command also works when there is none.
int CreateScratchWindow(App& a, int) {
  auto* window = new ZOLTScratchDocument(Program(a));
  window->InitNew();
  window->Activate();
  return 1;
}

}  // namespace

// Adds the rows to the given command set in a single call. Fields left out of a row keep their
// defaults, and C++ requires the named ones to follow the order in which MenuCommand declares
// them. A row without a menu, such as kSelectToTop, can still be run by its id from a pop-up; a
// row without an action, such as kRestoreReport, is only an entry in the table.
void RegisterProgramCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  // Grey rules are flags joined with |. Rows marked kWindowEnables rely on the active window to
  // enable them: for program windows ZOLTTextDocument::UpdateApplicationMenus does so after the
  // application has greyed them. A new row with that rule therefore needs its own
  // EnableDocumentCommand call there, or it stays grey. The actions return 1 themselves because
  // most of the functions they call are run only for their effect.
  commands.Add({
      {.id = kNewTextWindow, .menu = "&File>New", .place = 100, .label = "Editor/Text Window", .keys = "Ctrl+N",
       .grey = kOfferedWithoutWindows, .run = [](App& a, int) { Program(a).NewTextWindow(); return 1; }},
      {.id = kNewDataWindow, .menu = "&File>New", .place = 102, .label = "ZOLTData Window",
       .grey = kOfferedWithoutWindows, .run = [](App& a, int) { NewDataFileWindow(Program(a)); return 1; }},
      {.id = kOpen, .menu = "&File", .place = 101, .label = "&Open...", .keys = "Ctrl+O",
       .grey = kOfferedWithoutWindows, .run = [](App& a, int) { Program(a).OpenFileWithDialog(); return 1; }},
      {.id = kPreferences, .menu = "&File", .place = 700, .label = "Pre&ferences...", .help = "preferences",
       .context = 1070,
       .run = [](App& a, int) { RunPreferencesDialog(Program(a)); return 1; }},
      // Taken before the framework's dispatch (ZOLTAppl::HandleSpecialCommand).
      {.id = kBatchMode, .menu = "&File", .place = 800, .label = "&Batch Mode"},
      {.id = kClearMemory, .menu = "&File", .place = 900, .label = "Clear Memory",
       .grey = kNeedsAWindow | kWindowEnables, .run = [](App& a, int) { Program(a).ClearMemory(); return 1; }},
      {.id = kExportCatalog, .run = OnActiveDocument},

      {.id = kSetMarker, .menu = "&Edit", .place = 600, .label = "Set Marker", .keys = "Ctrl+.", .grey = kWindowEnables,
       .run = [](App& a, int) { return OnCurrentText(a, [](ETextDocument& w) { w.SetMarker(); }); }},
      {.id = kGotoMarker, .menu = "&Edit", .place = 601, .label = "Goto Marker", .keys = "Shift+Ctrl+.",
       .grey = kWindowEnables,
       .run = [](App& a, int) { return OnCurrentText(a, [](ETextDocument& w) { w.GotoMarker(); }); }},
      {.id = kSelectToMarker, .menu = "&Edit", .place = 602, .label = "Select to Marker", .grey = kWindowEnables,
       .run = [](App& a, int) { return OnCurrentText(a, [](ETextDocument& w) { w.SelectToMarker(); }); }},
      // The text windows' pop-up menu.
      {.id = kSelectToTop, .run = [](App& a, int) { return OnCurrentText(a, [](ETextDocument& w) { w.SelectToTop(); }); }},
      {.id = kToLowerCase, .menu = "&Edit", .place = 700, .label = "To Lower Case", .grey = kWindowEnables,
       .run = [](App& a, int) { return OnCurrentText(a, ConvertToLowerCase); }},
      {.id = kFormatComments, .menu = "&Edit", .place = 701, .label = "Format Comments", .grey = kWindowEnables,
       .run = [](App& a, int) {
         // The width is read when the command runs, not when the table is built, so a changed
         // setting counts from the next use. Reading it inside the inner lambda also keeps that
         // lambda free of captures, as OnCurrentText needs.
         return OnCurrentText(a, [](ETextDocument& w) { FormatComments(w, Settings().commentWidth); });
       }},
      {.id = kCommentOutLines, .menu = "&Edit", .place = 702, .label = "Comment-Out Lines", .grey = kWindowEnables,
       .run = [](App& a, int) { return OnCurrentText(a, CommentOutLines); }},
      {.id = kUncommentLines, .menu = "&Edit", .place = 703, .label = "Uncomment Lines", .grey = kWindowEnables,
       .run = [](App& a, int) { return OnCurrentText(a, UncommentLines); }},
      {.id = kIndentLines, .menu = "&Edit", .place = 704, .label = "Indent Lines", .grey = kWindowEnables,
       .run = [](App& a, int) {
         // Indent, Unindent and Prettify read the same setting, so with an indent of 4 all three
         // are given 4. Changing one of them to another source would make their steps disagree.
         return OnCurrentText(a, [](ETextDocument& w) { IndentLines(w, Settings().indent); });
       }},
      {.id = kUnindentLines, .menu = "&Edit", .place = 705, .label = "Unindent Lines", .grey = kWindowEnables,
       .run = [](App& a, int) {
         return OnCurrentText(a, [](ETextDocument& w) { UnindentLines(w, Settings().indent); });
       }},
      {.id = kPrettify, .menu = "&Edit", .place = 706, .label = "Prettify", .grey = kWindowEnables,
       .run = [](App& a, int) {
         return OnCurrentText(a, [](ETextDocument& w) { PrettifyLines(w, Settings().indent); });
       }},
      {.id = kShowLastError, .menu = "&Edit", .place = 800, .label = "Show Last &Error", .grey = kWindowEnables,
       .run = [](App& a, int) { Program(a).ShowLastError(); return 1; }},

      {.id = kSeriesWindow, .menu = "&View", .place = 200, .label = "&Series Window",
       .run = [](App& a, int) { OpenSeriesWindow(Program(a)); return 1; }},
      {.id = kAllSymbols, .menu = "&View", .place = 303, .label = "All S&ymbols",
       .run = [](App& a, int) { OpenVariablesWindow(Program(a)); return 1; }},
      {.id = kViewTimeSeriesGraph, .menu = "&View", .place = 400, .label = "&Time Series Graph", .run = OnActiveDocument},
      {.id = kViewHistogram, .menu = "&View", .place = 401, .label = "&Histogram", .run = OnActiveDocument},
      {.id = kViewBoxPlot, .menu = "&View", .place = 402, .label = "&Box Plot", .run = OnActiveDocument},
      {.id = kViewAutocorrelations, .menu = "&View", .place = 403, .label = "&Autocorrelations",
       .run = OnActiveDocument},
      {.id = kViewStatistics, .menu = "&View", .place = 404, .label = "Statistics", .run = OnActiveDocument},
      {.id = kViewCovarianceMatrix, .menu = "&View", .place = 405, .label = "&Covariance Matrix",
       .run = OnActiveDocument},
      {.id = kViewDataTable, .menu = "&View", .place = 406, .label = "&Data Table", .run = OnActiveDocument},

      {.id = kCreateSeriesWizard, .menu = "&Data/Graphics", .place = 200, .label = "Create Series (Data Editor)",
       .grey = kNeedsReadyInput, .run = [](App& a, int) { Program(a).NewSeriesEditor(); return 1; }},
      {.id = kFredOnline, .menu = "&Data/Graphics>Data Browsers", .place = 100, .label = "FRED(online)",
       .grey = kOfferedWithoutWindows | kOfferedAtRefresh,
       .run = [](App& a, int) { OpenFREDBrowser(Program(a)); return 1; }},
      {.id = kFredOtherSources, .menu = "&Data/Graphics>Data Browsers", .place = 101, .label = "FRED(other sources)",
       .grey = kOfferedWithoutWindows | kOfferedAtRefresh,
       .run = [](App& a, int) { OpenFREDSourcesBrowser(Program(a)); return 1; }},
      {.id = kOecdDownload, .menu = "&Data/Graphics>Data Browsers", .place = 102, .label = "OECD MEI download...",
       .grey = kOfferedWithoutWindows,
       .run = [](App& a, int) { RunOECDDownloadCommand(Program(a), Settings().oecdDirectory); return 1; }},
      {.id = kHaverDatabase, .menu = "&Data/Graphics>Data Browsers", .place = 103, .label = "Haver DLX database...",
       .grey = kOfferedWithoutWindows | kOfferedAtRefresh,
       .run = [](App& a, int) { OpenDLXBrowser(Program(a)); return 1; }},
      {.id = kFameDatabase, .menu = "&Data/Graphics>Data Browsers", .place = 104, .label = "Fame database...",
       .grey = kOfferedWithoutWindows | kOfferedAtRefresh,
       .run = [](App& a, int) {
         // The three values are fetched at each use, so the browser opens with the settings of
         // that moment. Their order is part of the call: local database, server database, then
         // server.
         OpenFAMEBrowser(Program(a), Settings().fameDbLocal, Settings().fameDbServer, Settings().fameServer);
         return 1;
       }},

      {.id = kCloseAllGraphs, .menu = "&Window", .place = 300, .label = "Close All &Graphs",
       .run = [](App& a, int) { a.Documents().Broadcast(EGraphWindow::kCloseGraphsNotice, 0); return 1; }},
      {.id = kCloseAllReports, .menu = "&Window", .place = 301, .label = "Close All &Reports",
       .run = [](App& a, int) { a.Documents().Broadcast(ZOLTReport::kCloseReportsNotice, 0); return 1; }},
      {.id = kUseForInput, .menu = "&Window", .place = 400, .label = "Use for &Input", .grey = kWindowEnables,
       .run = [](App& a, int) { Program(a).Roles().UseForInput(); return 1; }},
      {.id = kUseForOutput, .menu = "&Window", .place = 401, .label = "Use for &Output", .grey = kWindowEnables,
       .run = [](App& a, int) { Program(a).Roles().UseForOutput(); return 1; }},
      {.id = kCreateNewView, .menu = "&Window", .place = 402, .label = "Create New View", .grey = kWindowEnables,
       .run = CreateNewView},
      {.id = kCreateScratchWindow, .menu = "&Window", .place = 403, .label = "Create Scratch Window",
       .run = CreateScratchWindow},
      {.id = kPasteAndExecute, .menu = "&Window", .place = 404, .label = "Paste AND Execute",
       .run = [](App& a, int) { TogglePasteAndExecute(Program(a)); return 1; }},
      // Grey until the first report; then the "Report Windows" popup.
      {.id = kRestoreReport, .menu = "&Window", .place = 500, .label = "Restore Report"},

      {.id = kUpdateProcedures, .menu = "&Help", .place = 200, .label = "Update Procedures...",
       .help = "dialogupdateprocedures", .context = 11690, .grey = kOfferedAtRefresh,
       .run = [](App& a, int) {
         // The updater is given the same search path as Find in Files below, so both start from
         // one list of folders.
         PROCUPDATER::RunProcedureUpdater(Program(a), Settings().urlUpdate, Settings().searchPath);
         return 1;
       }},
      {.id = kFindInFiles, .menu = "&Help", .place = 201, .label = "Find in Files...",
       .help = "dialogfindinfiles", .context = 11680, .grey = kOfferedAtRefresh,
       .run = [](App& a, int) { RunFindInFiles(Program(a), Program(a), Settings().searchPath); return 1; }},
  });
}

// Tells whether choosing the command would run something. The lookup covers the application's
// whole command set, not just the rows above, so the context menu can also ask about ids
// registered by others, such as kStandardFunctions. An id without a row gives false, and so does a
// row without an action, as with kBatchMode.
bool ProgramCommandAvailable(int id) {
  const MenuCommand* row = ApplicationCommands().Find(id);
  // The row is tested first because Find's result can be null, and its action may be read only
  // after that.
  return row && row->run;
}
