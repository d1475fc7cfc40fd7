#include "numerics/distributions/nyblom.h"

#include <cmath>

#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/special/normal_distribution.h"

namespace {

constexpr double kHalfPiSquared = 4.934802200544679;     // the pole of the generating function
constexpr double kQuarterPiSquared = 2.4674011002723395;

// With the cumulant generating function K(s) = -(P/2) log(sin r / r),
// r = sqrt(2s) (sinh for s < 0): g = -K'(s)/(P/2), its derivative, and
// the log term log(sin r / r).
struct SaddleTerms {
  double g, dg, logTerm;
};

SaddleTerms Terms(double s) {
  if (s > 0) {
    const double r = std::sqrt(2 * s);
    const double sn = std::sin(r), cs = std::cos(r);
    return {cs / (r * sn) - 1 / (r * r), 2 / (r * r * r * r) - (cs * sn + r) / (r * r * r * sn * sn),
            std::log(sn / r)};
  }
  const double r = std::sqrt(2 * std::fabs(s));
  const double sh = std::sinh(r), ch = std::cosh(r);
  return {1 / (r * r) - ch / (r * sh), 2 / (r * r * r * r) - (ch * sh + r) / (r * r * r * sh * sh),
          std::log(sh / r)};
}

}  // namespace

double NyblomTailProb(std::int32_t p, double x) {
  const double half = p / 2.0;
  const double l = -2 * x / p;
  double s = std::fmin(9.54 - 28 * l, 2);
  for (int step = 0; step < 20; ++step) {
    double g, dg;
    if (std::fabs(s) < 1e-8) {
      // At the mean (l = -1/3) the saddlepoint is 0 itself.
      if (std::fabs(l + 1.0 / 3) <= RelativePrecision * std::fabs(l)) {
        s = 0;
        break;
      }
      s = l < -1.0 / 3 ? -0.05 : 0.05;
      continue;
    }
    const SaddleTerms t = Terms(s);
    g = t.g;
    dg = t.dg;
    const double delta = (g - l) / dg;
    double next = s - delta;
    if (next > kHalfPiSquared) next = s / 2 + kQuarterPiSquared;
    s = next;
    if (std::fabs(delta) < 1e-6) break;
  }
  // Near the mean the Lugannani-Rice formula cancels; its limit there is
  // 1/2 - kappa3 / (6 sqrt(2 pi) kappa2^(3/2)), with the cumulants
  // kappa2 = P/45 and kappa3 = 8P/945 of the statistic.
  if (std::fabs(s) < 1e-4) return 0.5 - (8.0 / 945) / (6 * 2.5066282746310002 * std::pow(1.0 / 45, 1.5) * std::sqrt(half * 2));
  const SaddleTerms t = Terms(s);
  const double w = (s > 0 ? 1 : -1) * std::sqrt(2 * (s * x + half * t.logTerm));
  const double v = s * std::sqrt(-half * t.dg);
  return 1 - (NormalCdf(w) - (1 / v - 1 / w) * NormalDensity(w));
}
