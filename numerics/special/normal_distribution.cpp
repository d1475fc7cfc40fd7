#include "numerics/special/normal_distribution.h"

#include <cmath>

#include "core/text/na_value.h"
#include "numerics/special/safe_newton.h"

namespace {

constexpr double kInvSqrtTwoPi = 0.3989422804014327;

// Rational approximations of erf(z) for s = z^2 < 4, one row per integer
// part of s: z (c0 + c1 s + ... + c4 s^4) / (1 + c5 s + ... + c8 s^4).
constexpr double kErfSmall[4][9] = {
    {1.128379167095505, 0.1467748274315713, 0.04138931677248204, 0.001524276413866016,
     6.446735060792293e-05, 0.4634091373807411, 0.09115003944230762, 0.009202810998465876,
     0.0004136556475649603},
    {1.12837912669688, 0.1949125962696683, 0.0469980814601723, 0.003082508364992733,
     7.651316154476071e-05, 0.5060698780167828, 0.1103416852437253, 0.01271350476113128,
     0.0006928192331778744},
    {1.128371635082972, 0.2981586595269047, 0.0602876790645683, 0.006914597650101938,
     0.0001387059651150738, 0.5975417132703849, 0.1526621642929055, 0.02100955049706933,
     0.001505108228833368},
    {1.129704595038684, -1.51319489972272, -0.1593923058333961, -0.06401595848661756,
     -0.001273817615960935, -1.004064414692161, -0.581138858096514, -0.1216814234304269,
     -0.01485418261729646},
};

// erfc(z)^(1/8) for 2 <= z < 5.5 as (1 + d5 z + ... + d8 z^4)/(d0 + ... + d4 z^4):
// row 0 for z < 2.6, row 1 above.
constexpr double kErfcEighth[2][9] = {
    {1.00084541432073, -0.2843923062891304, 0.1092108192926445, -0.01527772637419641,
     0.002148934244216602, -0.422165311688229, 0.07366383700493244, -0.007019333235639463,
     0.0003288077506867711},
    {1.001359061637748, -0.2494807113671172, 0.09184372393217913, -0.01146786063777893,
     0.001511101856100138, -0.3856472903078299, 0.04915134772845926, -0.001814017076333239,
     -3.473349241860678e-05},
};

// W. J. Cody's rational approximation of exp(z^2) erfc(z), 0.46875 <= z <= 4.
constexpr double kCodyP[8] = {300.4592610201616,  451.9189537118729,  339.3208167343437,
                              152.9892850469404,  43.162227222056735, 7.2117582508830935,
                              0.564195517478974,  -1.368648573827167e-07};
constexpr double kCodyQ[8] = {300.4592609569833,  790.9509253278981,  931.3540948506096,
                              638.9802644656312,  277.58544474398764, 77.00015293522948,
                              12.782727319629423, 1.0};

double Erf(double z, double s) {
  if (s < 4) {
    const double* c = kErfSmall[static_cast<int>(s)];
    return z * (c[0] + s * (c[1] + s * (c[2] + s * (c[3] + s * c[4])))) /
           (1 + s * (c[5] + s * (c[6] + s * (c[7] + s * c[8]))));
  }
  if (z < 5.5) {
    const double* d = kErfcEighth[z < 2.6 ? 0 : 1];
    const double r = (1 + z * (d[5] + z * (d[6] + z * (d[7] + z * d[8])))) /
                     (d[0] + z * (d[1] + z * (d[2] + z * (d[3] + z * d[4]))));
    const double r2 = r * r;
    const double r4 = r2 * r2;
    return 1 - r4 * r4;
  }
  return 1;
}

double CodyTail(double z, double s) {
  double p = kCodyP[7];
  double q = kCodyQ[7];
  for (int k = 6; k >= 0; --k) {
    p = p * z + kCodyP[k];
    q = q * z + kCodyQ[k];
  }
  return 0.5 * std::exp(-s) * p / q;
}

// Below this |x| the asymptotic series loses accuracy (its smallest term at
// |x| = 5 is 5e-6 of the sum); there the tail comes from the C library's
// erfc, accurate to a few units in the last place.
constexpr double kSeriesFrom = 10;

}  // namespace

