#pragma once
// Slots of partial derivatives beside the value stack: N doubles for each
// level, combined by the chain rule. The loops run four at a time, since
// they are the derivative evaluator's whole extra cost per operation.
#include <cstring>

// p := v at every position.
inline void PartialsFill(double* p, int n, double v) {
  int i = 0;
  for (; i + 4 <= n; i += 4) p[i] = p[i + 1] = p[i + 2] = p[i + 3] = v;
  for (; i < n; ++i) p[i] = v;
}

// p := 0.
inline void PartialsZero(double* p, int n) { PartialsFill(p, n, 0.0); }

// p := a * p.
inline void PartialsScale(double* p, int n, double a) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    p[i] *= a;
    p[i + 1] *= a;
    p[i + 2] *= a;
    p[i + 3] *= a;
  }
  for (; i < n; ++i) p[i] *= a;
}

// p := a * p + b * q (p the slot of the first operand, q of the second).
inline void PartialsCombine2(double* p, const double* q, int n, double a, double b) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    p[i] = a * p[i] + b * q[i];
    p[i + 1] = a * p[i + 1] + b * q[i + 1];
    p[i + 2] = a * p[i + 2] + b * q[i + 2];
    p[i + 3] = a * p[i + 3] + b * q[i + 3];
  }
  for (; i < n; ++i) p[i] = a * p[i] + b * q[i];
}

// p := a * p + b * q + c * r.
inline void PartialsCombine3(double* p, const double* q, const double* r, int n, double a, double b, double c) {
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    p[i] = a * p[i] + b * q[i] + c * r[i];
    p[i + 1] = a * p[i + 1] + b * q[i + 1] + c * r[i + 1];
    p[i + 2] = a * p[i + 2] + b * q[i + 2] + c * r[i + 2];
    p[i + 3] = a * p[i + 3] + b * q[i + 3] + c * r[i + 3];
  }
  for (; i < n; ++i) p[i] = a * p[i] + b * q[i] + c * r[i];
}

// to := from.
inline void PartialsCopy(double* to, const double* from, int n) { std::memcpy(to, from, sizeof(double) * n); }
