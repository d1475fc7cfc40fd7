// Uniforms made a block at a time by lanes started from jumps ahead, and the
// draws that read them, against a plain serial generator and the plain
// Forsythe-von Neumann walk kept here: every value and the generator's
// state after every call the same to the last bit, through mixtures of
// calls that hand the state from one routine to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "numerics/random/draws.h"
#include "numerics/random/normal_first_tries.h"
#include "numerics/random/rng.h"
#include "numerics/random/uniform_block.h"

namespace {

constexpr std::int64_t kM1 = 4294967087, kM2 = 4294944443;

// The generator one step at a time in exact integers.
struct SerialGenerator {
  std::int64_t s10, s11, s12, s20, s21, s22;

  explicit SerialGenerator(const RngState& s)
      : s10(s.s10), s11(s.s11), s12(s.s12), s20(s.s20), s21(s.s21), s22(s.s22) {}

  double operator()() {
    std::int64_t p1 = (1403580 * s11 - 810728 * s10) % kM1;
    if (p1 < 0) p1 += kM1;
    s10 = s11;
    s11 = s12;
    s12 = p1;
    std::int64_t p2 = (527612 * s22 - 1370589 * s20) % kM2;
    if (p2 < 0) p2 += kM2;
    s20 = s21;
    s21 = s22;
    s22 = p2;
    const double u = static_cast<double>(p1 - p2) * 2.328306549295728e-10;
    return p1 <= p2 ? u + 0.9999999997671695 : u;
  }

  bool Equals(const RngState& s) const {
    return s.s10 == s10 && s.s11 == s11 && s.s12 == s12 && s.s20 == s20 && s.s21 == s21 && s.s22 == s22;
  }
};

// The walk's 60 interval widths from their definition: D[k] = q(k+1) -
// q(k), q(k) the point with P(|Z| > q(k)) = 2^-k, rounded to 9 decimals.
// q solves erfc(q / sqrt 2) = 2^-k by Newton's method in long double.
std::vector<double> IntervalWidths() {
  const auto q = [](int k) {
    const long double target = std::ldexp(1.0L, -k), root2 = std::sqrt(2.0L);
    const long double density = std::sqrt(2.0L / 3.14159265358979323846264338327950288L);
    long double x = 0;
    for (int it = 0; it < 200; ++it) {
      const long double step = (std::erfc(x / root2) - target) / (density * std::exp(-x * x / 2));
      x += step;
      if (std::fabs(step) < 1e-17L * (1 + x)) break;
    }
    return x;
  };
  std::vector<double> widths;
  for (int k = 0; k < 60; ++k) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9Lf", q(k + 1) - q(k));
    widths.push_back(std::strtod(text, nullptr));
  }
  return widths;
}
const std::vector<double> kWidths = IntervalWidths();

