#pragma once
// Products of dense matrices held by columns (element (i, j) of an r x c
// matrix at j*r + i). out never overlaps an input.
#include <cstdint>

// out (m x n) = A (m x k) B (k x n).
void MatrixMultiply(const double* A, const double* B, double* out, std::int32_t m, std::int32_t k,
                    std::int32_t n);
// out (m x n) = A' B for A k x m, B k x n.
void MatrixMultiplyAT(const double* A, const double* B, double* out, std::int32_t k, std::int32_t m,
                      std::int32_t n);
// out (m x n) = A B' for A m x k, B n x k.
void MatrixMultiplyBT(const double* A, const double* B, double* out, std::int32_t m, std::int32_t k,
                      std::int32_t n);
// y (m) = A x for A m x n.
void MatrixVectorProduct(const double* A, const double* x, double* y, std::int32_t m, std::int32_t n);
// y (n) = A' x for A m x n.
void MatrixTransposeVectorProduct(const double* A, const double* x, double* y, std::int32_t m, std::int32_t n);
// x' M x.
double QuadFormDense(const double* M, const double* x, std::int32_t n);
// out[i] = sum over r of x_i[r] (P' x_i)[r] for the columns x_i of the w x h
// X and the w x h P (x_i' P x_i when w = h).
void QuadFormsDense(const double* P, const double* X, double* out, std::int32_t w, std::int32_t h);
// out (n x n) = Q' P Q for Q k x n, P k x k.
void DenseSandwich(const double* P, const double* Q, double* out, std::int32_t k, std::int32_t n);
// P (w x h) += q r'.
void AddOuterRows(double* P, const double* q, const double* r, std::int32_t w, std::int32_t h);
