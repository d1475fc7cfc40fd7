#pragma once
// Handlers of the matrix instructions: arrays computed element by element,
// eigen and QZ decompositions, and data matrices.
#include "language/statements/instruction_declaration.h"
#include <cstdint>
#include <vector>

// EWI..: an array computed element by element.
void ExecuteEWI();
extern const InstructionDeclaration kEwiDeclaration;
void CompileEWI(std::vector<std::int32_t>& words);
// EIG..: eigenvalues and eigenvectors of a square matrix.
void ExecuteEIGEN();
extern const InstructionDeclaration kEigenDeclaration;
// QZ: generalised real Schur form of a pair of matrices.
void ExecuteQZ();
extern const InstructionDeclaration kQzDeclaration;
// MAK..: a data matrix from a regressor list, an equation or the last
// regression.
void ExecuteMAKE();
extern const InstructionDeclaration kMakeDeclaration;
// Makes the dispatcher run these handlers.
void RegisterMatrixInstructions();
