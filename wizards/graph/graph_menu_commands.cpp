// The menu items that open the graph wizard.

#include "wizards/framework/wizard_menu_command.h"
#include "wizards/graph/graph_dialog.h"
#include "wizards/graph/graph_menu_commands.h"
#include "wizards/wizard_commands.h"

void RegisterGraphCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  // The menu path is shared with the Graph Settings item, which has place 400 to this one's 401;
  // RunWizard wraps RunGraphWizard as the action.
  commands.Add({
      {.id = kGraphWizard, .menu = "&Data/Graphics", .place = 401, .label = "Graph", .help = "dialoggraphwizard", .context = 1340, .grey = kNeedsReadyInput, .run = RunWizard<RunGraphWizard>},
  });
}
