/*
 * Ties mouse capture, focus and a repeat timer to one held button, and tells the caller whether
 * the event is its own.
 */
#include "gui/framework/dialog_controls/held_button.h"

bool FollowHeldButton(platform::WindowSystem& system, platform::WindowId window, int action, int timer,
                      int milliseconds) {
  const bool captured = system.CaptureWindow() == window;
  switch (action) {
    case platform::kMouseDown:
      // A further press while captured leaves the running timer alone.
      if (!captured) {
        system.SetCapture(window);
        system.SetFocus(window);
        system.SetTimer(window, timer, milliseconds);
      }
      return true;
    case platform::kMouseUp:
      // The press began elsewhere, so there is nothing to release.
      if (!captured) return false;
      system.ReleaseCapture();
      system.KillTimer(window, timer);
      return true;
    case platform::kMouseMove:
      return captured;
    default:
      return true;
  }
}
