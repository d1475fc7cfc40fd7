#pragma once
// Notices to every document window from whichever thread learns of a
// change: the interpreter's worker tells the windows through the GUI
// thread.
#include <atomic>

#include "gui/framework/window_host.h"

// Notice `code` (argument 0) to every document of the host. From another
// thread it is posted to the frame (dropped when the workbench has gone);
// with `posted`, a post waiting for delivery stands for later ones too.
void BroadcastFromAnyThread(WindowHost& host, int code, std::atomic<bool>* posted = nullptr);
