/*
 * Builds a packed Hessian from objective values alone and, on request, inverts it. Both routines
 * work in buffers of their own and write the caller's array last, so a missing value leaves it
 * untouched. A full pass costs 2n^2 + 1 evaluations, 19 for n = 3.
 */
#include "estimation/optimization/numerical_hessian.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

bool NumericalHessian(ObjectiveFn f, const double* x, std::int32_t n, void* user, double* hessian) {
  // The fourth root of the machine epsilon balances the differences'
  // truncation (of order h^2) against their rounding (of order eps / h^2).
  constexpr double kRelativeStep = 1.2207031250e-4;
  const auto size = static_cast<std::size_t>(n);
  std::vector<double> h(size), at(x, x + n);
  // The floor keeps the step from vanishing at zero: x_i = 0 gives about 1.2e-5, x_i = 2 about
  // 2.4e-4.
  for (std::size_t i = 0; i < size; ++i) h[i] = kRelativeStep * std::max(std::fabs(x[i]), 0.1);
  const double centre = f(at.data(), user);
  if (IsNA(centre)) return false;
  // f at x + a h_i e_i + b h_j e_j.
  const auto moved = [&](std::size_t i, double a, std::size_t j, double b) {
    at[i] += a * h[i];
    at[j] += b * h[j];
    const double v = f(at.data(), user);
    // Copying x back, rather than subtracting the steps, keeps rounding from building up.
    std::copy(x, x + n, at.begin());
    return v;
  };
  std::vector<double> out(static_cast<std::size_t>(PackedSize(n)));
  for (std::size_t i = 0; i < size; ++i) {
    double* row = out.data() + PackedRow(static_cast<std::ptrdiff_t>(i));
    for (std::size_t j = 0; j < i; ++j) {
      const double pp = moved(i, 1.0, j, 1.0), pm = moved(i, 1.0, j, -1.0);
      const double mp = moved(i, -1.0, j, 1.0), mm = moved(i, -1.0, j, -1.0);
      if (IsNA(pp) || IsNA(pm) || IsNA(mp) || IsNA(mm)) return false;
      // For f = x_i x_j the four values combine to 4 h_i h_j, giving 1.
      row[j] = (pp - pm - mp + mm) / (4.0 * h[i] * h[j]);
    }
    // With j equal to i both shifts land on one coordinate, hence the divisor (2 h_i)^2.
    const double up = moved(i, 1.0, i, 1.0), down = moved(i, -1.0, i, -1.0);  // x +- 2 h_i e_i
    if (IsNA(up) || IsNA(down)) return false;
    row[i] = (up - 2.0 * centre + down) / (4.0 * h[i] * h[i]);
  }
  std::copy(out.begin(), out.end(), hessian);
  return true;
}

bool InverseNumericalHessian(ObjectiveFn f, const double* x, std::int32_t n, void* user, double* inverse,
                             const char* instruction) {
  std::vector<double> H(static_cast<std::size_t>(PackedSize(n)));
  if (!NumericalHessian(f, x, n, user, H.data())) {
    ReportWarning(3202, instruction);
    return false;
  }
  // H is overwritten in place, so the Hessian itself is gone afterwards.
  SymPackedFactor(H.data(), n, kPackedInverse, nullptr, nullptr);
  std::copy(H.begin(), H.end(), inverse);
  return true;
}
