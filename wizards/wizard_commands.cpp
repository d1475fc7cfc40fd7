/*
 * Expands the folder list into one registration call per folder, in list order; the first
 * WizardCommands call builds the table that later calls share.
 */
#include "wizards/wizard_commands.h"

#include "gui/framework/menu_commands.h"

void RegisterWizardCommands(MenuCommands& commands) {
#define ZOLT_REGISTER_WIZARD_MENU_FOLDER(Folder) Register##Folder##Commands(commands);
  ZOLT_WIZARD_MENU_FOLDERS(ZOLT_REGISTER_WIZARD_MENU_FOLDER)
#undef ZOLT_REGISTER_WIZARD_MENU_FOLDER
}

const MenuCommands& WizardCommands() {
  static const MenuCommands commands = [] {
    MenuCommands rows;
    RegisterWizardCommands(rows);
    return rows;
  }();
  return commands;
}
