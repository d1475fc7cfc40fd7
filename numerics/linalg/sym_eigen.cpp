#include "numerics/linalg/sym_eigen.h"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/precision/relative_precision.h"

namespace {

// From this order on the vector operations run in the BLAS; below it,
// loading the library would cost more than it saves.
constexpr std::int64_t kLibraryOrder = 64;

// y += a x.
void AddScaled(bool library, std::int64_t n, double a, const double* x, double* y) {
  if (library) {
    cblas_daxpy(static_cast<blasint>(n), a, x, 1, y, 1);
    return;
  }
  for (std::int64_t k = 0; k < n; ++k) y[k] += a * x[k];
}

double Dot(bool library, std::int64_t n, const double* x, const double* y) {
  if (library) return cblas_ddot(static_cast<blasint>(n), x, 1, y, 1);
  double sum = 0.0;
  for (std::int64_t k = 0; k < n; ++k) sum += x[k] * y[k];
  return sum;
}

// (x, y) becomes (c x + s y, c y - s x).
void Rotate(bool library, std::int64_t n, double* x, double* y, double c, double s) {
  if (library) {
    cblas_drot(static_cast<blasint>(n), x, 1, y, 1, c, s);
    return;
  }
  for (std::int64_t k = 0; k < n; ++k) {
    const double f = x[k];
    x[k] = c * f + s * y[k];
    y[k] = c * y[k] - s * f;
  }
}

}  // namespace

void SymTridiagonalize(const double* S, std::int32_t n, double* z, double* d, double* e) {
  const std::int64_t size = n;
  const bool library = size >= kLibraryOrder;
  // Row-major during the reduction: a(i, k) = z[i*n + k].
  auto a = [&](std::int64_t i, std::int64_t k) -> double& { return z[i * size + k]; };
  for (std::int64_t i = 0; i < size; ++i)
    for (std::int64_t k = 0; k < size; ++k) a(i, k) = k <= i ? S[i * (i + 1) / 2 + k] : 0.0;
  for (std::int64_t i = size - 1; i >= 1; --i) {
    const std::int64_t l = i - 1;
    double h = 0.0;
    double scale = 0.0;
    if (l > 0) {
      for (std::int64_t k = 0; k <= l; ++k) scale += std::fabs(a(i, k));
    }
    if (l == 0 || scale == 0.0) {
      e[i] = a(i, l);
    } else {
      for (std::int64_t k = 0; k <= l; ++k) {
        a(i, k) /= scale;
        h += a(i, k) * a(i, k);
      }
      double f = a(i, l);
      double g = f >= 0.0 ? -std::sqrt(h) : std::sqrt(h);
      e[i] = scale * g;
      h -= f * g;
      a(i, l) = f - g;
      // e = A u / h for the leading block A (its lower triangle) and u
      // row i, taken row by row: row j gives (A u)_j its part up to the
      // diagonal and every earlier (A u)_k its mirror element.
      const double* u = &a(i, 0);
      for (std::int64_t j = 0; j <= l; ++j) {
        a(j, i) = u[j] / h;
        e[j] = 0.0;
      }
      for (std::int64_t j = 0; j <= l; ++j) {
        const double* row = &a(j, 0);
        const double uj = u[j];
        const double sum = Dot(library, j, row, u);
        AddScaled(library, j, uj, row, e);
        e[j] += sum + row[j] * uj;
      }
      f = 0.0;
      for (std::int64_t j = 0; j <= l; ++j) {
        e[j] /= h;
        f += e[j] * u[j];
      }
      const double hh = f / (h + h);
      for (std::int64_t j = 0; j <= l; ++j) {
        f = a(i, j);
        e[j] = g = e[j] - hh * f;
        AddScaled(library, j + 1, -f, e, &a(j, 0));
        AddScaled(library, j + 1, -g, u, &a(j, 0));
      }
    }
    d[i] = h;
  }
  if (size > 0) {
    d[0] = 0.0;
    e[0] = 0.0;
  }
  // Form the transformation matrix; d takes the diagonal. Step i reads
  // row i and column i and changes only the leading block, so every
  // column's factor g is formed first and the block then updated row by
  // row, with contiguous access.
  std::vector<double> g(static_cast<std::size_t>(size));
  for (std::int64_t i = 0; i < size; ++i) {
    const std::int64_t l = i - 1;
    if (d[i] != 0.0) {
      std::fill(g.begin(), g.begin() + i, 0.0);
      for (std::int64_t k = 0; k <= l; ++k) AddScaled(library, i, a(i, k), &a(k, 0), g.data());
      for (std::int64_t k = 0; k <= l; ++k) AddScaled(library, i, -a(k, i), g.data(), &a(k, 0));
    }
    d[i] = a(i, i);
    a(i, i) = 1.0;
    for (std::int64_t j = 0; j <= l; ++j) a(j, i) = a(i, j) = 0.0;
  }
}

std::int32_t SymTridiagonalQL(std::int32_t n, double* z, double* d, double* e) {
  const std::int64_t size = n;
  const bool library = size >= kLibraryOrder;
  if (size < 1) return 0;
  for (std::int64_t i = 1; i < size; ++i) e[i - 1] = e[i];
  e[size - 1] = 0.0;
  // Transposed, every eigenvector is contiguous: vector i at z[i*n].
  for (std::int64_t i = 0; i < size; ++i)
    for (std::int64_t k = i + 1; k < size; ++k) std::swap(z[i * size + k], z[k * size + i]);
  const std::int64_t limit = 30 * size;
  for (std::int64_t l = 0; l < size; ++l) {
    std::int64_t count = 0;
    for (;;) {
      std::int64_t m = l;
      for (; m < size - 1; ++m)
        if (IsNegligible(e[m], std::fabs(d[m]) + std::fabs(d[m + 1]))) break;
      if (m == l) break;
      if (++count == limit) return static_cast<std::int32_t>(l + 1);
      double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
      double r = std::sqrt(g * g + 1.0);
      g = d[m] - d[l] + e[l] / (g > 0.0 ? g + r : g - r);
      double s = 1.0, c = 1.0, p = 0.0;
      for (std::int64_t i = m - 1; i >= l; --i) {
        double f = s * e[i];
        const double b = c * e[i];
        if (std::fabs(f) >= std::fabs(g)) {
          c = g / f;
          r = std::sqrt(c * c + 1.0);
          e[i + 1] = f * r;
          s = 1.0 / r;
          c *= s;
        } else {
          s = f / g;
          r = std::sqrt(s * s + 1.0);
          e[i + 1] = g * r;
          c = 1.0 / r;
          s *= c;
        }
        g = d[i + 1] - p;
        r = (d[i] - g) * s + 2.0 * c * b;
        p = s * r;
        d[i + 1] = g + p;
        g = c * r - b;
        double* vi = z + i * size;
        Rotate(library, size, vi + size, vi, c, s);
      }
      d[l] -= p;
      e[l] = g;
      e[m] = 0.0;
    }
  }
  for (std::int64_t i = 0; i + 1 < size; ++i) {
    std::int64_t best = i;
    for (std::int64_t j = i + 1; j < size; ++j)
      if (d[j] > d[best]) best = j;
    if (best == i) continue;
    std::swap(d[i], d[best]);
    for (std::int64_t k = 0; k < size; ++k) std::swap(z[i * size + k], z[best * size + k]);
  }
  return 0;
}
