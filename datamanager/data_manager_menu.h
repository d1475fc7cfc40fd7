#pragma once
// The data manager's menu commands (the framework's and its own) and the
// menu bar they make: File, Edit, View, Import, Export, Series, Graphics,
// Window and Help.
#include <vector>

#include "gui/framework/menu_commands.h"
#include "platform/window_system.h"

const MenuCommands& DataManagerCommands();
std::vector<platform::MenuEntry> DataManagerMenu();
