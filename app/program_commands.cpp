#include "app/program_commands.h"

#include <algorithm>
#include <iterator>

#include "app/online/examples_browser.h"
#include "app/online/procedure_updater.h"
#include "app/preferences_dialog.h"
#include "app/program_text_document.h"
#include "app/settings.h"
#include "app/zolt_application.h"
#include "app/zolt_scratch_document.h"
#include "app/zolt_text_document.h"
#include "gui/browsers/dlx_series_browser.h"
#include "gui/browsers/fame_series_browser.h"
#include "gui/browsers/fred_list_windows.h"
#include "gui/browsers/oecd_download_command.h"
#include "gui/framework/command_ids.h"
#include "gui/data_file/zolt_data_file_document.h"
#include "gui/framework/document.h"
#include "gui/framework/document_manager.h"
#include "gui/graph/graph_document.h"
#include "gui/report/zolt_report.h"
#include "gui/series_list/series_window.h"
#include "gui/text/line_commands.h"
#include "gui/variables/variables_window.h"
#include "wizards/framework/paste_and_execute.h"
#include "wizards/wizard_commands.h"

namespace {

using Action = void (*)(ZOLTAppl& application, int id);

// Own: the program carries the command out itself. Wizard: the wizard
// that answers the id runs; without one the command is not handled.
enum class Target { kOwn, kWizard };

struct ProgramCommand {
  int id;
  Target target;
  Action action;
};

void RunWizard(ZOLTAppl& application, int id) { FindWizardCommand(id)(application); }

// The active window's own command (the data windows' quick views).
void OnActiveDocument(ZOLTAppl& application, int id) {
  if (EDocument* active = application.Documents().GetActiveDocument()) active->DoDocumentCommand(id);
}

// A command on the current text window; nothing without one.
void OnCurrentText(ZOLTAppl& application, void (*command)(ETextDocument& window)) {
  if (ProgramTextDocument* current = application.Roles().CurrentTextWindow()) command(*current);
}

void CreateNewView(ZOLTAppl& application, int) {
  ProgramTextDocument* current = application.Roles().CurrentTextWindow();
  if (!application.Documents().GetActiveDocument() || !current) return;
  auto* window = new ZOLTTextDocument(application);
  window->ShareDocumentOf(*current);
  window->Activate();
}

void CreateScratchWindow(ZOLTAppl& application, int) {
  auto* window = new ZOLTScratchDocument(application);
  window->InitNew();
  window->Activate();
}

constexpr Target kOwn = Target::kOwn;
constexpr Target kWizard = Target::kWizard;

// By id, ascending.
constexpr ProgramCommand kProgramCommands[] = {
    {command::kOpen, kOwn, [](ZOLTAppl& a, int) { a.OpenFileWithDialog(); }},
    {command::kNewTextWindow, kOwn, [](ZOLTAppl& a, int) { a.NewTextWindow(); }},
    {command::kExportCatalog, kOwn, OnActiveDocument},
    {command::kSelectToTop, kOwn,
     [](ZOLTAppl& a, int) { OnCurrentText(a, [](ETextDocument& w) { w.SelectToTop(); }); }},
    {command::kSelectToMarker, kOwn,
     [](ZOLTAppl& a, int) { OnCurrentText(a, [](ETextDocument& w) { w.SelectToMarker(); }); }},
    {command::kSetMarker, kOwn, [](ZOLTAppl& a, int) { OnCurrentText(a, [](ETextDocument& w) { w.SetMarker(); }); }},
    {command::kGotoMarker, kOwn, [](ZOLTAppl& a, int) { OnCurrentText(a, [](ETextDocument& w) { w.GotoMarker(); }); }},
    {command::kViewTimeSeriesGraph, kOwn, OnActiveDocument},
    {command::kViewHistogram, kOwn, OnActiveDocument},
    {command::kViewBoxPlot, kOwn, OnActiveDocument},
    {command::kViewAutocorrelations, kOwn, OnActiveDocument},
    {command::kViewStatistics, kOwn, OnActiveDocument},
    {command::kViewCovarianceMatrix, kOwn, OnActiveDocument},
    {command::kViewDataTable, kOwn, OnActiveDocument},
    {command::kNewDataWindow, kOwn, [](ZOLTAppl& a, int) { NewDataFileWindow(a); }},
    {command::kClearMemory, kOwn, [](ZOLTAppl& a, int) { a.ClearMemory(); }},
    {command::kPreferences, kOwn, [](ZOLTAppl& a, int) { RunPreferencesDialog(a); }},
    {command::kNewProject, kWizard, RunWizard},
    {command::kShowLastError, kOwn, [](ZOLTAppl& a, int) { a.ShowLastError(); }},
    {command::kToLowerCase, kOwn, [](ZOLTAppl& a, int) { OnCurrentText(a, ConvertToLowerCase); }},
    {command::kFormatComments, kOwn,
     [](ZOLTAppl& a, int) { OnCurrentText(a, [](ETextDocument& w) { FormatComments(w, Settings().commentWidth); }); }},
    {command::kCommentOutLines, kOwn, [](ZOLTAppl& a, int) { OnCurrentText(a, CommentOutLines); }},
    {command::kUncommentLines, kOwn, [](ZOLTAppl& a, int) { OnCurrentText(a, UncommentLines); }},
    {command::kIndentLines, kOwn,
     [](ZOLTAppl& a, int) { OnCurrentText(a, [](ETextDocument& w) { IndentLines(w, Settings().indent); }); }},
    {command::kUnindentLines, kOwn,
     [](ZOLTAppl& a, int) { OnCurrentText(a, [](ETextDocument& w) { UnindentLines(w, Settings().indent); }); }},
    {command::kPrettify, kOwn,
     [](ZOLTAppl& a, int) { OnCurrentText(a, [](ETextDocument& w) { PrettifyLines(w, Settings().indent); }); }},
    {command::kSeriesWindow, kOwn, [](ZOLTAppl& a, int) { OpenSeriesWindow(a); }},
    {command::kStandardVariables, kWizard, RunWizard},
    {command::kStandardFunctions, kWizard, RunWizard},
    {command::kUserVariables, kWizard, RunWizard},
    {command::kAllSymbols, kOwn, [](ZOLTAppl& a, int) { OpenVariablesWindow(a); }},
    {command::kCalendarWizard, kWizard, RunWizard},
    {command::kDataZoltFormatWizard, kWizard, RunWizard},
    {command::kDataOtherFormatsWizard, kWizard, RunWizard},
    {command::kCreateSeriesWizard, kOwn, [](ZOLTAppl& a, int) { a.NewSeriesEditor(); }},
    {command::kTrendSeasonalsWizard, kWizard, RunWizard},
    {command::kTransformationsWizard, kWizard, RunWizard},
    {command::kDifferencingWizard, kWizard, RunWizard},
    {command::kFilterSmoothWizard, kWizard, RunWizard},
    {command::kMovingWindowWizard, kWizard, RunWizard},
    {command::kX11Wizard, kWizard, RunWizard},
    {command::kGraphSettingsWizard, kWizard, RunWizard},
    {command::kGraphWizard, kWizard, RunWizard},
    {command::kScatterGraphWizard, kWizard, RunWizard},
    {command::kFredOnline, kOwn, [](ZOLTAppl& a, int) { OpenFREDBrowser(a); }},
    {command::kFredOtherSources, kOwn, [](ZOLTAppl& a, int) { OpenFREDSourcesBrowser(a); }},
    {command::kHaverDatabase, kOwn, [](ZOLTAppl& a, int) { OpenDLXBrowser(a); }},
    {command::kFameDatabase, kOwn,
     [](ZOLTAppl& a, int) { OpenFAMEBrowser(a, Settings().fameDbLocal, Settings().fameDbServer, Settings().fameServer); }},
    {command::kOecdDownload, kOwn, [](ZOLTAppl& a, int) { RunOECDDownloadCommand(a, Settings().oecdDirectory); }},
    {command::kUnivariateStatisticsWizard, kWizard, RunWizard},
    {command::kCovarianceMatrixWizard, kWizard, RunWizard},
    {command::kLinearRegressionsWizard, kWizard, RunWizard},
    {command::kLimitedDependentWizard, kWizard, RunWizard},
    {command::kPanelDataWizard, kWizard, RunWizard},
    {command::kRecursiveLeastSquaresWizard, kWizard, RunWizard},
    {command::kRegressionTestsWizard, kWizard, RunWizard},
    {command::kNonparametricRegressionWizard, kWizard, RunWizard},
    {command::kDensityEstimationWizard, kWizard, RunWizard},
    {command::kEquationDefinitionWizard, kWizard, RunWizard},
    {command::kAutocorrelationsWizard, kWizard, RunWizard},
    {command::kCrossCorrelationsWizard, kWizard, RunWizard},
    {command::kUnitRootTestsWizard, kWizard, RunWizard},
    {command::kUnivariateGarchWizard, kWizard, RunWizard},
    {command::kMultivariateGarchWizard, kWizard, RunWizard},
    {command::kBoxJenkinsWizard, kWizard, RunWizard},
    {command::kExponentialSmoothingWizard, kWizard, RunWizard},
    {command::kVarSetupWizard, kWizard, RunWizard},
    {command::kVarForecastWizard, kWizard, RunWizard},
    {command::kVornCointegrationWizard, kWizard, RunWizard},
    {command::kSingleEquationForecastWizard, kWizard, RunWizard},
    {command::kCointegrationTestWizard, kWizard, RunWizard},
    {command::kCointegrationEstimationWizard, kWizard, RunWizard},
    {command::kRollingAnalysis, kWizard, RunWizard},
    {command::kMonteCarloLoop, kWizard, RunWizard},
    {command::kFindInFiles, kOwn, [](ZOLTAppl& a, int) { RunFindInFiles(a, a, Settings().searchPath); }},
    {command::kUpdateProcedures, kOwn,
     [](ZOLTAppl& a, int) { PROCUPDATER::RunProcedureUpdater(a, Settings().urlUpdate, Settings().searchPath); }},
    {command::kCreateNewView, kOwn, CreateNewView},
    {command::kUseForInput, kOwn, [](ZOLTAppl& a, int) { a.Roles().UseForInput(); }},
    {command::kUseForOutput, kOwn, [](ZOLTAppl& a, int) { a.Roles().UseForOutput(); }},
    {command::kPasteAndExecute, kOwn, [](ZOLTAppl& a, int) { TogglePasteAndExecute(a); }},
    {command::kCloseAllGraphs, kOwn,
     [](ZOLTAppl& a, int) { a.Documents().Broadcast(EGraphWindow::kCloseGraphsNotice, 0); }},
    {command::kCloseAllReports, kOwn,
     [](ZOLTAppl& a, int) { a.Documents().Broadcast(ZOLTReport::kCloseReportsNotice, 0); }},
    {command::kCreateScratchWindow, kOwn, CreateScratchWindow},
};

// Each id once, in order (the lookup halves the table), every row with an
// action, and no id that an earlier step of the dispatch takes: Batch Mode,
// the recent lists, the report history and the user menus.
constexpr bool RowsAreSound() {
  int previous = command::kFirstMenuCommand - 1;
  for (const ProgramCommand& row : kProgramCommands) {
    if (row.id <= previous || !row.action || row.id == command::kBatchMode || row.id >= command::kFirstRecentFile)
      return false;
    previous = row.id;
  }
  return true;
}
static_assert(RowsAreSound(), "program commands: ascending unique ids, each with an action, none taken earlier");

const ProgramCommand* FindProgramCommand(int id) {
  const auto end = std::end(kProgramCommands);
  const auto row = std::lower_bound(std::begin(kProgramCommands), end, id,
                                    [](const ProgramCommand& r, int wanted) { return r.id < wanted; });
  return row != end && row->id == id ? row : nullptr;
}

bool Available(const ProgramCommand& row) { return row.target == Target::kOwn || FindWizardCommand(row.id); }

}  // namespace

int DoProgramCommand(ZOLTAppl& application, int id) {
  const ProgramCommand* row = FindProgramCommand(id);
  if (!row || !Available(*row)) return 0;
  row->action(application, id);
  return 1;
}

bool ProgramCommandAvailable(int id) {
  const ProgramCommand* row = FindProgramCommand(id);
  return row && Available(*row);
}
