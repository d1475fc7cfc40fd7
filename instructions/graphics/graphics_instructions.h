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
// SCATTER: x-y graphs.
extern const InstructionDeclaration kScatterDeclaration;
void ExecuteSCATTER();
// SPGRAPH: pages of graphs; GRTEXT: text on the graph being built.
extern const InstructionDeclaration kSpgraphDeclaration;
void ExecuteSPGRAPH();
extern const InstructionDeclaration kGrtextDeclaration;
void ExecuteGRT();
// GCONTOUR and GBOX: contour lines and box plots.
extern const InstructionDeclaration kGcontourDeclaration;
void ExecuteGCO();
extern const InstructionDeclaration kGboxDeclaration;
void ExecuteGBO();
