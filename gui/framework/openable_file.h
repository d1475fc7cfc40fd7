#pragma once
// Files opened into windows (programs, texts, data and graph files, from
// the dialogs, the recent files, drops and the command line) are regular
// files: a folder, a FIFO or a device is refused before anything opens it,
// since reading a FIFO blocks until a writer comes and a device may never
// end.
#include <string>

// What the path names when it is something a window cannot read ("a
// folder", "a FIFO", "a device", "a socket"); empty for a regular file and
// for a path that does not exist (its open reports that).
std::string UnopenableFileKind(const std::string& path);

// Shows message 3130 and answers false for such a path; true otherwise.
bool CheckOpenableFile(const std::string& path);
