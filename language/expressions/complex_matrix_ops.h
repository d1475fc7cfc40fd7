#pragma once
// Arithmetic of COMPLEX matrices (sums, differences, products, scaling by
// a COMPLEX value) and the conversions that make REAL matrices of INTEGER
// ones and COMPLEX matrices of REAL ones.
#include "numerics/complex/complex.h"

class MATRIX;

// a + b or a - b element by element; shapes as for REAL matrices (602).
MATRIX* CombineComplexMatrices(MATRIX* a, MATRIX* b, bool subtract, MATRIX* storeTarget, bool* stored);
// a * b; error 602 unless a's columns equal b's rows.
MATRIX* MultiplyComplexMatrices(MATRIX* a, MATRIX* b, MATRIX* storeTarget, bool* stored);
// Every element of a times z (a / z is a times 1 / z, 0 for z = 0).
MATRIX* ScaleComplexMatrix(MATRIX* a, Complex z, MATRIX* storeTarget, bool* stored);
// A new temporary COMPLEX matrix of a REAL one's kind and shape, imaginary
// parts 0.
MATRIX* ComplexCopyOfReal(MATRIX* a);
// A new temporary RECTANGULAR[REAL] of an INTEGER matrix's shape.
MATRIX* RealCopyOfInteger(MATRIX* a);
