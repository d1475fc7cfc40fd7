/*
 * Computes A = U diag(w) V' by Householder reduction to bidiagonal form followed by shifted QR
 * sweeps. SVDCore runs the stages in a fixed order, sharing A, w and rv1 (the caller's work
 * array). Bidiagonalize leaves its reflectors inside A; AccumulateRight must read the row
 * reflectors before AccumulateLeft turns A into U. Diagonalize then rotates the columns of U and V
 * while it shrinks the superdiagonal, and sorting comes last. SVDDecompose adds zero rows when A
 * is wider than tall.
 */
#include "numerics/linalg/svd.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "core/memory/ememory.h"

namespace {

// The hundredth pass still tests for convergence but does no QR step, so a value gets at most 99.
constexpr int kSweepsPerValue = 100;

// A zero sign, even -0.0, counts as positive.
double WithSignOf(double magnitude, double sign) {
  return sign >= 0.0 ? std::fabs(magnitude) : -std::fabs(magnitude);
}

// A view that does not own its elements; a const view still gives writable ones. The 64-bit index
// keeps j * rows from overflowing 32 bits.
struct ColumnMatrix {
  double* a;
  std::int64_t rows;
  double& operator()(std::int64_t i, std::int64_t j) const { return a[j * rows + i]; }
};

// A Householder reflector over the elements x(k), k in [from, to): they
// are scaled by the sum of their absolute values (scale = 0: nothing to
// reflect), x(from) becomes the leading element of the reflection vector,
// g the value the reflection leaves in its place (before rescaling) and h
// the vector's normalising factor.
struct Reflector {
  double scale = 0.0, g = 0.0, h = 0.0;
};

// Element is an accessor, so the same code reflects a column or a row. For (3, 4): scale = 7, g =
// -5/7, h = -40/49 and x(from) = 8/7; scale * g = -5 is the value left in the matrix.
template <class Element>
Reflector BuildReflector(Element x, std::int32_t from, std::int32_t to) {
  Reflector r;
  // Dividing by this sum keeps the squares below from overflowing or underflowing.
  for (std::int32_t k = from; k < to; ++k) r.scale += std::fabs(x(k));
  if (r.scale == 0.0) return r;
  double s = 0.0;
  for (std::int32_t k = from; k < to; ++k) {
    x(k) /= r.scale;
    s += x(k) * x(k);
  }
  const double f = x(from);
  // g takes the sign opposite to f, so f - g adds magnitudes and loses no digits to cancellation.
  r.g = -WithSignOf(std::sqrt(s), f);
  r.h = f * r.g - s;
  x(from) = f - r.g;
  return r;
}

// Householder reduction to upper bidiagonal form: diagonal in w,
// superdiagonal in rv1 (rv1[0] = 0). Returns the norm used by the
// splitting tests.
double Bidiagonalize(const ColumnMatrix& a, std::int32_t m, std::int32_t n, double* w, double* rv1) {
  double anorm = 0.0;
  Reflector row;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t l = i + 1;
    // Stores the superdiagonal made by the previous step's row reflector, replacing scratch left
    // in rv1[i]. In the first step row is still empty, which gives rv1[0] = 0.
    rv1[i] = row.scale * row.g;
    Reflector column;
    if (i < m) {
      column = BuildReflector([&](std::int32_t k) -> double& { return a(k, i); }, i, m);
      if (column.scale != 0.0) {
        for (std::int32_t j = l; j < n; ++j) {
          double sum = 0.0;
          for (std::int32_t k = i; k < m; ++k) sum += a(k, i) * a(k, j);
          // h is minus half the squared length of the reflection vector, so the correction is
          // added, not subtracted.
          const double factor = sum / column.h;
          for (std::int32_t k = i; k < m; ++k) a(k, j) += factor * a(k, i);
        }
        // Back to the matrix's own scale, because AccumulateLeft divides by the unscaled w[i].
        for (std::int32_t k = i; k < m; ++k) a(k, i) *= column.scale;
      }
    }
    w[i] = column.scale * column.g;
    row = Reflector();
    if (i < m && i != n - 1) {
      row = BuildReflector([&](std::int32_t k) -> double& { return a(i, k); }, l, n);
      if (row.scale != 0.0) {
        // The part of rv1 from l on is free until later steps, so it holds the row divided by h
        // for the updates below.
        for (std::int32_t k = l; k < n; ++k) rv1[k] = a(i, k) / row.h;
        for (std::int32_t j = l; j < m; ++j) {
          double sum = 0.0;
          for (std::int32_t k = l; k < n; ++k) sum += a(j, k) * a(i, k);
          for (std::int32_t k = l; k < n; ++k) a(j, k) += sum * rv1[k];
        }
        for (std::int32_t k = l; k < n; ++k) a(i, k) *= row.scale;
      }
    }
    // Column i of the bidiagonal matrix holds just w[i] and rv1[i], so this is its largest
    // absolute column sum.
    anorm = std::fmax(anorm, std::fabs(w[i]) + std::fabs(rv1[i]));
  }
  return anorm;
}

