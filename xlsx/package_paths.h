#pragma once
// Files and folders of a package while it is being written.
#include <string>

// Creates every folder along `path` (the part after the last '/' or '\' is a
// file name and is not made). False when a folder could not be made because
// its parent is missing; other failures (it exists) are ignored.
bool MakePathFolders(const std::string& path);

// A new private folder in $TMPDIR (else /tmp); empty when none could be made.
std::string MakeTemporaryFolder(const char* prefix);