// One normal by the walk as it is written out step by step: u is the
// position carried from the previous draw and left for the next.
double SerialNormal(SerialGenerator& g, double& u) {
  double a = 0;
  int i = 0;
  for (;;) {
    if (u == 1.0) u = g();
    u = u + u;
    if (u < 1) break;
    a = a - kWidths[i];
    u = u - 1;
    ++i;
  }
  for (;;) {
    const double w = kWidths[i] * u;
    double t = w * (0.5 * w - a);
    for (;;) {
      const double U = g();
      if (U >= t) {
        u = (U - t) / (1 - t);
        u = u + u;
        if (u >= 1) {
          u = u - 1;
          return w - a;
        }
        return a - w;
      }
      const double V = g();
      if (U > V) {
        t = V;
        continue;
      }
      u = (V - U) / (1 - U);
      break;
    }
  }
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The draw routines side by side with the serial forms; each call checks
// every value, the kernel and the state that follows.
class SideBySide {
 public:
  explicit SideBySide(std::int32_t seed) : serial_((RngSeed(seed), rngState)) {}

  void Each(int n) {
    std::vector<double> got(n + 1), want(n + 1);
    DrawNormalsEach(got.data(), n);
    double kernel = DrawLogKernel;
    for (int v = 0; v < n; ++v) {
      double u = serial_();
      want[v] = SerialNormal(serial_, u);
      kernel = -(0.5 * want[v] * want[v]);
    }
    Check("normals each", got, want, n, kernel);
  }

  void WithKernel(int n) {
    std::vector<double> got(n + 1), want(n + 1);
    DrawNormals(got.data(), n);
    double kernel = 0, u = serial_();
    for (int v = 0; v < n; ++v) {
      want[v] = SerialNormal(serial_, u);
      kernel -= 0.5 * want[v] * want[v];
    }
    Check("normals", got, want, n, kernel);
  }

  void Uniform(int n, double lo, double hi) {
    std::vector<double> got(n + 1), want(n + 1);
    DrawUniform(got.data(), n, lo, hi);
    for (int v = 0; v < n; ++v) want[v] = serial_() * (hi - lo) + lo;
    Check("uniform", got, want, n, -n * std::log(hi - lo));
  }

  void Bernoulli(int n, double p) {
    std::vector<double> got(n + 1), want(n + 1);
    DrawBernoulli(got.data(), n, p);
    double kernel = 0;
    for (int v = 0; v < n; ++v) {
      want[v] = p > serial_() ? 1 : 0;
      kernel += want[v] == 1 ? std::log(p) : std::log(1 - p);
    }
    Check("bernoulli", got, want, n, kernel);
  }

  // Draws of lo..hi, the partial shuffle spelled out where without
  // replacement.
  void Integers(int n, std::int32_t lo, std::int32_t hi, bool replace) {
    std::vector<std::int32_t> got(n + 1), want(n + 1);
    ASSERT_EQ(DrawIntegers(got.data(), n, lo, hi, replace ? 1 : 0), 0);
    const std::int64_t width = std::int64_t{hi} - lo + 1;
    if (replace) {
      for (int v = 0; v < n; ++v)
        want[v] = static_cast<std::int32_t>(lo + static_cast<std::int64_t>(serial_() * static_cast<double>(width)));
    } else {
      std::vector<std::int32_t> work(static_cast<std::size_t>(width));
      std::iota(work.begin(), work.end(), lo);
      for (int v = 0; v < n; ++v)
        std::swap(work[v], work[v + static_cast<std::int64_t>(serial_() * static_cast<double>(width - v))]);
      std::copy_n(work.begin(), n, want.begin());
    }
    trail_ += std::string(replace ? " integers(" : " distinct integers(") + std::to_string(n) + ")";
    for (int v = 0; v < n; ++v) ASSERT_EQ(got[v], want[v]) << trail_ << " value " << v;
    ASSERT_TRUE(serial_.Equals(rngState)) << trail_ << ": state after the call";
  }

  void One() {
    const double got = RngUniform();
    ASSERT_TRUE(SameBits(got, serial_())) << trail_ << " one uniform";
    ASSERT_TRUE(serial_.Equals(rngState)) << trail_ << " one uniform";
    trail_ += " one";
  }

  // Sets the generator to a state saved earlier, as a caller that undoes
  // draws does.
  void Restore(const RngState& s) {
    rngState = s;
    serial_ = SerialGenerator(s);
    trail_ += " restore";
  }

 private:
  void Check(const char* what, const std::vector<double>& got, const std::vector<double>& want, int n,
             double kernel) {
    trail_ += std::string(" ") + what + "(" + std::to_string(n) + ")";
    for (int v = 0; v < n; ++v)
      ASSERT_TRUE(SameBits(got[v], want[v])) << trail_ << " value " << v << ": " << got[v] << " vs " << want[v];
    ASSERT_TRUE(serial_.Equals(rngState)) << trail_ << ": state after the call";
    ASSERT_TRUE(SameBits(DrawLogKernel, kernel)) << trail_ << ": kernel " << DrawLogKernel << " vs " << kernel;
  }

  SerialGenerator serial_;
  std::string trail_;
};

TEST(UniformBlock, DrawsInTurnEqualSerialDrawsAndState) {
  const int block = rng_block::kLength;
  for (std::int32_t seed : {1, 12345, -7, 2147483647, -2147483647}) {
    SCOPED_TRACE(seed);
    SideBySide s(seed);
    // Lengths at and around the block path's thresholds and the block's
    // edges, in calls that follow one another.
    for (int n : {0, 1, 2, 127, 128, 129, 255, 256, 257, 333, block - 1, block, block + 1, 3 * block + 7, 1000})
      s.Each(n);
    for (int n : {0, 1, 511, 512, 513, block, 2 * block + 3}) s.Uniform(n, -2, 5);
    s.Each(256);
    s.One();
    s.Each(256);
    s.WithKernel(0);
    s.Each(300);
    s.WithKernel(700);
    s.Uniform(600, 0, 1);
    s.Each(64);
    s.Uniform(256, 1, 3);
    s.WithKernel(1);
    s.Each(100);
    const RngState saved = rngState;
    s.Each(999);
    s.Restore(saved);  // an earlier state, inside the block just read
    s.Each(999);
    s.Each(5);
    s.Restore(saved);
    s.Uniform(700, -1, 1);
    s.Each(2);
    s.Each(511);
    s.Bernoulli(3, 0.3);
    s.Integers(5, 1, 6, true);
    s.Bernoulli(600, 0.7);
    s.Each(10);
    s.Integers(700, 1, 1000, false);
    s.One();
    s.Bernoulli(511, 0.5);
  }
}

// Integer draws over ranges narrow and wide, as a bootstrap makes them (a
// call of 1,000 after another) and in calls around the block path's
// threshold and edges, with and without replacement: 18 million values.
TEST(UniformBlock, IntegerDrawsEqualSerialDrawsAndState) {
  const int block = rng_block::kLength;
  struct Range {
    std::int32_t lo, hi;
    bool distinct;  // small enough to shuffle
  } ranges[] = {{1, 6, true},
                {-50, 49, true},
                {1, 1000, true},
                {0, 1 << 20, true},
                {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), false}};
  for (std::int32_t seed : {1, 12345, -7, 2147483647, -2147483647})
    for (const Range& r : ranges) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " range " << r.lo << ".." << r.hi);
      SideBySide s(seed);
      for (int resample = 0; resample < 200; ++resample) s.Integers(1000, r.lo, r.hi, true);
      s.One();
      for (int n : {1, 5, 511, 512, 513, block - 1, block + 1, 3 * block + 7, 100000}) s.Integers(n, r.lo, r.hi, true);
      if (!r.distinct) continue;
      const std::int64_t width = std::int64_t{r.hi} - r.lo + 1;
      for (std::int64_t n : {std::int64_t{1}, std::int64_t{5}, std::int64_t{511}, std::int64_t{600}, width - 1, width})
        s.Integers(static_cast<int>(std::min(n, width)), r.lo, r.hi, false);
      s.Integers(1000, r.lo, r.hi, true);
    }
}

