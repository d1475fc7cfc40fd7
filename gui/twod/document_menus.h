#pragma once
// Enabling and greying the frame's menu commands from a document's menu
// update.
#include <string>

#include "gui/framework/window_host.h"

void EnableDocumentCommand(WindowHost& host, int id, bool on);
// Gives a frame's menu command a caption of the document's own.
void RelabelDocumentCommand(WindowHost& host, int id, const std::string& caption);
