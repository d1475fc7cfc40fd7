#pragma once
// The Complex value type and its scalar arithmetic and elementary
// functions. Division by zero and logarithms of non-positive reals give 0
// rather than infinities: the language treats them as defined results.
#include <cstdint>

struct Complex {
  double re;
  double im;
};

Complex ComplexAdd(Complex z1, Complex z2);
Complex ComplexSub(Complex z1, Complex z2);
// z1 z2; also written to *second when given.
Complex ComplexMul(Complex z1, Complex z2, Complex* second = nullptr);
// z1 / z2 with the ratio scaled by the larger part of z2 (no overflow for
// very unequal parts); z2 = 0 gives 0. Also written to *second when given.
Complex ComplexDivide(Complex z1, Complex z2, Complex* second = nullptr);
// 1 / z; zero gives 0, as division does.
Complex ComplexReciprocal(Complex z);
Complex ComplexScaleReal(double a, Complex z);
Complex ComplexConj(Complex z);
Complex ComplexIdentity(Complex z);
double ComplexAbs(double re, double im);
// Argument in (-pi, pi]; components within rounding of the modulus count
// as 0, so a number just below the negative real axis has argument pi.
double ComplexArg(double re, double im);
// Principal square root; the real part is never negative.
Complex ComplexSqrt(double re, double im);
Complex ComplexExp(double x, double y);
// log |z| + i arg z; a negative real x gives log |x| + i pi, zero gives 0.
Complex ComplexLog(double re, double im);
Complex ComplexPow(Complex z, Complex w);
// (cos t, sin t); an NA t gives 0.
Complex ComplexFromAngle(double t);
// The smallest power of two (times three when period is 12) not below n;
// 1 for n < 1, and INT32_MIN when the size does not fit in int32.
std::int32_t TransformSize(std::int32_t n, std::int32_t period);
