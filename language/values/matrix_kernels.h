#pragma once
// Small dense kernels on raw column-major double buffers supplied by
// numerical code: no checks, no allocation.

// target(j, i) = source(i, j); source rows x cols, target cols x rows.
void TransposeCopy(const double* source, double* target, int rows, int cols);
void TransposeSquareInPlace(double* values, int n);
// The packed lower triangle (by rows) written to both halves of n x n.
void UnpackSymmetric(const double* packed, double* full, int n);
// Packs by rows the lower triangle of the n x n block at (offset, offset)
// of a full matrix with leading dimension ld.
void PackSymmetricBlock(const double* full, double* packed, int n, int ld, int offset);
// packed(i, j) = A(i, j) + A(j, i) for j <= i.
void PackSymmetricSum(const double* full, double* packed, int n);
void SetIdentity(int n, double* buffer);
// The sweep operator at 0-based pivot k of an n x n matrix. A pivot of at
// most 1e-20 is treated as zero (returns 1); an out-of-range k does
// nothing and returns 0.
int SweepPivot(double* values, int n, int k);
