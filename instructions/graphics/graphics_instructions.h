#pragma once
// The graphics instructions.
#include "language/statements/instruction_declaration.h"

// Adds them to the instruction table with the handlers built so far.
void RegisterGraphicsInstructions();

// GRPARM's row and handler; END(RESET) clears the month labels it sets.
void RegisterGrparmInstruction();
void ExecuteGRPARM();
// GRAPH: time-series graphs.
extern const InstructionDeclaration kGraphDeclaration;
void ExecuteGRAPH();
// GSAVE: saving every finished graph to numbered files.
extern const InstructionDeclaration kGsaveDeclaration;
void ExecuteGSAVE();
