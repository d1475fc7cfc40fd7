#pragma once
// ALL..: numbered series created in bulk over entries 1..length, and the
// default length of the session's ranges.
#include "language/statements/instruction_declaration.h"

// Handler of ALL.. (parameters number, length, equations, maxvar).
void ExecuteALL();
extern const InstructionDeclaration kAllDeclaration;
// Makes the dispatcher run the series instructions' handlers.
void RegisterSeriesInstructions();
