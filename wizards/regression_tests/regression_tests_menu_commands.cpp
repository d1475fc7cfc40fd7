// The menu items that open the regression tests wizard.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/regression_tests/regression_test_wizards.h"
#include "wizards/regression_tests/regression_tests_menu_commands.h"
#include "wizards/wizard_commands.h"

// Adds one command record that ties the wizard's id to its place in the Statistics menu, its help
// topic, the rule for greying it and the function that runs it.
void RegisterRegressionTestsCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kRegressionTestsWizard, .menu = "&Statistics", .place = 204, .label = "Regression &Tests", .help = "dialogregressiontestswizard", .context = 2460, .grey = kNeedsReadyInput, .run = RunWizard<RunRegressionTestsWizard>},
  });
}
