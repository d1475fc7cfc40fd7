#pragma once
// What the printers ask of the program's windows: the window system whose
// print and page dialogs they show, the frame that owns them, the abort
// box and the page list. A run without windows has none, and its printers
// print on the chosen or the default printer without asking.
#include <string>
#include <vector>

#include "platform/window_system.h"

class PrinterDialogs {
 public:
  virtual ~PrinterDialogs() = default;
  // Null while there is no window system (nothing is shown then).
  virtual platform::WindowSystem* System() const = 0;
  virtual platform::WindowId OwnerFrame() const = 0;
  // The abort box; false when it cannot be made.
  virtual bool OpenAbortBox() = 0;
  virtual void CloseAbortBox() = 0;
  // The document's name in an open box.
  virtual void ShowAbortBoxDocument(const std::string& name) = 0;
  // The page-list dialog over the job's page selection; false when
  // cancelled.
  virtual bool AskPages(std::vector<int>& pages) = 0;
};
