#pragma once
// The mouse capture a dialog control keeps while its button is held: a
// press captures the mouse, takes the focus and starts the repeat timer
// (held outside the control, it keeps scrolling); a release ends both.
#include "platform/window_system.h"

// False for a release or a move the control had not captured: the event
// is not the control's.
bool FollowHeldButton(platform::WindowSystem& system, platform::WindowId window, int action, int timer,
                      int milliseconds);
