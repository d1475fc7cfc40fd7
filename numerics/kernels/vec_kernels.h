#pragma once
// Kernels over plain arrays of n doubles: the inner loops of least squares,
// matrix algebra and the evaluator. Nothing happens for n < 1; no checking,
// no NA logic except in VecReplaceNA.
#include <cstdint>

// Front to back, so a destination below an overlapping source is allowed.
void VecCopy(const double* src, double* dst, std::int32_t n);
void VecZero(double* dst, std::int32_t n);
void VecFill(double* dst, std::int32_t n, double value);
void VecScale(double* x, std::int32_t n, double a);
void VecScaleTo(const double* src, double* dst, double a, std::int32_t n);
// y += a x (axpy).
void VecAddScaled(double* y, const double* x, double a, std::int32_t n);
// out may coincide exactly with an input in the element-wise kernels.
void VecAdd(const double* a, const double* b, double* out, std::int32_t n);
void VecSubtract(const double* a, const double* b, double* out, std::int32_t n);
void VecMultiply(const double* a, const double* b, double* out, std::int32_t n);
// IEEE division: a zero divisor gives an infinity or NaN.
void VecDivide(const double* a, const double* b, double* out, std::int32_t n);
// dst[i] = src[i] - a.
void VecSubtractScalar(double* dst, const double* src, double a, std::int32_t n);
// Replaces the missing entries of dst by those of src.
void VecReplaceNA(double* dst, const double* src, std::int32_t n);
// Sums in four interleaved partial sums; 0 for n < 1.
double VecDot(const double* a, const double* b, std::int32_t n);
double VecSum(const double* x, std::int32_t n);
