#include <array>
#include <bit>
#include <cstdint>

#include "numerics/random/draws.h"
#include "numerics/random/normal_first_tries.h"
#include "numerics/random/rng.h"
#include "numerics/random/uniform_block.h"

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

// Half of each width: (D/2)*u is exactly half of D*u, one multiply shorter.
constexpr std::array<double, 60> kHalfWidths = [] {
  std::array<double, 60> h{};
  for (int i = 0; i < 60; ++i) h[i] = 0.5 * kWidths[i];
  return h;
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

// The next interval and position from q in [0, 1), whose first binary
// digit is the previous draw's sign: i counts the one bits that follow that
// digit, and u is what follows them and the zero after them. Taken from
// q's bits, as doubling and stripping digits one at a time would give (every
// step exact), without the unpredictable branches of that walk: each draw
// waits on this step, so its latency is the draw's.
inline int TakeInterval(double q, double& u) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(q);
  const int exponent = static_cast<int>(bits >> 52);  // q >= 0, so no sign bit
  const int ones = __builtin_clzll(~(bits << 12));     // leading ones of the stored fraction; never all ones
  const int top = exponent == 1022;                   // q in [1/2, 1): first digit 1, fraction from the second
  const int second = exponent == 1021;                // q in [1/4, 1/2): second digit is the leading 1
  const int i = (ones + second) & -(top | second);    // below 1/4 the second digit is 0
  // q * 2^(i+2) moves the digits used past the point (exact); their value
  // is 2^(i+1+top) - 2.
  const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + 2 + i) << 52);
  u = q * scale - (kPowersOfTwo[i + 1 + top] - 2.0);
  return i;
}

// TakeInterval of q = U/2 for a fresh uniform U (whose first digit is no
// sign), from U's own digits: one multiply shorter on the path every draw
// of DrawNormalsEach waits on.
inline int TakeFreshInterval(double U, double& u) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(U);
  const int upper = (bits >> 52) == 1022;  // U in [1/2, 1): the leading 1 is its first digit
  const int i = (1 + __builtin_clzll(~(bits << 12))) & -upper;
  // U * 2^(i+1) is q * 2^(i+2) of TakeInterval.
  const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + 1 + i) << 52);
  u = U * scale - (kPowersOfTwo[i + 1] - 2.0);
  return i;
}

// The generator stepped in the draw loop itself: for calls too short to
// pay for a block, and where each draw waits on the one before anyway.
struct SteppedUniforms {
  RngState s;
  double Next() { return RngStep(s); }
};

// One normal from interval i (width D[i], offset a) and position u inside
// it, leaving in q what the next draw starts from; the uniforms come from
// `uniforms` in stream order.
template <class Uniforms>
inline double NormalFrom(Uniforms& uniforms, int i, double u, double& q) {
  const double a = kOffsets[i];
  const double d = kWidths[i];
  const double h = kHalfWidths[i];
  for (;;) {
    const double w = d * u;
    double t = w * (h * u - a);
    for (;;) {
      const double U = uniforms.Next();
      if (U >= t) {
        // (U - t)/(1 - t) is uniform again: its first digit is the sign
        // and the rest feeds the next draw. The sign is a mask (w - a is
        // exactly -(a - w)): its outcome is random, so a branch would
        // mispredict.
        q = (U - t) / (1 - t);
        const std::uint64_t upper = -static_cast<std::uint64_t>(q >= 0.5);
        return std::bit_cast<double>(std::bit_cast<std::uint64_t>(a - w) ^ (upper & 0x8000000000000000ULL));
      }
      const double V = uniforms.Next();
      if (U > V) {
        t = V;
        continue;
      }
      u = (V - U) / (1 - U);  // rejected: V - U recycled as the next position
      break;
    }
  }
}

// One normal from q (see TakeInterval), leaving in q what the next draw
// starts from.
template <class Uniforms>
inline double NextNormal(Uniforms& uniforms, double& q) {
  // The leading bits choose the interval; the rest is the position in it.
  double u;
  const int i = TakeInterval(q, u);
  return NormalFrom(uniforms, i, u, q);
}

// Below this many draws a new block of uniforms made ahead (and the first
// tries below) costs more than it saves.
constexpr int kDrawsForBlock = 256;

template <class Uniforms>
void NormalsEach(Uniforms& uniforms, double* out, int n) {
  double x = 0;
  for (int v = 0; v < n; ++v) {
    double u, q;
    const int i = TakeFreshInterval(uniforms.Next(), u);
    x = NormalFrom(uniforms, i, u, q);
    out[v] = x;
  }
  if (n > 0) DrawLogKernel = -(0.5 * x * x);
}

#if defined(__x86_64__)
// Four lanes of the first tries below, in one AVX2 register.
typedef double FourDoubles __attribute__((vector_size(32), may_alias));
typedef long long FourBits __attribute__((vector_size(32)));

