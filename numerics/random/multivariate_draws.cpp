#include <cmath>

#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"
#include "numerics/random/draws.h"
#include "numerics/random/rng.h"

void DrawMVT(double* out, int n, double nu) {
  DrawNormals(out, n);
  double g;
  DrawGamma(&g, 1, nu / 2);
  const double scale = std::sqrt((nu / 2) / g);
  double q = 0;
  for (int i = 0; i < n; ++i) {
    out[i] *= scale;
    q += out[i] * out[i];
  }
  DrawLogKernel = (-0.5 * nu - 0.5 * n) * std::log(q / nu + 1);
}

void DrawWishartBartlett(double* out, int n, double nu) {
  // Bartlett's decomposition W = T'T, T lower triangular with normals below
  // the diagonal and chi (nu - n + i degrees of freedom) on it; packed
  // element (i, j), j <= i, sits at i(i+1)/2 + j.
  auto at = [](int i, int j) { return i * (i + 1) / 2 + j; };
  DrawNormals(out, n * (n + 1) / 2);
  double logDiagonal = 0;
  for (int i = 1; i <= n; ++i) {
    double g;
    DrawGamma(&g, 1, (nu - n) * 0.5 + i * 0.5);
    const double d = std::sqrt(2 * g);
    out[at(i - 1, i - 1)] = d;
    logDiagonal += std::log(d);
  }
  SymPackedFactor(out, n, kPackedLowerTransposeProduct, nullptr, nullptr);
  double trace = 0;
  for (int i = 0; i < n; ++i) trace += out[at(i, i)];
  // log det W = 2 * logDiagonal: the Wishart(I, nu) log kernel.
  DrawLogKernel = (nu - n - 1) * logDiagonal - 0.5 * trace;
}
