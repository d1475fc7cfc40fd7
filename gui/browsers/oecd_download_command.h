#pragma once
// Data Browsers/OECD MEI download...: refused while a download runs or is
// still ending; otherwise the folder is asked for ("OECD MEI Download")
// and, on OK, the download starts on its own thread. Its progress box
// comes through the progress hooks, owned by that thread, whose Cancel
// breaks the download; its alerts are posted to the GUI thread, so that it
// never waits for a person.
#include <string>

#include "gui/framework/window_host.h"

// folder: the program's OECD folder, which the dialog edits. 1 when a
// download started.
int RunOECDDownloadCommand(WindowHost& host, std::string& folder);
