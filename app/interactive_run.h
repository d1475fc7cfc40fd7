#pragma once
// zoltv9_pro without -RUN: the frame with its menu bar on the Qt back end
// and the message loop. Without a display or the window module the reason
// goes to standard error and the exit status is 2.
class ZOLTAppl;

int RunInteractive(ZOLTAppl& application);
