#pragma once
// What the program's text windows share with the interactive execution:
// the Ready and Local Edit modes, the input role, the run state, and the
// flags of scratch windows (their own input and output) and of windows
// bound to I/O units. The program editor windows derive from it; the
// roles they hold are kept by the application (app/io_window_roles.h).
#include "gui/text/text_document.h"

class ProgramTextDocument : public ETextDocument {
 public:
  // Input roles: not the input window, input window in Local Edit mode,
  // input window in Ready mode (scratch windows hold the last from the
  // start).
  static constexpr int kNoInputRole = 0;
  static constexpr int kInputLocalEdit = 1;
  static constexpr int kInputReady = 2;
  // Run states: its lines run, idle, the interpreter waits for the user.
  static constexpr int kRunning = 0;
  static constexpr int kIdle = 1;
  static constexpr int kWaiting = 2;
  // The notice of the execution (sent to every document window) that
  // writes the pending output (a nonzero argument also closes the
  // "Output" step).
  static constexpr int kFlushNotice = 514;
  // Window/Close All Reports closes the windows bound to units too.
  static constexpr int kCloseReportsNotice = 1025;

  // selfContained: a scratch window, whose lines write their output into
  // it.
  ProgramTextDocument(WindowHost& host, int selfContained);

  int Ready() const { return ready_; }
  void SetReady(int ready) { ready_ = ready; }
  int InputRole() const { return inputRole_; }
  void SetInputRole(int role) { inputRole_ = role; }
  int SelfContained() const { return selfContained_; }
  int UnitWindow() const { return unitWindow_; }
  void SetUnitWindow(int flag) { unitWindow_ = flag; }
  int CurrentRunState() const { return runState_; }
  // The program windows show the state on their toolbar buttons too.
  virtual void SetRunState(int state) { runState_ = state; }

  // 514 flushes the output; 1025 closes a unit window; then the text
  // window's own.
  void OnAppNotify(int code, int argument) override;
  // A program window with content takes the roles nobody holds (scratch
  // and unit windows take none).
  void OnOpened() override;
  // The roles and the running lines forget the window.
  void OnClosing() override;
  // The current text window is the active one.
  void SetCurrentTextWindow(int current) override;
  // Busy while lines queued from it are being run.
  int IsBusy() override;
  // Unit windows and scratch windows close without a save question.
  int AsksToSaveOnClose() override { return unitWindow_ || selfContained_ ? 0 : 1; }

 private:
  int inputRole_ = kNoInputRole;
  int runState_ = kIdle;
  int unitWindow_ = 0;
  int selfContained_ = 0;
  int ready_ = 1;
};
