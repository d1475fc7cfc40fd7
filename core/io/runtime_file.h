#pragma once
// Run-time files that ship with the programs (the message file, the
// PostScript prolog and epilog): looked up in the executable's folder,
// then in ../share/zolt/ beside it, never along PATH.
#include <string>

// The folder holding the running executable, with a final '/'.
std::string ExecutableFolder();
// The path of the run-time file `name` beside the program folder (ending
// in '/'), or empty when neither place has a readable file.
std::string FindRuntimeFileBeside(const std::string& programFolder, const std::string& name);
// Help pages: help/PAGE beside the program, else in the installed
// share/zolt/help/; the page's canonical path, or empty when neither
// place has it.
std::string HelpPagePath(const std::string& page);
