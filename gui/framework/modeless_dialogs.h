#pragma once
// Modeless dialogs belong to the GUI thread: any thread asks it to make or
// destroy one (the frame's messages 1026 and 1027) and waits until it has.
// A worker's request is served while the GUI thread itself waits on that
// worker. Both do nothing while the host has no window system.
#include "gui/framework/window_host.h"
#include "platform/dialogs.h"

// The dialog, made, initialised and shown, owned by the host's frame;
// kNoWindow when it cannot be made.
platform::WindowId CreateModelessDialog(WindowHost& host, const platform::DialogTemplate& dialog,
                                        platform::DialogHandler* handler);
void DestroyModelessDialog(WindowHost& host, platform::WindowId dialog);
