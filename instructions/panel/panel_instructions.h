#pragma once
// Handlers of the panel-data instructions; they take no arguments and read
// the current option and parameter arrays.
#include "language/statements/instruction_declaration.h"

// PANEL: transformations of a series by its panel structure.
void ExecutePANEL();
extern const InstructionDeclaration kPanelDeclaration;
// PSTATS: analysis of variance of a series over a panel.
void ExecutePSTATS();
extern const InstructionDeclaration kPstatsDeclaration;
// PREGRESS: regression on panel data.
void ExecutePREGRESS();
extern const InstructionDeclaration kPregressDeclaration;
// PFORM: a panel series formed from ordinary series.
void ExecutePFORM();
extern const InstructionDeclaration kPformDeclaration;
// Installs these handlers.
void RegisterPanelInstructions();
