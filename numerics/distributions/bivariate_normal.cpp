#include "numerics/distributions/bivariate_normal.h"

#include <algorithm>
#include <cmath>

#include "numerics/special/missing_value.h"
#include "numerics/special/normal_distribution.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

struct Rule {
  int pairs;
  const double* nodes;    // positive abscissae of the Gauss-Legendre rule on [-1, 1]
  const double* weights;
};

constexpr double kNodes6[] = {0.23861918608319693, 0.6612093864662645, 0.932469514203152};
constexpr double kWeights6[] = {0.46791393457269137, 0.36076157304813894, 0.17132449237916975};
constexpr double kNodes12[] = {0.1252334085114689, 0.3678314989981802, 0.5873179542866175,
                               0.7699026741943047, 0.9041172563704748, 0.9815606342467192};
constexpr double kWeights12[] = {0.2491470458134027, 0.23349253653835464, 0.20316742672306565,
                                 0.1600783285433461, 0.10693932599531888, 0.04717533638651202};
constexpr double kNodes20[] = {0.07652652113349734, 0.2277858511416451, 0.37370608871541955,
                               0.5108670019508271,  0.636053680726515,  0.7463319064601508,
                               0.8391169718222188,  0.9122344282513258, 0.9639719272779138,
                               0.9931285991850949};
constexpr double kWeights20[] = {0.15275338713072578, 0.14917298647260366, 0.14209610931838187,
                                 0.13168863844917653, 0.11819453196151825, 0.10193011981724026,
                                 0.08327674157670467, 0.06267204833410944, 0.04060142980038622,
                                 0.017614007139153273};

Rule RuleFor(double absRho) {
  if (absRho < 0.3) return {3, kNodes6, kWeights6};
  if (absRho < 0.75) return {6, kNodes12, kWeights12};
  return {10, kNodes20, kWeights20};
}

// P(X > h, Y > k) for |rho| < 0.925: Phi(-h) Phi(-k) plus the integral of
// the bivariate density over the correlation from 0 to rho (Drezner and
// Wesolowsky), substituted theta = asin(rho) (1 + t)/2.
double UpperOrthantModerate(double h, double k, double rho, const Rule& rule) {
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
double UpperOrthantHigh(double h, double k, double rho, const Rule& rule) {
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
  if (IsMissingValue(x) || IsMissingValue(y) || IsMissingValue(rho) || std::fabs(rho) > 1) {
    return MissingValue();
  }
  const double h = -x, k = -y;
  const Rule rule = RuleFor(std::fabs(rho));
  const double p = std::fabs(rho) < 0.925 ? UpperOrthantModerate(h, k, rho, rule) : UpperOrthantHigh(h, k, rho, rule);
  return std::clamp(p, 0.0, 1.0);
}
