#pragma once
// The new file that will replace a path once it is complete: made beside
// the path under a fresh name, with the permissions of the file it
// replaces, or those the process's mask gives a new file when there is
// none. The process's mask is never changed (other threads make files).
#include <string>

// The file, open for reading and writing, named in `temporary`; -1 with errno set when
// it cannot be made.
int CreateReplacementFile(const std::string& path, std::string& temporary);

// A regular file, or a name with no file yet: what a replacement may take
// the place of. A device, a pipe or a folder is written in place, or not
// at all.
bool CanBeReplaced(const std::string& path);
