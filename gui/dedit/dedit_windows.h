#pragma once
// EDI's windows in the workbench: installed for the language while the
// frame exists. The program's thread asks; the dialog and the windows are
// made on the GUI thread while it waits.
class WindowHost;

// enterWait: how a modal window holds the running program.
void InstallDeditWindows(WindowHost& host, void (*enterWait)());
// Back to a run without windows.
void RemoveDeditWindows();
