// Which menu items the program enables and greys: by whether windows are
// open, by the active window (which sets its own items after these), and by
// whether the interpreter is ready for a wizard's text. Each item's rules
// are those its row declares (app/application_menu.h).
#include "app/application_menu.h"
#include "app/interpreter_hooks.h"
#include "app/program_commands.h"
#include "app/zolt_application.h"
#include "core/report/report_history.h"
#include "gui/framework/command_ids.h"
#include "gui/framework/menu_positions.h"
#include "gui/report/report_history_menu.h"
#include "language/interpreter/run_state.h"
#include "wizards/correlation/correlation_menu_commands.h"
#include "wizards/data/data_menu_commands.h"
#include "wizards/framework/paste_and_execute.h"
#include "wizards/statistics/statistics_menu_commands.h"

namespace {

using namespace greyrule;

// An item of each menu whose items follow the documents.
constexpr int kDocumentMenus[] = {command::kUndo,         command::kTileHorizontal,
                                  command::kChangeLayout, command::kCalendarWizard,
                                  command::kUnivariateStatisticsWizard, command::kAutocorrelationsWizard};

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

// Every item whose row has the rule.
template <class Apply>
void ForEachRuled(unsigned rule, Apply apply) {
  for (const MenuCommand& row : ApplicationCommands().Rows())
    if (row.grey & rule) apply(row.id);
}

}  // namespace

void ZOLTAppl::SetDocumentMenuState(int hasDocuments) {
  // Restore Report follows the report history alone, at every refresh:
  // this runs while a window made on a history entry registers, the entry
  // held.
  for (const int menu : kDocumentMenus)
    for (const int id : SiblingItemIds(MainMenu(), menu))
      if (id != command::kRestoreReport) EnableItem(*this, id, hasDocuments != 0);
  ForEachRuled(kOfferedWithoutWindows, [&](int id) { EnableItem(*this, id, true); });
  if (hasDocuments) return;
  ForEachRuled(kNeedsAWindow, [&](int id) { EnableItem(*this, id, false); });
  roles_.SetCurrentTextWindow(nullptr);
}

void ZOLTAppl::UpdateMenuStates() {
  ForEachRuled(kWindowEnables, [&](int id) { EnableMainMenuItem(id, false); });
  UpdateInterpreterMenuStates();
}

void ZOLTAppl::UpdateInterpreterMenuStates() {
  // A wizard's text waits for the line that runs: grey while one does.
  const bool ready = roles_.InputWindow() != nullptr && !LinesQueued() && !IsBusy();
  EnableMainMenuItem(command::kPasteAndExecute, true);
  ShowPasteAndExecuteMark(*this);
  ForEachRuled(kNeedsReadyInput, [&](int id) { EnableItem(*this, id, ready); });
  // The new-project wizard makes its own input window, but it resets the
  // calendar that running lines use.
  ForEachRuled(kNeedsIdleInterpreter, [&](int id) { EnableItem(*this, id, !LinesQueued() && !IsBusy()); });
  ForEachRuled(kOfferedAtRefresh, [&](int id) { EnableItem(*this, id, true); });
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

const MenuCommands& ZOLTAppl::Commands() const { return ApplicationCommands(); }
