#pragma once
// Opening the global-variables window and telling the open windows that
// the global names changed.
#include "gui/framework/window_host.h"

class ZOLTHashList;

// The notice every document hears when the global names changed.
inline constexpr int kVariablesChangedNotice = 517;

// View/All Symbols: a new variables window, active. Every call makes one.
ZOLTHashList* OpenVariablesWindow(WindowHost& host);
// Notice 517 to every document of the host, then the manager's refresh;
// from another thread the notice is posted to the GUI thread.
void NotifyWindowsVariablesChanged(WindowHost& host);
