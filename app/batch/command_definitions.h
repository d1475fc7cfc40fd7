#pragma once
// Variables defined on the command line (-Dname=value), defined again at
// the start of every session.
#include <string>
#include <vector>

void SetCommandLineDefinitions(std::vector<std::string> definitions);
// For every definition in order: the name before the first '=' (invalid
// names skipped); no '=' gives the INTEGER 1, a whole number an INTEGER, a
// real number a REAL, anything else a STRING of the text after the '='.
// Each becomes a built-in variable of the global symbol table.
void ApplyCommandLineDefinitions();
