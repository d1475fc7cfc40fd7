// The menu items that open the calendar and data wizards.

#include "wizards/data/calendar_wizard.h"
#include "wizards/data/data_menu_commands.h"
#include "wizards/data/data_wizard.h"
#include "wizards/data/zolt_data_wizard.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/wizard_commands.h"

// Adds the three items in one call, at places 100 to 102 of one menu. All are greyed by the same
// rule, and each opener is a template argument of RunWizard, so it must be a function known at
// compile time. Fields an entry does not name keep their defaults.
void RegisterDataCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  commands.Add({
      {.id = kCalendarWizard, .menu = "&Data/Graphics", .place = 100, .label = "&Calendar", .grey = kNeedsReadyInput, .run = RunWizard<OpenCalendarWizard>},
      {.id = kDataZoltFormatWizard, .menu = "&Data/Graphics", .place = 101, .label = "Data (ZOLT Format)", .help = "dialogdatazoltwizard", .context = 500, .grey = kNeedsReadyInput, .run = RunWizard<OpenZOLTDataWizard>},
      {.id = kDataOtherFormatsWizard, .menu = "&Data/Graphics", .place = 102, .label = "&Data (Other Formats)", .grey = kNeedsReadyInput, .run = RunWizard<OpenDataWizard>},
  });
}
