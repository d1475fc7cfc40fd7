#pragma once
// zoltv9_pro without -RUN: the frame with its menu bar on the Qt back end,
// the files named on the command line in their windows, and the sessions.
// Without a display or the window module the reason goes to standard error
// and the exit status is 2.
#include <string>
#include <vector>

class ZOLTAppl;

int RunInteractive(ZOLTAppl& application, const std::vector<std::string>& files);
// The start-up both modes share (app/batch/startup.h), then the workbench
// with the command line's files. Returns the exit status.
int RunWorkbench(ZOLTAppl& application, const std::vector<std::string>& words);
// The main loop between sessions: an interactive session while the
// interactive flag is set, else the message loop of batch mode, until the
// user quits; File/Batch Mode (checked in batch mode) switches between
// them.
void RunSessions(ZOLTAppl& application);