// As FirstTriesNarrow, four positions at a time. The interval comes from
// r = 1 - U (exact for U >= 1/2): U's leading ones number k exactly when
// 2^-(k+1) < r <= 2^-k, so k is read from r's exponent and whether r is
// a power of two.
__attribute__((target("avx2"))) void FirstTriesAvx2(const double* U, int n, double* t, double* x) {
  int p = 0;
  for (; p + 4 <= n; p += 4) {
    FourDoubles fresh;
    __builtin_memcpy(&fresh, U + p, sizeof fresh);
    const FourBits upper = ((FourBits)fresh >> 52) == 1022;
    const FourBits r = (FourBits)(1.0 - fresh);
    const FourBits power = (r & 0xFFFFFFFFFFFFFLL) == 0;  // -1 where r is a power of two
    const FourBits i = (1023 - (r >> 52) - 1 - power) & upper;
    const FourDoubles scale = (FourDoubles)((1024 + i) << 52);  // 2^(i+1), as in TakeFreshInterval
    const FourDoubles u = fresh * scale - (scale - 2.0);
    const FourDoubles d = {kWidths[i[0]], kWidths[i[1]], kWidths[i[2]], kWidths[i[3]]};
    const FourDoubles h = 0.5 * d;  // kHalfWidths[i], exactly
    const FourDoubles a = {kOffsets[i[0]], kOffsets[i[1]], kOffsets[i[2]], kOffsets[i[3]]};
    const FourDoubles w = d * u;
    const FourDoubles tries = w * (h * u - a);
    const FourDoubles values = a - w;
    __builtin_memcpy(t + p, &tries, sizeof tries);
    __builtin_memcpy(x + p, &values, sizeof values);
  }
  if (p < n) FirstTriesNarrow(U + p, n - p, t + p, x + p);
}
#endif

// The first try of a fresh draw that would start at each position of the
// reader's block. Made for the whole block at once, with no branch to
// mispredict, they let a draw loop decide most draws from two loads and
// one compare, without waiting on the interval's bits; a draw that is not
// accepted at its first try is walked as usual.
struct FirstTries {
  std::uint64_t serial = 0;  // the block they belong to
  double t[rng_block::kLength];
  double x[rng_block::kLength];
};
FirstTries firstTries;

void PrepareFirstTries(const rng_block::Block& b) {
  if (!FirstTriesWide(b.u, rng_block::kLength, firstTries.t, firstTries.x))
    FirstTriesNarrow(b.u, rng_block::kLength, firstTries.t, firstTries.x);
  firstTries.serial = b.serial;
}

void NormalsEachFromBlock(UniformReader& uniforms, double* out, int n) {
  const rng_block::Block& block = UniformReader::Held();
  double x = 0;
  for (int v = 0; v < n; ++v) {
    if (firstTries.serial != block.serial) PrepareFirstTries(block);
    if (uniforms.Left() >= 2) {
      const double* at = uniforms.Ahead();
      const int p = static_cast<int>(at - block.u);
      const double t = firstTries.t[p], U = at[1];
      if (U >= t) {
        // As NormalFrom accepts.
        const std::uint64_t upper = -static_cast<std::uint64_t>((U - t) / (1 - t) >= 0.5);
        x = std::bit_cast<double>(std::bit_cast<std::uint64_t>(firstTries.x[p]) ^ (upper & 0x8000000000000000ULL));
        out[v] = x;
        uniforms.Skip(2);
        continue;
      }
    }
    double u, q;
    const int i = TakeFreshInterval(uniforms.Next(), u);
    x = NormalFrom(uniforms, i, u, q);
    out[v] = x;
  }
  if (n > 0) DrawLogKernel = -(0.5 * x * x);
}

}  // namespace

void FirstTriesNarrow(const double* U, int n, double* t, double* x) {
  for (int p = 0; p < n; ++p) {
    double u;
    const int i = TakeFreshInterval(U[p], u);
    const double w = kWidths[i] * u;
    t[p] = w * (kHalfWidths[i] * u - kOffsets[i]);
    x[p] = kOffsets[i] - w;
  }
}

bool FirstTriesWide(const double* U, int n, double* t, double* x) {
#if defined(__x86_64__)
  if (rng_block::HasAvx2()) {
    FirstTriesAvx2(U, n, t, x);
    return true;
  }
#endif
  return false;
}

void DrawNormals(double* out, int n) {
  // Each draw here waits on the one before (through q), so uniforms made
  // ahead would gain nothing: the generator steps in the loop.
  SteppedUniforms uniforms{rngState};
  double kernel = 0;
  // A fresh uniform enters as q with a first digit that no draw reads.
  double q = 0.5 * uniforms.Next();
  for (int v = 0; v < n; ++v) {
    const double x = NextNormal(uniforms, q);
    out[v] = x;
    kernel -= 0.5 * x * x;
  }
  DrawLogKernel = kernel;
  rngState = uniforms.s;
}

void DrawNormalsEach(double* out, int n) {
  if (n >= kDrawsForBlock || UniformReader::GoesOn()) {
    UniformReader uniforms;
    NormalsEachFromBlock(uniforms, out, n);
    uniforms.Close();
    return;
  }
  SteppedUniforms uniforms{rngState};
  NormalsEach(uniforms, out, n);
  rngState = uniforms.s;
}
