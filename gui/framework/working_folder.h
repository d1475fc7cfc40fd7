#pragma once
// The working folder: where the file dialogs start. Seeded from the PATH
// setting at start-up and changed by the Directory command and the recent
// folders.
#include <string>

std::string& WorkingFolder();