// Applies the row reflectors to the identity from last to first, so step i changes only the block
// from l on. On entry to a step, g is rv1[l], the superdiagonal value that row i's reflector
// produced.
void AccumulateRight(const ColumnMatrix& a, const ColumnMatrix& v, std::int32_t n, const double* rv1) {
  double g = 0.0;
  std::int32_t l = n;
  for (std::int32_t i = n - 1; i >= 0; --i) {
    if (i < n - 1) {
      if (g != 0.0) {
        // Two divisions avoid a possible underflow of a(i, l) * g.
        for (std::int32_t j = l; j < n; ++j) v(j, i) = (a(i, j) / a(i, l)) / g;
        for (std::int32_t j = l; j < n; ++j) {
          double s = 0.0;
          for (std::int32_t k = l; k < n; ++k) s += a(i, k) * v(k, j);
          for (std::int32_t k = l; k < n; ++k) v(k, j) += s * v(k, i);
        }
      }
      // Column i held the scaled reflection vector while the later columns were updated; now it
      // becomes a unit vector.
      for (std::int32_t j = l; j < n; ++j) v(i, j) = v(j, i) = 0.0;
    }
    v(i, i) = 1.0;
    g = rv1[i];
    l = i;
  }
}

// Replaces the column reflectors in a by the first n columns of U, working backwards so that a
// reflector is used before its column is overwritten.
void AccumulateLeft(const ColumnMatrix& a, std::int32_t m, std::int32_t n, const double* w) {
  for (std::int32_t i = n - 1; i >= 0; --i) {
    const std::int32_t l = i + 1;
    double g = w[i];
    // This wipes the row reflector stored right of the diagonal, so V must already be built. It
    // also lets the sum below start at l.
    for (std::int32_t j = l; j < n; ++j) a(i, j) = 0.0;
    if (g != 0.0) {
      g = 1.0 / g;
      for (std::int32_t j = l; j < n; ++j) {
        double s = 0.0;
        for (std::int32_t k = l; k < m; ++k) s += a(k, i) * a(k, j);
        const double f = (s / a(i, i)) * g;
        for (std::int32_t k = i; k < m; ++k) a(k, j) += f * a(k, i);
      }
      // The reflection of unit vector i is that vector plus column i divided by w[i]; the 1 is
      // added after the branch. With w[i] = 0 the column becomes the unit vector itself.
      for (std::int32_t j = i; j < m; ++j) a(j, i) *= g;
    } else {
      for (std::int32_t j = i; j < m; ++j) a(j, i) = 0.0;
    }
    a(i, i) += 1.0;
  }
}

void RotateColumns(const ColumnMatrix& x, std::int32_t rows, std::int32_t p, std::int32_t q, double c, double s) {
  for (std::int32_t j = 0; j < rows; ++j) {
    const double y = x(j, p), z = x(j, q);
    x(j, p) = y * c + z * s;
    x(j, q) = z * c - y * s;
  }
}

void NegateColumn(const ColumnMatrix& x, std::int32_t rows, std::int32_t k) {
  for (std::int32_t j = 0; j < rows; ++j) x(j, k) = -x(j, k);
}

