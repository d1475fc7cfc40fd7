#pragma once
// The small operations of the main program's idle routine.
#include "gui/framework/window_host.h"

// Sleeps half a second.
void IdleSleep();
// Has the shape of the mouse cursor chosen again where the mouse is (after
// a run the wait cursor gives way without the mouse moving). Nothing
// while the host has no window system.
void RefreshCursorShape(WindowHost& host);
