#pragma once
// SCR..: numbered scratch series over a range of entries.
#include "language/statements/instruction_declaration.h"

// Handler of SCR.. (parameters number, start, end, variable; option MATRIX).
void ExecuteSCR();
extern const InstructionDeclaration kScrDeclaration;
