#pragma once
// A menu row's action that opens a wizard: the wizard runs on the
// application as the host of its dialog.
#include "gui/framework/menu_commands.h"
#include "gui/framework/windowed_application.h"

template <void (*Open)(WindowHost& host)>
int RunWizard(EWindowedApplication& application, int) {
  Open(application);
  return 1;
}
