#include "numerics/distributions/bivariate_normal.h"
#include "numerics/distributions/gauss_legendre.h"

#include <algorithm>
#include <cmath>

#include "core/text/na_value.h"
#include "numerics/special/normal_distribution.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

GaussLegendreRule RuleFor(double absRho) {
  if (absRho < 0.3) return kGaussLegendre6;
  if (absRho < 0.75) return kGaussLegendre12;
  return kGaussLegendre20;
}

// P(X > h, Y > k) for |rho| < 0.925: Phi(-h) Phi(-k) plus the integral of
// the bivariate density over the correlation from 0 to rho (Drezner and
// Wesolowsky), substituted theta = asin(rho) (1 + t)/2.
double UpperOrthantModerate(double h, double k, double rho, const GaussLegendreRule& rule) {
  const double hk = h * k;
  const double hs = (h * h + k * k) / 2;
  const double asr = std::asin(rho);
  double sum = 0;
  for (int i = 0; i < rule.pairs; ++i) {
    for (double sign : {-1.0, 1.0}) {
      const double sn = std::sin(asr * (1 + sign * rule.nodes[i]) / 2);
      sum += rule.weights[i] * std::exp((sn * hk - hs) / (1 - sn * sn));
    }
  }
  return sum * asr * 0.07957747154594767 + NormalCdf(-h) * NormalCdf(-k);
}

// P(X > h, Y > k) for |rho| >= 0.925 (Genz): an expansion around the
// singular correlation 1 with a quadrature of its remainder.
double UpperOrthantHigh(double h, double k, double rho, const GaussLegendreRule& rule) {
  const double kOriginal = k;
  double hk = h * k;
  if (rho < 0) {
    k = -k;
    hk = -hk;
  }
  double sum = 0;
  if (std::fabs(rho) < 1) {
    const double as = (1 - rho) * (1 + rho);
    double a = std::sqrt(as);
    const double bs = (h - k) * (h - k);
    const double c = (4 - hk) / 8;
    const double d = (12 - hk) / 16;
    const double lead = -(bs / as + hk) / 2;
    if (lead > -100) {
      sum = a * std::exp(lead) * (1 - c * (bs - as) * (1 - d * bs / 5) / 3 + c * d * as * as / 5);
    }
    if (-hk / 2 > -100) {
      const double b = std::sqrt(bs);
      sum -= std::exp(-hk / 2) * std::sqrt(kTwoPi) * NormalCdf(-b / a) * b * (1 - c * bs * (1 - d * bs / 5) / 3);
    }
    a /= 2;
    for (int i = 0; i < rule.pairs; ++i) {
      for (double sign : {-1.0, 1.0}) {
        const double t = a * (sign * rule.nodes[i] + 1);
        const double xs = t * t;
        const double rs = std::sqrt(1 - xs);
        const double e = -(bs / xs + hk) / 2;
        if (e > -100) {
          sum += a * rule.weights[i] * std::exp(e) *
                 (std::exp(-hk * (1 - rs) / (2 * (1 + rs))) / rs - (1 + c * xs * (1 + d * xs)));
        }
      }
    }
    sum *= -0.15915494309189535;
  }
  if (rho > 0) return sum + NormalCdf(-std::max(h, k));
  // Y' = -Y has correlation -rho: P(X > h, Y > k) = P(X > h) - P(X > h, Y' > -k).
  return std::max(0.0, NormalCdf(-h) - NormalCdf(kOriginal)) - sum;
}

}  // namespace

double BivariateNormalCdf(double x, double y, double rho) {
  if (IsNA(x) || IsNA(y) || IsNA(rho) || std::fabs(rho) > 1) {
    return NAValue;
  }
  const double h = -x, k = -y;
  const GaussLegendreRule rule = RuleFor(std::fabs(rho));
  const double p = std::fabs(rho) < 0.925 ? UpperOrthantModerate(h, k, rho, rule) : UpperOrthantHigh(h, k, rho, rule);
  return std::clamp(p, 0.0, 1.0);
}
