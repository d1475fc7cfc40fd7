#pragma once
// The window system of the Qt module (libzolt_qt.so), loaded only when a
// window is first needed, so runs without windows never map Qt.
#include <string>

#include "platform/window_system.h"

namespace platform {

// The folder of the running program.
std::string ProgramFolder();
// The module's window system; null with the reason when there is no module
// or no display to show windows on.
WindowSystem* LoadQtWindowSystem(std::string& reason);

}  // namespace platform
