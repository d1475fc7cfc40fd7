// VECH coefficients of the element-by-element, BEKK and full VECH forms.
#include "estimation/garch/garch_vech.h"

#include <algorithm>

#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// The n x n matrix of the first lag of a BEKK block, rows first.
std::vector<double> BekkMatrix(const GarchModel& g, const GarchBlock& b, const double* c) {
  const std::int32_t n = g.n;
  std::vector<double> M(static_cast<std::size_t>(n) * n, 0.0);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) {
      double v = 0.0;
      // M is laid out for the product M' X M, so a lower-triangular block L enters as its
      // transpose: M is upper triangular and M' X M equals L X L'. A kind not tested here leaves v
      // at 0.
      if (b.kind == garchkind::kFull) v = c[i * n + j];
      else if (b.kind == garchkind::kDiagonal) v = i == j ? c[i] : 0.0;
      else if (b.kind == garchkind::kLower) v = i <= j ? c[PackedRow(j) + i] : 0.0;  // (j, i) at row i
      M[static_cast<std::size_t>(i) * n + j] = v;
    }
  return M;
}

// Coefficient of element (k, l) of X in element (i, j) of M' X M.
std::vector<double> CongruenceVech(const GarchModel& g, const std::vector<double>& M) {
  // Relies on m being n(n+1)/2, the packed length, since rows and columns of the result are both
  // packed positions.
  const std::int32_t n = g.n, m = g.m;
  auto at = [&](std::int32_t r, std::int32_t c) { return M[static_cast<std::size_t>(r) * n + c]; };
  std::vector<double> out(static_cast<std::size_t>(m) * m, 0.0);
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j <= i; ++j)
      for (std::int32_t k = 0; k < n; ++k)
        for (std::int32_t l = 0; l <= k; ++l) {
          // X is symmetric, so an off-diagonal element stands for both (k, l) and (l, k) and
          // collects two products. With n = 2, element (1, 0) enters element (1, 1) with 2 M(0,1)
          // M(1,1).
          const double v = k == l ? at(k, i) * at(k, j) : at(k, i) * at(l, j) + at(l, i) * at(k, j);
          // For n = 2, m = 3, element (1, 1) on (1, 0) lands at 2 * 3 + 1 = 7.
          out[static_cast<std::size_t>(PackedRow(i) + j) * m + PackedRow(k) + l] = v;
        }
  return out;
}

}  // namespace

bool GarchVechForm(const GarchModel& g, const double* x, GarchVech& out) {
  const std::int32_t n = g.n, m = g.m;
  const std::size_t mm = static_cast<std::size_t>(m) * m;
  // Zeroing first clears a reused result and leaves absent terms (P or Q of 0) as zero matrices.
  out.c.assign(static_cast<std::size_t>(m), 0.0);
  out.a.assign(mm, 0.0);
  out.b.assign(mm, 0.0);
  out.d.assign(mm, 0.0);
  out.hasD = false;
  const bool bekk = n > 1 && (g.form == garchform::kBEK || g.form == garchform::kDBE || g.form == garchform::kTBE);
  const bool vech = n > 1 && g.form == garchform::kVEC;
  const bool dve = n == 1 || g.form == garchform::kDVE;
  // Tested first because a single series takes this branch whatever its form.
  if (dve) {
    for (std::int32_t k = 0; k < m; ++k) {
      // Under NODRIFT the constant is zero and its slot in x is not read.
      out.c[k] = g.integrated == 1 ? 0.0 : x[g.offC + k];
      const std::size_t diag = static_cast<std::size_t>(k) * m + k;
      if (g.Q > 0) out.a[diag] = x[g.offA + k];
      if (g.P > 0) out.b[diag] = x[g.offB + k];
      if (g.asymmetric && g.Q > 0) out.d[diag] = x[g.offD + k];
    }
    out.hasD = true;
    return true;
  }
  if (vech) {
    std::copy(x + g.offC, x + g.offC + m, out.c.begin());
    // Copies exactly one m x m lag; coefficients of later lags are left out.
    if (g.Q > 0) std::copy(x + g.offA, x + g.offA + mm, out.a.begin());
    if (g.P > 0) std::copy(x + g.offB, x + g.offB + mm, out.b.begin());
    return true;
  }
  if (!bekk) return false;
  // The constant is stored as a packed lower factor, multiplied out here into packed form.
  LowerPackedTimesTranspose(x + g.offC, out.c.data(), n);
  if (g.Q > 0) out.a = CongruenceVech(g, BekkMatrix(g, g.A, x + g.offA));
  if (g.P > 0) out.b = CongruenceVech(g, BekkMatrix(g, g.B, x + g.offB));
  if (g.asymmetric && g.Q > 0) {
    out.d = CongruenceVech(g, BekkMatrix(g, g.D, x + g.offD));
    out.hasD = true;
  }
  return true;
}
