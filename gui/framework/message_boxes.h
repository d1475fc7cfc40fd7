#pragma once
// The message boxes behind the alert and question hooks. Each runs on the
// GUI thread (a call from another thread waits for it there), owned by the
// current dialog window: the frame while no dialog is up.
#include "platform/window_system.h"

void ShowAlertBox(const char* text);
int AskYesNo(const char* text, int defaultYes);  // 1 Yes
int AskOkCancel(const char* text);               // 1 OK
int AskYesNoCancel(const char* text);            // 1 Yes, 0 No, -1 Cancel
void Beep();

// The window that owns modal boxes and dialogs.
platform::WindowId CurrentDialogWindow();
void SetCurrentDialogWindow(platform::WindowId window);
