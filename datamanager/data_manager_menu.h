#pragma once
// The data manager's menu bar: File, Edit, View, Import, Export, Series,
// Graphics, Window and Help.
#include <vector>

#include "platform/window_system.h"

std::vector<platform::MenuEntry> DataManagerMenu();
