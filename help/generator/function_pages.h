#pragma once
// One help page per group of built-in functions: each function of the
// table with its signature and what it returns, in the first group whose
// words its signature holds; the groups and their prose come from the
// function prose file, what each function returns from its own file.
#include <map>
#include <string>
#include <vector>

#include "help/generator/prose_file.h"

// What each function returns, by name, from lines "NAME: text" ("#" starts
// a comment line); false with the reason when the file cannot be read or
// a line has no name.
bool ReadFunctionReturns(const std::string& path, std::map<std::string, std::string>& returns, std::string& reason);

// Writes functions.html and a page per group; false with the reasons in
// `problems` (a group without functions or without an example, a function
// without what it returns, a return text of no function, a page not
// written).
bool WriteFunctionPages(const std::string& folder, const std::vector<ProseEntry>& groups,
                        const std::map<std::string, std::string>& returns, std::vector<std::string>& problems);
