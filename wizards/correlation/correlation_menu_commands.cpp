// The menu items that open the correlation and series-creation wizards.

#include "wizards/correlation/correlation_menu_commands.h"
#include "wizards/correlation/correlation_wizards.h"
#include "wizards/framework/wizard_menu_command.h"
#include "wizards/wizard_commands.h"

// Adds the data creation wizard to the Data/Graphics menu and the two correlation wizards to Time
// Series, each with its help topic and run function.
void RegisterCorrelationCommands(MenuCommands& commands) {
  using namespace command;
  using namespace greyrule;
  // Places count within a menu: 100 and 101 put the correlation items in a lower range than the
  // cointegration items, which use 300 to 302 in the same Time Series menu.
  commands.Add({
      {.id = kTrendSeasonalsWizard, .menu = "&Data/Graphics", .place = 201, .label = "Trend/Seasonals/Dummies", .help = "dialogtrendsseasonalwizard", .context = 3050, .grey = kNeedsReadyInput, .run = RunWizard<RunCreateWizard>},
      {.id = kAutocorrelationsWizard, .menu = "&Time Series", .place = 100, .label = "Autocorrelations", .help = "dialogautocorrelationswizard", .context = 70, .grey = kNeedsReadyInput, .run = RunWizard<RunCorrsWizard>},
      {.id = kCrossCorrelationsWizard, .menu = "&Time Series", .place = 101, .label = "Cross Correlations", .help = "dialogcrosscorrelationswizard", .context = 430, .grey = kNeedsReadyInput, .run = RunWizard<RunCrossWizard>},
  });
}
