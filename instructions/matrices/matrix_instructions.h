#pragma once
// Handlers of the matrix instructions: arrays computed element by element,
// eigen and QZ decompositions, and data matrices.
#include <cstdint>
#include <vector>

// EWI..: an array computed element by element.
void ExecuteEWI();
void CompileEWI(std::vector<std::int32_t>& words);
// EIG..: eigenvalues and eigenvectors of a square matrix.
void ExecuteEIGEN();
// QZ: generalised real Schur form of a pair of matrices.
void ExecuteQZ();
// MAK..: a data matrix from a regressor list, an equation or the last
// regression.
void ExecuteMAKE();
// Makes the dispatcher run these handlers.
void RegisterMatrixInstructions();
