#pragma once
// Eigenvalues and eigenvectors of a general complex n x n matrix, given as
// separate real and imaginary arrays held by columns: unitary Householder
// reduction to upper Hessenberg form, then the complex QR algorithm with
// the transformations accumulated. Results are not sorted.
#include <cstdint>

// Reduces (ar, ai) in place to upper Hessenberg form; the transformations
// are left below the subdiagonal and in ortr, orti (n doubles each).
void ComplexHessenbergReduce(std::int32_t n, double* ar, double* ai, double* ortr, double* orti);

// From the reduced matrix (hr, hi) and ortr, orti: eigenvalues in wr, wi
// and unit-length eigenvectors in the columns of zr, zi. Returns 0, or the
// 1-based index of the eigenvalue whose iteration failed (only the
// eigenvalues after it are then set; no eigenvectors).
std::int32_t ComplexHessenbergQR(std::int32_t n, double* ortr, double* orti, double* hr, double* hi,
                                 double* wr, double* wi, double* zr, double* zi);

// sqrt(a^2 + b^2) by an iteration free of square roots, safe from
// overflow.
double Pythag2(double a, double b);
// Principal square root of xr + i xi.
void ComplexSquareRootEISPACK(double xr, double xi, double* yr, double* yi);
// (ar + i ai) / (br + i bi) after scaling by |br| + |bi|; a zero divisor
// leaves the outputs unchanged.
void ComplexDivideScaled(double ar, double ai, double br, double bi, double* cr, double* ci);