// Settles the values from the last to the first. Each pass finds the block l..k that can be
// treated alone, then either accepts w[k] (l == k) or does one QR sweep over the block.
void Diagonalize(const ColumnMatrix& a, const ColumnMatrix& v, std::int32_t m, std::int32_t n, double* w,
                 double* rv1, double anorm) {
  for (std::int32_t k = n - 1; k >= 0; --k) {
    for (int its = 1; its <= kSweepsPerValue; ++its) {
      // The scan upwards stops at a negligible rv1[l], where the block is already separate, or at
      // a negligible w[l - 1], where rv1[l] must first be rotated away. Negligible means lost when
      // added to anorm: with anorm = 1, 1e-17 is.
      bool cancel = true;
      std::int32_t l = k;
      for (; l >= 0; --l) {
        // rv1[0] is 0, so l = 0 always splits; tested explicitly so that a
        // NaN norm cannot run below the array.
        if (l == 0 || std::fabs(rv1[l]) + anorm == anorm) {
          cancel = false;
          break;
        }
        if (std::fabs(w[l - 1]) + anorm == anorm) break;
      }
      if (cancel) {
        const std::int32_t nm = l - 1;
        // With c = 0 and s = 1 the first turn takes all of rv1[l] into f and leaves 0 there; later
        // turns push what remains along the block until it is negligible.
        double c = 0.0, s = 1.0;
        for (std::int32_t i = l; i <= k; ++i) {
          const double f = s * rv1[i];
          rv1[i] = c * rv1[i];
          if (std::fabs(f) + anorm == anorm) break;
          const double g = w[i];
          double h = Pythag(f, g);
          w[i] = h;
          h = 1.0 / h;
          c = g * h;
          s = -f * h;
          RotateColumns(a, m, nm, i, c, s);
        }
      }
      double z = w[k];
      if (l == k) {
        // Negating the column of V along with the value leaves the product U diag(w) V' unchanged.
        if (z < 0.0) {
          w[k] = -z;
          NegateColumn(v, n, k);
        }
        break;
      }
      if (its == kSweepsPerValue) break;  // keep the current values
      double x = w[l];
      const std::int32_t nm = k - 1;
      double y = w[nm];
      double g = rv1[nm];
      double h = rv1[k];
      // The shift comes from the trailing 2 x 2 block. The root is added with f's own sign, so the
      // divisor does not suffer cancellation.
      double f = ((y - z) * (y + z) + (g - h) * (g + h)) / (2.0 * h * y);
      g = Pythag(f, 1.0);
      f = ((x - z) * (x + z) + h * ((y / (f + WithSignOf(g, f))) - h)) / x;
      // Starting with c = s = 1 makes the first turn use rv1[i] unchanged as both g and h.
      double c = 1.0, s = 1.0;
      for (std::int32_t j = l; j <= nm; ++j) {
        const std::int32_t i = j + 1;
        g = rv1[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = Pythag(f, h);
        rv1[j] = z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y *= c;
        RotateColumns(v, n, j, i, c, s);
        z = Pythag(f, h);
        w[j] = z;
        // When f and h are both zero any rotation would do; the identity avoids dividing by zero.
        if (z != 0.0) {
          z = 1.0 / z;
          c = f * z;
          s = h * z;
        } else {
          c = 1.0;
          s = 0.0;
        }
        f = c * g + s * y;
        x = c * y - s * g;
        RotateColumns(a, m, j, i, c, s);
      }
      // The first turn wrote a length into rv1[l], which lies outside the block, so it is cleared.
      // rv1[k] keeps the remaining coupling for the next pass to test.
      rv1[l] = 0.0;
      rv1[k] = f;
      w[k] = x;
    }
  }
}

void SwapColumns(const ColumnMatrix& x, std::int32_t rows, std::int32_t p, std::int32_t q) {
  for (std::int32_t j = 0; j < rows; ++j) std::swap(x(j, p), x(j, q));
}

// Non-negative values in decreasing order, columns following.
void SortSingularValues(const ColumnMatrix& a, const ColumnMatrix& v, std::int32_t m, std::int32_t n, double* w) {
  for (std::int32_t j = 0; j < n; ++j) {
    if (w[j] < 0.0) {
      w[j] = -w[j];
      NegateColumn(v, n, j);
    }
    for (std::int32_t i = j + 1; i < n; ++i) {
      // Equal values stay put. For 1, 3, 2 the first round gives 3, 1, 2 and the second 3, 2, 1.
      if (w[i] > w[j]) {
        std::swap(w[i], w[j]);
        SwapColumns(v, n, i, j);
        SwapColumns(a, m, i, j);
      }
    }
  }
}

}  // namespace

// Square root of a * a + b * b with the larger magnitude factored out, so large inputs do not
// overflow when squared: 3 and 4 give 4 * sqrt(1 + 0.5625) = 5.
double Pythag(double a, double b) {
  const double x = std::fabs(a), y = std::fabs(b);
  if (x > y) return x * std::sqrt(1.0 + (y / x) * (y / x));
  if (y == 0.0) return 0.0;
  return y * std::sqrt(1.0 + (x / y) * (x / y));
}

// Needs m >= n >= 1 and otherwise returns with the outputs untouched. work holds n values.
void SVDCore(double* A, std::int32_t m, std::int32_t n, double* w, double* V, double* work) {
  if (n < 1 || m < n) return;
  const ColumnMatrix a{A, m}, v{V, n};
  const double anorm = Bidiagonalize(a, m, n, w, work);
  AccumulateRight(a, v, n, work);
  AccumulateLeft(a, m, n, w);
  Diagonalize(a, v, m, n, w, work, anorm);
  SortSingularValues(a, v, m, n, w);
}

// For m < n, A is copied into an n x n matrix with zero rows below, which leaves the singular
// values and V valid for A.
void SVDDecompose(double* A, std::int32_t m, std::int32_t n, double* w, double* V, double* work) {
  if (m >= n) {
    SVDCore(A, m, n, w, V, work);
    return;
  }
  if (m < 1) return;
  const std::size_t size = static_cast<std::size_t>(n);
  auto* square = static_cast<double*>(MemAllocTemp(size * size, sizeof(double)));
  for (std::size_t j = 0; j < size; ++j) {
    // For a 2 x 3 matrix, columns start at 0, 3 and 6 in square, and elements 2, 5 and 8 are the
    // added zeros.
    std::memcpy(square + j * size, A + j * m, sizeof(double) * m);
    std::memset(square + j * size + m, 0, sizeof(double) * (size - m));
  }
  SVDCore(square, n, n, w, V, work);
  // Only the first m rows of U belong to A; the rest multiply zero rows.
  for (std::size_t j = 0; j < size; ++j) std::memcpy(A + j * m, square + j * size, sizeof(double) * m);
}
