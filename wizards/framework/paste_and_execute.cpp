/*
 * Keeps one process-wide flag, 1 at start, and mirrors it in the menu's check mark, a step skipped
 * while the application has no System().
 */
#include "wizards/framework/paste_and_execute.h"

#include "gui/framework/windowed_application.h"

int& PasteAndExecute() {
  static int on = 1;
  return on;
}

void TogglePasteAndExecute(EWindowedApplication& application) {
  PasteAndExecute() = !PasteAndExecute();
  ShowPasteAndExecuteMark(application);
}

void ShowPasteAndExecuteMark(EWindowedApplication& application) {
  if (application.System())
    application.System()->CheckMenuItem(application.Frame(), command::kPasteAndExecute, PasteAndExecute() != 0);
}
