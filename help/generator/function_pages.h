#pragma once
// One help page per group of built-in functions: each function of the
// table with its signature, in the first group whose words its signature
// holds; the groups and their prose come from the function prose file.
#include <string>
#include <vector>

#include "help/generator/prose_file.h"

// Writes functions.html and a page per group; false with the reasons in
// `problems` (a group without functions, a page not written).
bool WriteFunctionPages(const std::string& folder, const std::vector<ProseEntry>& groups,
                        std::vector<std::string>& problems);
