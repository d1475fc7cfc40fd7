#pragma once
// The Qt window system of the module, on the module's Qt application.
#include "platform/window_system.h"

// Null, with the reason, when the application cannot show widgets.
platform::WindowSystem* MakeQtWindowSystem(char* reason, int reasonSize);
