#pragma once
// Help pages: help/NAME.html beside the program, else in the installed
// share/zolt/help/, opened in the browser by file:// address.
#include <string>

// The page's file, or empty when neither place has it.
std::string HelpPagePath(const std::string& page);
void ShowHelpIndex();
// A topic may carry an anchor: "page#anchor".
void ShowHelpTopic(const std::string& topic);
