// Words that stand for other instructions. The pushed-back texts are type
// tags that the COM.. instruction's parameter parser reads next.
#include <iterator>

#include "language/statements/instruction_def.h"

namespace {

constexpr InstructionAlias kAliases[] = {
    {"EVA", "COM", " [REA]"}, {"IEV", "COM", " [INT]"}, {"CEV", "COM", " [COM]"},
    {"MAT", "COM", ""},       {"MEV", "COM", " [REA]"}, {"@ ", "EXE", " "},
    {"{ ", "BEG", ""},        {"} ", "END", ""},        {"? ", "DIS", " "},
    {"GOT", "BRA", ""},       {"MVF", "MVS", ""},
};

}  // namespace

const InstructionAlias* InstructionAliasTable() { return kAliases; }
int InstructionAliasCount() { return static_cast<int>(std::size(kAliases)); }
