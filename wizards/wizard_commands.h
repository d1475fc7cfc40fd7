#pragma once
// The wizards' menu commands: each folder of wizards declares the ids of
// the items that open its wizards (FOLDER/FOLDER_menu_commands.h) and
// registers their rows, with the help page of each wizard
// (FOLDER/FOLDER_menu_commands.cpp); the list below names every folder that
// has some, so a new folder of wizards adds one line here.
#include "gui/framework/menu_commands.h"

#define ZOLT_WIZARD_MENU_FOLDERS(X) \
  X(BoxJenkins) \
  X(Cointegration) \
  X(Correlation) \
  X(Data) \
  X(Functions) \
  X(Garch) \
  X(Graph) \
  X(GraphSettings) \
  X(Identifiers) \
  X(Nonparametric) \
  X(PseudoCode) \
  X(Regression) \
  X(RegressionTests) \
  X(Scatter) \
  X(Smoothing) \
  X(Statistics) \
  X(Transform) \
  X(UnitRoot) \
  X(Var)

#define ZOLT_DECLARE_WIZARD_MENU_FOLDER(Folder) void Register##Folder##Commands(MenuCommands& commands);
ZOLT_WIZARD_MENU_FOLDERS(ZOLT_DECLARE_WIZARD_MENU_FOLDER)
#undef ZOLT_DECLARE_WIZARD_MENU_FOLDER

// Every wizard folder's items.
void RegisterWizardCommands(MenuCommands& commands);
// The wizards' rows, made once: a wizard's dialog answers F1 with the help
// page its row names (MenuCommands::HelpOf).
const MenuCommands& WizardCommands();
