#pragma once
// The new file that will replace a path once it is complete: made beside
// the path under a fresh name, with the permissions of the file it
// replaces, or those the process's mask gives a new file when there is
// none. The process's mask is never changed (other threads make files).
#include <string>

// The file, open for writing, named in `temporary`; -1 with errno set when
// it cannot be made.
int CreateReplacementFile(const std::string& path, std::string& temporary);
