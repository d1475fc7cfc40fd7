#pragma once
// The main program's menu bar as data, and the commands it can carry out
// so far (the others are shown grey).
#include <vector>

#include "platform/window_system.h"

std::vector<platform::MenuEntry> ApplicationMenu();
bool ApplicationCommandAvailable(int id);
