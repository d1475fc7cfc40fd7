#pragma once
// The window procedure of a "DialogList" control: it hands the layer's
// events to the bound list in zone coordinates, frames the list, tells
// the dialog (a command with the control's id) when the list took a key
// or a double click, and passes Enter, Escape, Tab and Shift+Tab on to
// the dialog when the list does not take them.
#include "platform/window_system.h"

class EDialog;
class DialogSelectList;

class DialogListControl : public platform::WindowHandler {
 public:
  DialogListControl(EDialog& dialog, int control, DialogSelectList& list) : dialog_(dialog), control_(control), list_(list) {}
  long Handle(platform::WindowId window, const platform::WindowEvent& event) override;

  // The list fills the control's client area less one pixel on every side.
  void Layout(platform::WindowId window);

  // The timer that repeats a held button, and its period.
  static constexpr int kRepeatTimer = 1;
  static constexpr int kRepeatMilliseconds = 100;

 private:
  void Paint(platform::WindowId window, const platform::WindowEvent& event);
  long Mouse(platform::WindowId window, const platform::WindowEvent& event);
  void MouseAction(int action, int keys, int x, int y);
  void Notify();
  // The dialog presses a button, as a click on it would.
  void Press(int id);

  EDialog& dialog_;
  int control_;
  DialogSelectList& list_;
  int lastX_ = 0, lastY_ = 0;  // the last mouse position, for the repeat timer
};