TEST(UniformBlock, MillionDrawsInOneCallAndInBlocksOf256) {
  RngSeed(7);
  std::vector<double> whole(1000000), pieces(1000000);
  DrawNormalsEach(whole.data(), 1000000);
  const RngState afterWhole = rngState;
  RngSeed(7);
  SerialGenerator g(rngState);
  for (int b = 0; b < 1000000; b += 256) DrawNormalsEach(pieces.data() + b, std::min(256, 1000000 - b));
  for (int v = 0; v < 1000000; ++v) {
    double u = g();
    const double want = SerialNormal(g, u);
    ASSERT_TRUE(SameBits(whole[v], want)) << "value " << v;
    ASSERT_TRUE(SameBits(pieces[v], want)) << "value " << v;
  }
  EXPECT_TRUE(g.Equals(afterWhole));
  EXPECT_TRUE(g.Equals(rngState));
}

// Starting states with components at the ends of their ranges, where the
// jumps' and the lanes' residues come closest to their limits.
TEST(UniformBlock, FillFromExtremeStatesEqualsSerialSteps) {
  const std::int64_t ends1[] = {0, 1, kM1 / 2, kM1 - 2, kM1 - 1};
  const std::int64_t ends2[] = {0, 1, kM2 / 2, kM2 - 2, kM2 - 1};
  static rng_block::Block narrow, wide;
  int states = 0;
  for (std::int64_t a : ends1)
    for (std::int64_t b : ends1)
      for (std::int64_t c : ends2)
        for (std::int64_t d : ends2) {
          const RngState start{a, b, kM1 - 1 - a, c, d, kM2 / 3};
          rng_block::FillNarrow(narrow, start);
          const bool haveWide = rng_block::FillWide(wide, start);
          SerialGenerator g(start);
          for (int i = 0; i < rng_block::kLength; ++i) {
            const double want = g();
            ASSERT_TRUE(SameBits(narrow.u[i], want)) << states << " value " << i;
            if (haveWide) {
              ASSERT_TRUE(SameBits(wide.u[i], want)) << states << " value " << i;
            }
            ASSERT_TRUE(g.Equals(rng_block::StateAfter(narrow, i + 1))) << states << " after " << i + 1;
            if (haveWide) {
              ASSERT_TRUE(g.Equals(rng_block::StateAfter(wide, i + 1))) << states << " after " << i + 1;
            }
          }
          ASSERT_TRUE(SerialGenerator(start).Equals(rng_block::StateAfter(narrow, 0)));
          ++states;
        }
  EXPECT_EQ(states, 625);
}

