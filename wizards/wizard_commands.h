#pragma once
// The wizards the menus open, by command id. The program's commands run
// them, and the menu states keep an item grey while no wizard answers it.
class WindowHost;

using WizardRunner = void (*)(WindowHost& host);

// The wizard of a menu command, or null.
WizardRunner FindWizardCommand(int id);
