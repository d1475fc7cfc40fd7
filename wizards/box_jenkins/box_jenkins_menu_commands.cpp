// The menu items that open the Box-Jenkins wizard.

#include "gui/framework/command_ids.h"
#include "wizards/box_jenkins/box_jenkins_wizard.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/wizard_commands.h"

void RegisterBoxJenkinsCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kBoxJenkinsWizard, .menu = "&Time Series", .place = 202, .label = "Box-Jenkins (ARIMA) Models", .grey = kNeedsReadyInput, .run = RunWizard<RunBoxJenkWizard>},
  });
}
