#pragma once
// The accelerator table of both programs: keys that run a command before
// the focused window sees them, whether or not a menu item shows them.
#include <vector>

#include "platform/window_system.h"

std::vector<platform::Accelerator> ApplicationAccelerators();
