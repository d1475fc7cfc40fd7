#pragma once
// Opening the global-variables window, telling the open windows that the
// global names changed, and the matrix window that Edit opens on an array.
#include <string>

#include "gui/window_host.h"

class MATRIX;
class ZOLTHashList;

// The notice every document hears when the global names changed.
inline constexpr int kVariablesChangedNotice = 517;

// View/All Symbols: a new variables window, active. Every call makes one.
ZOLTHashList* OpenVariablesWindow(WindowHost& host);
// Notice 517 to every document of the host, then the manager's refresh;
// from another thread the notice is posted to the GUI thread.
void NotifyWindowsVariablesChanged(WindowHost& host);

// The editable matrix window of a REAL array (kind 1 VECTOR, 2
// RECTANGULAR, 3 SYMMETRIC), titled with the array's name; the matrix
// windows install it. Until one is installed Edit opens nothing.
using ArrayWindowOpener = void (*)(WindowHost& host, MATRIX* array, int kind, const std::string& title);
void SetArrayWindowOpener(ArrayWindowOpener opener);
ArrayWindowOpener InstalledArrayWindowOpener();
