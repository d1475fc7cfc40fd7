#pragma once
// Enabling and greying the frame's menu commands from a document's menu
// update.
#include "gui/window_host.h"

void EnableDocumentCommand(WindowHost& host, int id, bool on);
