// The menu items that open the Box-Jenkins wizard.

#include "wizards/box_jenkins/box_jenkins_menu_commands.h"
#include "wizards/box_jenkins/box_jenkins_wizard.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/wizard_commands.h"

void RegisterBoxJenkinsCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  // The braced list holds a single item. Its run handler is the RunWizard template instantiated
  // with RunBoxJenkWizard, so the wizard it opens is fixed at compile time.
  commands.Add({
      {.id = kBoxJenkinsWizard, .menu = "&Time Series", .place = 202, .label = "Box-Jenkins (ARIMA) Models", .help = "dialogboxjenkwizard", .context = 100, .grey = kNeedsReadyInput, .run = RunWizard<RunBoxJenkWizard>},
  });
}
