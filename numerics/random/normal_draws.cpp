#include <array>
#include <bit>
#include <cstdint>

#include "numerics/random/draws.h"
#include "numerics/random/rng.h"

namespace {

// D[k] = q(k+1) - q(k), q(k) the point with P(|Z| > q(k)) = 2^-k, rounded
// to 9 decimal places.
constexpr double kWidths[60] = {
    0.674489750, 0.475859630, 0.383771164, 0.328611323, 0.291142827, 0.263684322, 0.242508452,
    0.225567444, 0.211634166, 0.199924267, 0.189910758, 0.181225181, 0.173601400, 0.166841909,
    0.160796729, 0.155349717, 0.150409384, 0.145902577, 0.141770033, 0.137963174, 0.134441762,
    0.131172150, 0.128125965, 0.125279090, 0.122610883, 0.120103560, 0.117741707, 0.115511892,
    0.113402349, 0.111402720, 0.109503852, 0.107697617, 0.105976772, 0.104334841, 0.102766012,
    0.101265052, 0.099827234, 0.098448282, 0.097124309, 0.095851778, 0.094627461, 0.093448407,
    0.092311909, 0.091215482, 0.090156838, 0.089133867, 0.088144619, 0.087187293, 0.086260215,
    0.085361834, 0.084490706, 0.083645487, 0.082824924, 0.082027847, 0.081253162, 0.080499844,
    0.079766932, 0.079053527, 0.078358781, 0.077681899,
};

// a[i] = -(D[0] + ... + D[i-1]) subtracted in that order: the offset of
// interval i as a walk down the intervals computes it.
constexpr std::array<double, 61> kOffsets = [] {
  std::array<double, 61> offsets{};
  double a = 0;
  for (int i = 0; i < 60; ++i) {
    offsets[i] = a;
    a -= kWidths[i];
  }
  offsets[60] = a;
  return offsets;
}();

constexpr std::array<double, 62> kPowersOfTwo = [] {
  std::array<double, 62> p{};
  double v = 1;
  for (double& x : p) {
    x = v;
    v += v;
  }
  return p;
}();

// The interval of u and the position inside it: i is the count of leading
// one bits of u's binary fraction, and u moves past them and the zero after
// them. The same values as doubling u until it stays below 1 (each step
// exact), without that loop's unpredictable branches.
inline int TakeInterval(double& u) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(1.0 - u);  // exact for u >= 1/2
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
  const int ones = -exponent - ((bits & 0xFFFFFFFFFFFFFULL) != 0 ? 1 : 0);
  const int i = u >= 0.5 ? ones : 0;
  const double scale = kPowersOfTwo[i + 1];
  u = u * scale - (scale - 2.0);
  return i;
}

}  // namespace

void DrawNormals(double* out, int n) {
  RngState s = rngState;
  DrawLogKernel = 0;
  double kernel = 0;
  double u = RngStep(s);
  for (int v = 0; v < n; ++v) {
    // The leading bits of u choose the interval i (width D[i], offset a);
    // the rest of u is the position inside it.
    if (u == 1.0) u = RngStep(s);
    const int i = TakeInterval(u);
    const double a = kOffsets[i];
    double w, t, x;
    for (;;) {
      w = kWidths[i] * u;
      t = w * (0.5 * w - a);
      double U;
      bool accepted = false;
      for (;;) {
        U = RngStep(s);
        if (U >= t) {
          accepted = true;
          break;
        }
        const double V = RngStep(s);
        if (U > V) {
          t = V;
          continue;
        }
        u = (V - U) / (1 - U);  // rejected: V - U recycled as the next position
        break;
      }
      if (!accepted) continue;
      u = (U - t) / (1 - t);
      u = u + u;
      // The sign by selects: its outcome is random.
      const bool upper = u >= 1;
      u = upper ? u - 1 : u;
      x = upper ? w - a : a - w;
      break;
    }
    out[v] = x;
    kernel -= 0.5 * x * x;
  }
  DrawLogKernel = kernel;
  rngState = s;
}