// The first try of a fresh draw from each uniform, both ways, against the
// walk's own doubling of the digits: uniforms of the stream and ones whose
// leading ones end exactly at a power of two, or just short of it.
TEST(UniformBlock, FirstTriesEqualTheWalksFirstStep) {
  std::vector<double> fresh = {0.5, 0.75, 0.875, 0.25, 0.1, 0.6, 0.5 - 0x1p-54, 0.9999999997671695,
                               2.328306549295728e-10};
  for (int k = 1; k <= 32; ++k) {
    fresh.push_back(1 - std::ldexp(1.0, -k));
    fresh.push_back(1 - std::ldexp(1.0, -k) - std::ldexp(1.0, -k - 7));
    fresh.push_back(1 - std::ldexp(1.0, -k) + std::ldexp(1.0, -k - 7));
  }
  RngSeed(4242);
  for (int i = 0; i < 4099; ++i) fresh.push_back(RngUniform());
  const int n = static_cast<int>(fresh.size());
  std::vector<double> t(n), x(n), wideT(n), wideX(n);
  FirstTriesNarrow(fresh.data(), n, t.data(), x.data());
  const bool haveWide = FirstTriesWide(fresh.data(), n, wideT.data(), wideX.data());
  for (int p = 0; p < n; ++p) {
    double u = fresh[p], a = 0;
    int i = 0;
    for (;;) {
      u = u + u;
      if (u < 1) break;
      a = a - kWidths[i];
      u = u - 1;
      ++i;
    }
    const double w = kWidths[i] * u;
    const double wantT = w * (0.5 * w - a), wantX = a - w;
    ASSERT_TRUE(SameBits(t[p], wantT)) << "uniform " << fresh[p];
    ASSERT_TRUE(SameBits(x[p], wantX)) << "uniform " << fresh[p];
    if (haveWide) {
      ASSERT_TRUE(SameBits(wideT[p], wantT)) << "uniform " << fresh[p];
      ASSERT_TRUE(SameBits(wideX[p], wantX)) << "uniform " << fresh[p];
    }
  }
}

}  // namespace
