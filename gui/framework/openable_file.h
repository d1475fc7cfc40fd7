#pragma once
// Files opened into windows (programs, texts, data and graph files, from
// the dialogs, the recent files, drops and the command line) are regular
// files: a folder, a FIFO or a device is refused before anything opens it,
// since reading a FIFO blocks until a writer comes and a device may never
// end.
#include <string>

// Shows message 3130, naming what the path is ("a folder", "a FIFO", "a
// device", "a socket"), and answers false for such a path; true for a
// regular file and for a path that does not exist (its open reports that).
bool CheckOpenableFile(const std::string& path);
