#pragma once
// The device of units shown in text windows: in interactive mode SCREEN
// writes into the output target of the running lines and KEYBOARD reads
// the lines handed over from the input window; a unit opened as a window
// (OPEN with its window option) writes into that window until it closes.
#include <string>

#include "core/io/unit_device.h"

class InputHandOff;
class ProgramTextDocument;
class ZOLTAppl;

class WINDOWDEVICE : public UNITDEVICE {
 public:
  // Output goes to the window, or with none to the application's output
  // target; input comes from its hand-off.
  explicit WINDOWDEVICE(ZOLTAppl& application) : application_(application) {}

  // The next character of the lines being run; waits while none are
  // queued (worker thread).
  int ReadChar(int prompt) override;
  // Lines (kind 5) to the window's output; other kinds are ignored. The
  // text is dropped when there is no window to take it; always 1.
  int Put(int kind, const char* text) override;
  // Forgets its window.
  void Detach() override;

  // The unit's window: set by OpenUnitWindow, forgotten when it closes.
  void SetWindow(ProgramTextDocument* window) { window_ = window; }
  ProgramTextDocument* Window() const { return window_; }

 private:
  ZOLTAppl& application_;
  ProgramTextDocument* window_ = nullptr;
};

// Interactive mode: SCREEN and KEYBOARD get window devices (batch mode
// keeps the console devices of start-up).
void InstallWindowDevices(ZOLTAppl& application);
// Shows the unit in a new text window titled by the path (made on the GUI
// thread, the caller waiting): its output goes there until the window
// closes or the unit is opened again. False without windows.
bool OpenUnitWindow(ZOLTAppl& application, const char* unitName, const std::string& path);
// The window closes: the device showing it forgets it.
void ForgetUnitWindow(ProgramTextDocument& window);
