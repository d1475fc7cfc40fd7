#pragma once
// Help pages: help/NAME.html beside the program, else in the installed
// share/zolt/help/, opened in the browser by file:// address.
#include <string>

#include "gui/framework/window_host.h"

// The page's file, or empty when neither place has it.
std::string HelpPagePath(const std::string& page);
// Opened through the host's window system.
void ShowHelpIndex(WindowHost& host);
// A topic may carry an anchor: "page#anchor".
void ShowHelpTopic(WindowHost& host, const std::string& topic);
