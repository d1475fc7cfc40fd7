#pragma once
// The instruction table: one row per instruction, keyed by the first three
// letters of its name. The row's position plus one is the instruction code
// that the compiler, the executor and the dispatcher work with. Each
// instruction adds its row by declaring itself (instruction_declaration.h).
#include <cstdint>

#include "language/statements/instruction_codes.h"

struct InstructionDef {
  char key[4];               // upper case, NUL-padded ("DO", "IF", "QZ")
  std::int32_t paramCount;   // parameter type ids of the instruction
  std::int32_t firstParam;   // index of the first one in ParameterTypeTable()
  std::int32_t optionCount;  // option descriptors of the instruction
  std::int32_t firstOption;  // word index of the first one in OptionDescriptorStream()
};

// Rows 0..InstructionCount() - 1 in code order; a code nothing declared
// has an empty key and no parameters or options.
const InstructionDef* InstructionTable();
// The highest code declared.
int InstructionCount();
// The instruction's word as programs write it (LINREG, END(SYSTEM)), as
// its declaration gives it; null for a code nothing declared.
const char* InstructionWord(int code);

// Index of the first row whose key equals the three bytes of word, or -1.
int FindInstructionKey(const char* word);

// One row of the aliases searched before the instruction table.
struct InstructionAlias {
  char word[4];
  const char* replacement;  // a key of the instruction table
  const char* pushBack;     // text read next, before the rest of the line
};

const InstructionAlias* InstructionAliasTable();
int InstructionAliasCount();
