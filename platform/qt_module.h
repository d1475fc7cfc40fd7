#pragma once
// The Qt back end lives in a module (libzolt_qt.so) loaded only when a
// window is first needed, so runs without windows never map Qt.
#include <string>

#include "platform/window_system.h"

namespace platform {

// The module's one entry point: makes the object named by kind ("window
// system") and answers it, or null with the reason in the buffer.
extern "C" {
using ZoltQtFactory = void* (*)(const char* kind, char* reason, int reasonSize);
}
constexpr const char* kQtFactorySymbol = "ZoltQtCreate";
constexpr const char* kQtModuleName = "libzolt_qt.so";

// The folder of the running program.
std::string ProgramFolder();
// Loads the module (beside the program, else ../lib/zolt/) and makes its
// window system; null with the reason when there is no module or no display.
WindowSystem* LoadQtWindowSystem(std::string& reason);
// True once the module is mapped into the process.
bool QtModuleLoaded();

}  // namespace platform
