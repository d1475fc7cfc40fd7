#pragma once
// The main program's menu commands (the framework's, the program's and the
// wizards', each registered by its folder) and the menu bar they make
// (app/menu_states.cpp enables and greys its items).
#include <vector>

#include "gui/framework/menu_commands.h"
#include "platform/window_system.h"

const MenuCommands& ApplicationCommands();
std::vector<platform::MenuEntry> ApplicationMenu();
