#pragma once
// One help page per declared instruction, its option and parameter lists
// read from the instruction table, its prose from the prose entries; and
// the list of instructions by family.
#include <string>
#include <vector>

#include "help/generator/prose_file.h"

// The page file of an instruction: its full name in lower case.
std::string InstructionPageName(const ProseEntry& entry);

// Writes every page into the folder; false, with each declared
// instruction that has no prose (and each prose entry no instruction
// declares) in `problems`, when the two do not match.
bool WriteInstructionPages(const std::string& folder, const std::vector<ProseEntry>& entries,
                           std::vector<std::string>& problems);
