// Which menu items the program enables and greys: by whether windows are
// open, by the active window (which sets its own items after these), and by
// whether the interpreter is ready for a wizard's text.
#include "app/interpreter_hooks.h"
#include "app/program_commands.h"
#include "app/zolt_application.h"
#include "core/report/report_history.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/menu_positions.h"
#include "gui/report/report_history_menu.h"
#include "language/interpreter/run_state.h"
#include "wizards/framework/paste_and_execute.h"

namespace {

// An item of each menu whose items follow the documents.
constexpr int kDocumentMenus[] = {command::kUndo,         command::kTileHorizontal,
                                  command::kChangeLayout, command::kCalendarWizard,
                                  command::kUnivariateStatisticsWizard, command::kAutocorrelationsWizard};

// Enabled whether or not windows are open: File/New, Open and the data
// browsers.
constexpr int kAlwaysEnabled[] = {command::kNewTextWindow,   command::kOpen,          command::kNewDataWindow,
                                  command::kNewProject,      command::kFredOnline,    command::kFredOtherSources,
                                  command::kHaverDatabase,   command::kFameDatabase,  command::kOecdDownload};

// Greyed while no window is open.
constexpr int kNeedADocument[] = {command::kProperties,     command::kClose,           command::kSave,
                                  command::kSaveAs,         command::kPrint,           command::kExport,
                                  command::kMerge,          command::kFind,            command::kReplace,
                                  command::kClearMemory,    command::kMonteCarloLoop,  command::kRollingAnalysis};

// Greyed by every refresh; the active program window enables those it
// takes.
constexpr int kProgramWindowItems[] = {
    command::kShowLastError,  command::kToLowerCase,  command::kFormatComments, command::kCommentOutLines,
    command::kUncommentLines, command::kIndentLines,  command::kUnindentLines,  command::kPrettify,
    command::kProperties,     command::kSetMarker,    command::kGotoMarker,     command::kSelectToMarker,
    command::kCreateNewView,  command::kUseForInput,  command::kUseForOutput,   command::kClearMemory};

// Items that write into the input window, enabled while it is ready: the
// Data/Graphics, Statistics and Time Series menus' items (first to last)
// and the pickers and pseudo-code generators.
struct IdRange {
  int first, last;
};
constexpr IdRange kWizardMenus[] = {{command::kCalendarWizard, command::kScatterGraphWizard},
                                    {command::kUnivariateStatisticsWizard, command::kEquationDefinitionWizard},
                                    {command::kAutocorrelationsWizard, command::kCointegrationEstimationWizard}};
constexpr int kWizardItems[] = {command::kStandardFunctions, command::kStandardVariables, command::kUserVariables,
                                command::kMonteCarloLoop, command::kRollingAnalysis};

constexpr int kDataBrowsers[] = {command::kFredOnline, command::kFredOtherSources, command::kFameDatabase,
                                 command::kHaverDatabase};

bool ReportsKept() { return TheReportHistory().Count() > 0; }

// The item's command is carried out: the framework's, Batch Mode, a
// program command that is part of the program.
bool CarriedOut(int id) {
  if (id < kFirstProgramCommand || id > kLastProgramCommand || id == command::kBatchMode) return true;
  return ProgramCommandAvailable(id);
}

// An item is enabled only while its command is carried out.
void EnableItem(EWindowedApplication& application, int id, bool on) {
  application.EnableMainMenuItem(id, on && CarriedOut(id));
}

}  // namespace

void ZOLTAppl::SetDocumentMenuState(int hasDocuments) {
  // Restore Report follows the report history alone, at every refresh:
  // this runs while a window made on a history entry registers, the entry
  // held.
  for (const int menu : kDocumentMenus)
    for (const int id : SiblingItemIds(MainMenu(), menu))
      if (id != command::kRestoreReport) EnableItem(*this, id, hasDocuments != 0);
  for (const int id : kAlwaysEnabled) EnableItem(*this, id, true);
  if (hasDocuments) return;
  for (const int id : kNeedADocument) EnableItem(*this, id, false);
  roles_.SetCurrentTextWindow(nullptr);
}

void ZOLTAppl::UpdateMenuStates() {
  EnableItem(*this, command::kUpdateProcedures, true);
  EnableItem(*this, command::kFindInFiles, true);
  for (const int id : kProgramWindowItems) EnableMainMenuItem(id, false);
  UpdateInterpreterMenuStates();
}

void ZOLTAppl::UpdateInterpreterMenuStates() {
  // A wizard's text waits for the line that runs: grey while one does.
  const bool ready = roles_.InputWindow() != nullptr && !LinesQueued() && !IsBusy();
  EnableMainMenuItem(command::kPasteAndExecute, true);
  ShowPasteAndExecuteMark(*this);
  for (const IdRange& menu : kWizardMenus)
    for (int id = menu.first; id <= menu.last; ++id) EnableItem(*this, id, ready);
  for (const int id : kWizardItems) EnableItem(*this, id, ready);
  // The new-project wizard makes its own input window, but it resets the
  // calendar that running lines use.
  EnableItem(*this, command::kNewProject, !LinesQueued() && !IsBusy());
  for (const int id : kDataBrowsers) EnableItem(*this, id, true);
}

void ZOLTAppl::OnInitMenu() {
  if (!System()) return;
  Documents().SetMenusStale(true);
  EWindowedApplication::OnInitMenu();
  CheckMainMenuItem(command::kBatchMode, RunState().interactiveFlag == 0);
  ShowPasteAndExecuteMark(*this);
  ShowUserMenuChecks(*this);
  // Grey until the first report; then "Report Windows" is a popup, no
  // plain item, and the reports stay at hand with no window open.
  const bool reports = ReportsKept();
  EnableMainMenuItem(command::kRestoreReport, reports);
  if (reports) RebuildReportMenu(*this);
}
