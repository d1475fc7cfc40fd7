#pragma once
// The instruction table as it was written by hand before each instruction
// declared itself, kept only to compare the declared table with it.
#include <cstdint>

#include "language/statements/instruction_def.h"
#include "language/statements/option_vocabulary.h"

namespace legacy {
constexpr int kInstructionCount = 232;
constexpr int kOptionTokenCount = 580;
constexpr int kParameterTypeCount = 581;
constexpr int kOptionDescriptorWords = 6275;
constexpr int kOptionAliasCount = 40;
const InstructionDef* InstructionTable();
const OptionToken* OptionTokenTable();
const std::int32_t* ParameterTypeTable();
const std::int32_t* OptionDescriptorStream();
const OptionAlias* OptionAliasTable();
}  // namespace legacy
