#pragma once
// The families of matrix functions that read their calls through
// MatrixCall: each returns false when the code is not one of its own.
#include "language/builtins/matrix_call.h"

bool CallMatrixFactorFunction(int code, MatrixCall& call);
bool CallMatrixDecomposition(int code, MatrixCall& call);
bool CallMatrixElementwise(int code, MatrixCall& call);
bool CallMatrixBuildFunction(int code, MatrixCall& call);
bool CallMatrixOrderFunction(int code, MatrixCall& call);
bool CallMatrixProductFunction(int code, MatrixCall& call);
bool CallMatrixBlockFunction(int code, MatrixCall& call);
bool CallComplexMatrixFunction(int code, MatrixCall& call);
