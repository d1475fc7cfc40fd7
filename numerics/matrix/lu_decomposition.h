#pragma once
// LU factorisation with implicit scaled partial pivoting, its solver, and
// Gaussian elimination without pivoting. Dense matrices held by columns.
#include <cstdint>

struct QZWork;

// A (n x n) becomes L (unit diagonal, not stored) below and U on and above
// the diagonal, with P A = L U: row k of P A is row perm[k] of A. scale is n
// doubles of scratch; *sign receives the parity of the interchanges. Returns
// 1, or 0 for a zero row or a negligible pivot (the factorisation still
// completes).
int LUDecompose(double* A, std::int32_t n, std::int32_t* perm, double* scale, std::int32_t* sign);

// Solves A x = b (transposed = 0) or A' x = b (transposed = 1) from the factor
// of LUDecompose; b becomes x. A zero pivot gives 0 for its component. work
// holds n doubles.
void LUSolve(const double* LU, double* b, std::int32_t n, const std::int32_t* perm, double* work,
             int transposed);

// LUDecompose and LUSolve on the scratch of a QZWork record of order at least
// n; b becomes x, A the factor. Returns the result of LUDecompose.
int LUSolveSystem(double* A, double* b, std::int32_t n, QZWork* qzwork);

// Gaussian elimination without pivoting (zero pivots are not tested); A and
// b are overwritten, x receives the solution.
void SolveLinearNoPivot(double* A, double* b, double* x, std::int32_t n);
