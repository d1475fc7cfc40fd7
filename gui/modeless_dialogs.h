#pragma once
// Modeless dialogs belong to the GUI thread: any thread asks it to make or
// destroy one (the frame's messages 1026 and 1027) and waits until it has.
// A worker's request is served while the GUI thread itself waits on that
// worker. Both do nothing without a windowed application.
#include "platform/dialogs.h"

// The dialog, made, initialised and shown, owned by the frame; kNoWindow
// when it cannot be made.
platform::WindowId CreateModelessDialog(const platform::DialogTemplate& dialog, platform::DialogHandler* handler);
void DestroyModelessDialog(platform::WindowId dialog);
