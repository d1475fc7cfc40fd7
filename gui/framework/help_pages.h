#pragma once
// Help pages (HelpPagePath, core/io/runtime_file.h) opened in the browser
// by file:// address.
#include <string>

#include "gui/framework/window_host.h"

// Opened through the host's window system.
void ShowHelpIndex(WindowHost& host);
// A topic may carry an anchor: "page#anchor".
void ShowHelpTopic(WindowHost& host, const std::string& topic);
