#pragma once
// One help page per declared instruction, its option and parameter lists
// read from the instruction table, its prose from the prose entries; and
// the list of instructions by family.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "help/generator/prose_file.h"

// Options that mean the same in every instruction declaring them, by
// token; an instruction's own prose overrides any part of them.
using OptionProseTable = std::map<std::string, OptionProse>;

// The shared options, by the key of their block: a list of instruction
// keys joined by "+" ("FOR+STE"), a family of instructions (the stem of its
// prose file), or "ALL"; an instruction takes them in that order.
struct SharedOptionProse {
  std::map<std::string, OptionProseTable> byBlock;
  const OptionProse* Find(const ProseEntry& entry, const std::string& token) const;
};
SharedOptionProse MakeSharedOptionProse(const std::vector<ProseEntry>& entries);

// One row of an instruction's option table as the page shows it.
struct OptionRow {
  std::string token;     // the declared three letters
  std::string word;      // as written in programs
  std::string takes;     // "a switch", "a series", "one of COLUMNS, ROWS"
  std::string fallback;  // the default as a person reads it
  std::string meaning;
};

// The row of the option whose descriptor starts at `d`.
OptionRow DescribeOption(const std::int32_t* d, const ProseEntry& entry, const SharedOptionProse& shared);

// The page file of an instruction: its full name in lower case.
std::string InstructionPageName(const ProseEntry& entry);

// Writes every page into the folder; false, with each declared
// instruction that has no prose (and each prose entry no instruction
// declares) in `problems`, when the two do not match.
bool WriteInstructionPages(const std::string& folder, const std::vector<ProseEntry>& entries,
                           const SharedOptionProse& shared, std::vector<std::string>& problems);
