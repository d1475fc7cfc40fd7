#pragma once
// The start-up and shut-down of zoltdatav9, in order: printers, message
// file, settings, the PRINTER unit, alerts for every numbered message,
// the frame with its menus, the command line's files, the message loop,
// and the settings written after a normal end.
#include <string>
#include <vector>

#include "platform/window_system.h"

class ZOLTDataAppl;

// What comes before any window: the application and graph printers, the
// message file and the unit table with its one unit PRINTER.
void PrepareDataManager();
// The frame on the window system with the data manager's menus (the
// state without windows) and its toolbar; every numbered message from
// here on is an "Alert" box. False when the frame cannot be made.
bool SetUpDataManagerWindow(ZOLTDataAppl& application, platform::WindowSystem* system);
// The whole program on the Qt window system; the exit status (0, or 2
// when no frame can be made, the reason on standard error).
int RunDataManager(ZOLTDataAppl& application, const std::vector<std::string>& words);
