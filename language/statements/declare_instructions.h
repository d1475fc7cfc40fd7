#pragma once
// The declaration instructions: DEC.. (global typed variables,
// dimensioned when written with subscripts), LOC.. (variables of a
// compiled block), TYP.. (types of a block's parameters and of a
// FUNCTION's result), DIM.. (dimensions of arrays) and NEW.. (a new name
// for a type). Each reads the rest of its line from the interpreter's
// current source. While compiling, DEC.., LOC.. and TYP.. take effect at
// once and DIM.. items are kept to run with the block.
#include "language/statements/instruction_declaration.h"
#include <cstdint>

// DEC.. (variant 0), TYP.. (1) and LOC.. (2): type name *name name(rows) ...
void ExecuteDEC(int variant);
// DIM.. name(rows) name(rows,cols) ...
void ExecuteDIM();
extern const InstructionDeclaration kDimDeclaration;
// A kept DIM.. item: evaluates its element-target block and dimensions.
void DimensionFromBlock(const std::int32_t* block);
// NEW.. name type
void ExecuteNEW();
extern const InstructionDeclaration kNewDeclaration;
// OVERLAY address WITH array(m,n)
void ExecuteOVERLAY();
extern const InstructionDeclaration kOverlayDeclaration;

// Installs the array, list and hash values and the handlers above.
void RegisterDeclarationInstructions();
