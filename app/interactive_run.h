#pragma once
// zoltv9_pro without -RUN: the frame with its menu bar on the Qt back end,
// the files named on the command line in their windows (none: one empty
// editor), and the message loop. Without a display or the window module
// the reason goes to standard error and the exit status is 2.
#include <string>
#include <vector>

class ZOLTAppl;

int RunInteractive(ZOLTAppl& application, const std::vector<std::string>& files);
