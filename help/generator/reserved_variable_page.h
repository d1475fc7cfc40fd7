#pragma once
// The page of the reserved variables: every one the language declares,
// in table order, with its type, what it holds (the line the
// standard-variables picker shows) and the instructions whose prose says
// they set it.
#include <string>
#include <vector>

#include "help/generator/prose_file.h"

// Writes reserved-variables.html; false with the reasons in `problems` (a
// variable the picker does not describe, a "sets:" name that is no
// reserved variable, the page not written).
bool WriteReservedVariablePage(const std::string& folder, const std::vector<ProseEntry>& instructions,
                               std::vector<std::string>& problems);
