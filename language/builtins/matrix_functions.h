#pragma once
// The families of matrix functions that read their calls through
// MatrixCall: each returns false when the code is not one of its own.
#include "language/builtins/matrix_call.h"

// INV, determinants, Choleski factors and their relatives, %SOLVE.
bool CallMatrixFactorFunction(int code, MatrixCall& call);
// Singular value, QR and eigen decompositions, null spaces, %GINV.
bool CallMatrixDecomposition(int code, MatrixCall& call);
// Element-wise functions, summaries and searches.
bool CallMatrixElementwise(int code, MatrixCall& call);
// Construction, extraction and reshaping.
bool CallMatrixBuildFunction(int code, MatrixCall& call);
// Sorting, ranks, sort indices and fractiles.
bool CallMatrixOrderFunction(int code, MatrixCall& call);
// Sweeps, products and quadratic forms, Kronecker and structure matrices,
// covariance conversions, state-space initialisation.
bool CallMatrixProductFunction(int code, MatrixCall& call);
// Glued, diagonal and split blocks; %COMPRESS.
bool CallMatrixBlockFunction(int code, MatrixCall& call);
// COMPLEX matrices.
bool CallComplexMatrixFunction(int code, MatrixCall& call);
