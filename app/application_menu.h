#pragma once
// The main program's menu bar as data (app/menu_states.cpp enables and
// greys its items).
#include <vector>

#include "platform/window_system.h"

std::vector<platform::MenuEntry> ApplicationMenu();
