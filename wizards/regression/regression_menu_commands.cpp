// The menu items that open the regression wizards.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/regression/ddv_wizard.h"
#include "wizards/regression/linear_regression_wizard.h"
#include "wizards/regression/preg_wizard.h"
#include "wizards/regression/regression_menu_commands.h"
#include "wizards/regression/rls_wizard.h"
#include "wizards/wizard_commands.h"

// The four items take places 200 to 203 of the Statistics menu and share one grey rule.
// RLSDialogClass::GetHelpTopic looks up its help by the id used here, so the two must name the
// same constant. RunWizard takes the wizard's start function as a template argument, so that
// function must be known at compile time.
void RegisterRegressionCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  // Designated initializers must follow the order in which the struct declares its fields.
  commands.Add({
      {.id = kLinearRegressionsWizard, .menu = "&Statistics", .place = 200, .label = "Linear &Regressions", .help = "dialoglinearregressionswizard", .context = 2470, .grey = kNeedsReadyInput, .run = RunWizard<RunLinearRegressionWizard>},
      {.id = kLimitedDependentWizard, .menu = "&Statistics", .place = 201, .label = "Limited/Discrete Dependent Variables", .help = "dialogldvddvwizard", .context = 1690, .grey = kNeedsReadyInput, .run = RunWizard<RunDDVWizard>},
      {.id = kPanelDataWizard, .menu = "&Statistics", .place = 202, .label = "Panel Data Regressions", .help = "dialogpaneldataregressionswizard", .context = 2130, .grey = kNeedsReadyInput, .run = RunWizard<RunPRegWizard>},
      {.id = kRecursiveLeastSquaresWizard, .menu = "&Statistics", .place = 203, .label = "Recursive Least Squares", .help = "dialogrecursivelswizard", .context = 2430, .grey = kNeedsReadyInput, .run = RunWizard<RunRLSWizard>},
  });
}