void NormalTailSeries(double x, double* cdf, double* tail, double* ratio) {
  const double ax = std::fabs(x);
  double t;
  double r;
  if (ax < kSeriesFrom) {
    t = 0.5 * std::erfc(ax * 0.7071067811865476);
    r = NormalDensity(x) / t;
  } else {
    const double inv = 1 / (x * x);
    double term = 1;
    double s = 1;
    for (int k = 1; k <= 100; ++k) {
      const double next = -term * (2 * k - 1) * inv;
      if (std::fabs(next) < 1e-17 * s || std::fabs(next) > std::fabs(term)) break;
      term = next;
      s += term;
    }
    t = std::exp(-x * x / 2) * kInvSqrtTwoPi / ax * s;
    r = ax / s;
  }
  if (cdf != nullptr) *cdf = x < 0 ? t : 1 - t;
  if (tail != nullptr) *tail = t;
  if (ratio != nullptr) *ratio = r;
}

void NormalCdfPair(double x, double* cdf, double* tail) {
  if (std::fabs(x) > 5) {
    NormalTailSeries(x, cdf, tail, nullptr);
    return;
  }
  const double z = std::fabs(x) * 0.707106781186548;
  const double s = z * z;
  const double erf = Erf(z, s);
  const double t = z <= 0.47 ? 0.5 * (1 - erf) : CodyTail(z, s);
  // Below the mean the CDF is the tail itself: 0.5 (1 - erf) would cancel.
  *cdf = x >= 0 ? 0.5 * (1 + erf) : t;
  *tail = t;
}

double NormalCdf(double x) {
  if (IsNA(x)) return NAValue;
  double cdf, tail;
  NormalCdfPair(x, &cdf, &tail);
  return cdf;
}

double NormalDensity(double x) { return std::exp(-x * x / 2) * kInvSqrtTwoPi; }

void MillsRatio(double x, double* lambda, double* derivative) {
  if (IsNA(x)) {
    if (lambda != nullptr) *lambda = NAValue;
    if (derivative != nullptr) *derivative = NAValue;
    return;
  }
  double l;
  if (x < -5) {
    double cdf, tail;
    NormalTailSeries(x, &cdf, &tail, &l);
  } else {
    l = NormalDensity(x) / NormalCdf(x);
  }
  if (lambda != nullptr) *lambda = l;
  if (derivative != nullptr) *derivative = -(l + x) * l;
}

double InvNormalStart(double p) {
  if (IsNA(p) || p <= 0 || p >= 1) return NAValue;
  const double q = p <= 0.5 ? p : 1 - p;
  const double t = std::sqrt(-2 * std::log(q));
  double r = t - (2.515517 + 0.802853 * t + 0.010328 * t * t) /
                     (1 + 1.432788 * t + 0.189269 * t * t + 0.001308 * t * t * t);
  if (r < 0) r = 0;
  return p <= 0.5 ? -r : r;
}

namespace {

// The upper tail P(Z > x) for x >= 0 and its derivative -phi(x): the
// function the quantile inverts, so that small tail probabilities keep
// every digit.
void NormalTailCallback(double x, double* value, double* derivative, const void*) {
  double cdf, tail;
  NormalCdfPair(x, &cdf, &tail);
  *value = x >= 0 ? tail : 1 - tail;
  *derivative = -NormalDensity(x);
}

}  // namespace

double InvNormalCdf(double p) {
  if (IsNA(p) || p <= 0 || p >= 1) return NAValue;
  if (p == 0.5) return 0;
  // Invert the smaller tail q = min(p, 1 - p) on x >= 0; 1 - p is exact
  // for p > 0.5.
  const double q = p < 0.5 ? p : 1 - p;
  const double x0 = -InvNormalStart(q);
  double lo = -1e-5, hi = 1e-5;
  if (x0 >= 1e-5) BracketDecreasing(NormalTailCallback, nullptr, x0, q, &lo, &hi);
  const double x = SafeNewtonSolve(NormalTailCallback, nullptr, lo, hi, q);
  return p < 0.5 ? -x : x;
}

double LogNormalCdf(double x) {
  if (x < -5.0) {
    // Phi(x) = phi(x) / lambda(x): the log of each factor is finite
    // long after Phi itself underflows.
    double cdf, tail, ratio;
    NormalTailSeries(x, &cdf, &tail, &ratio);
    constexpr double kLogInvSqrt2Pi = -0.91893853320467274178;
    return kLogInvSqrt2Pi - 0.5 * x * x - std::log(ratio);
  }
  double cdf, tail;
  NormalCdfPair(x, &cdf, &tail);
  return x > 0.0 ? std::log1p(-tail) : std::log(cdf);
}
