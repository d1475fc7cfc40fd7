// The uniform stream against an exact-integer MRG32k3a run in Python, and
// how draw routines consume it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ctime>
#include <sstream>

#include "numerics/random/draws.h"
#include "numerics/random/rng.h"
#include "core/text/na_value.h"
#include "tests/support/oracle.h"

namespace {

std::vector<double> Uniforms(int n) {
  std::vector<double> v(n);
  for (auto& u : v) u = RngUniform();
  return v;
}

// Integer recursion with exact remainders (Python's % for the steps, a
// remainder toward zero for seeding, as negative seeds keep their sign);
// only the final scaling to (0, 1) is done in doubles.
const char* kReferenceGenerator = R"(
import sys
m1, m2 = 4294967087, 4294944443
norm, top = 2.328306549295728e-10, 0.9999999997671695
def trunc_rem(p, m):
    r = abs(p) % m
    return r if p >= 0 else -r
for line in sys.stdin:
    seed, count = (int(w) for w in line.split())
    s10 = trunc_rem(seed * 810728, m1); s11 = trunc_rem(s10 * 1403580, m1); s12 = trunc_rem(s11 * 810728, m1)
    s20 = trunc_rem(seed * 1370589, m2); s21 = trunc_rem(s20 * 527612, m2); s22 = trunc_rem(s21 * 1370589, m2)
    out = []
    for i in range(count):
        p1 = (1403580 * s11 - 810728 * s10) % m1
        s10, s11, s12 = s11, s12, p1
        p2 = (527612 * s22 - 1370589 * s20) % m2
        s20, s21, s22 = s21, s22, p2
        u = float(p1 - p2) * norm
        if p1 <= p2:
            u = u + top
        out.append(repr(u))
    print(' '.join(out))
)";

TEST(RandomStream, EqualsExactIntegerGeneratorForTenThousandDraws) {
  const std::int32_t seeds[] = {1, 12345, 2147483647, -7, -2147483647};
  constexpr int kCount = 10000;
  std::ostringstream input;
  for (auto seed : seeds) input << seed << ' ' << kCount << '\n';
  const auto want = testsupport::ParseNumbers(testsupport::RunPython(kReferenceGenerator, input.str()));
  ASSERT_EQ(want.size(), std::size(seeds) * kCount);
  for (size_t s = 0; s < std::size(seeds); ++s) {
    RngSeed(seeds[s]);
    const auto got = Uniforms(kCount);
    for (int i = 0; i < kCount; ++i) {
      ASSERT_EQ(std::memcmp(&got[i], &want[s * kCount + i], sizeof(double)), 0)
          << "seed " << seeds[s] << " draw " << i << ": " << got[i] << " vs " << want[s * kCount + i];
      ASSERT_GT(got[i], 0);
      ASSERT_LT(got[i], 1);
    }
  }
}

// One step from states at the ends of each component's range, where the
// reduction of the products is closest to its limits, against the
// recursion in exact 128-bit integers.
TEST(RandomStream, StepFromExtremeStatesEqualsExactRecursion) {
  constexpr std::int64_t m1 = 4294967087, m2 = 4294944443;
  const auto mod = [](__int128 p, std::int64_t m) { return static_cast<std::int64_t>(((p % m) + m) % m); };
  const std::int64_t ends1[] = {0, 1, m1 / 2, m1 - 2, m1 - 1};
  const std::int64_t ends2[] = {0, 1, m2 / 2, m2 - 2, m2 - 1};
  int cases = 0;
  for (std::int64_t a : ends1)
    for (std::int64_t b : ends1)
      for (std::int64_t c : ends2)
        for (std::int64_t d : ends2) {
          // The first component steps from s11 and s10, the second from s22 and s20.
          RngState s{b, a, 5, d, 7, c};
          const double u = RngStep(s);
          const std::int64_t p1 = mod(__int128{1403580} * a - __int128{810728} * b, m1);
          const std::int64_t p2 = mod(__int128{527612} * c - __int128{1370589} * d, m2);
          ASSERT_EQ(s.s12, p1) << a << ' ' << b;
          ASSERT_EQ(s.s22, p2) << c << ' ' << d;
          ASSERT_EQ(s.s10, a);
          ASSERT_EQ(s.s11, 5);
          ASSERT_EQ(s.s20, 7);
          ASSERT_EQ(s.s21, c);
          const double want = p1 > p2 ? static_cast<double>(p1 - p2) * 2.328306549295728e-10
                                      : static_cast<double>(p1 - p2) * 2.328306549295728e-10 + 0.9999999997671695;
          ASSERT_EQ(u, want);
          ++cases;
        }
  EXPECT_EQ(cases, 625);
}

TEST(RandomStream, SeedZeroTakesTheClock) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::time_t before = std::time(nullptr);
    RngSeed(0);
    const auto fromClock = Uniforms(5);
    if (std::time(nullptr) != before) continue;  // the second turned over
    RngSeed(static_cast<std::int32_t>(static_cast<std::uint32_t>(before)));
    EXPECT_EQ(Uniforms(5), fromClock);
    return;
  }
  FAIL() << "clock kept changing";
}

// How many uniforms a call consumed: the position of the generator's next
// value in the stream of the same seed.
template <class F>
int UniformsConsumed(F draw) {
  RngSeed(99);
  const auto stream = Uniforms(10000);
  RngSeed(99);
  draw();
  const double next = RngUniform();
  for (int i = 0; i < 10000; ++i) {
    if (stream[i] == next) return i;
  }
  return -1;
}

TEST(RandomStream, UniformsTakenByEachRoutine) {
  double out[8];
  std::int32_t ints[8];
  const double zeros[3] = {0, 0, 0};
  struct Case {
    const char* what;
    std::function<void()> draw;
    int consumed;
  } cases[] = {
      {"DrawNormals(0)", [&] { DrawNormals(out, 0); }, 1},
      {"DrawUniform(3)", [&] { DrawUniform(out, 3, 0, 1); }, 3},
      {"DrawBernoulli(4, 0.3)", [&] { DrawBernoulli(out, 4, 0.3); }, 4},
      {"DrawBernoulli(4, 0)", [&] { DrawBernoulli(out, 4, 0); }, 0},
      {"DrawBernoulli(4, 1)", [&] { DrawBernoulli(out, 4, 1); }, 0},
      {"DrawIntegers with replacement", [&] { DrawIntegers(ints, 5, 1, 6, 1); }, 5},
      {"DrawIntegers without replacement", [&] { DrawIntegers(ints, 3, 1, 10, 0); }, 3},
      {"DrawIntegers beyond the range", [&] { DrawIntegers(ints, 4, 1, 3, 0); }, 0},
      {"DrawDiscreteIndex all zero", [&] { DrawDiscreteIndex(zeros, 3); }, 1},
      {"DrawDiscreteIndex n = 1", [&] { DrawDiscreteIndex(zeros, 1); }, 1},
  };
  for (auto& c : cases) EXPECT_EQ(UniformsConsumed(c.draw), c.consumed) << c.what;
}

TEST(RandomStream, DrawNormalsOfNothingLeavesZeroKernel) {
  DrawLogKernel = 5;
  double out[1];
  DrawNormals(out, 0);
  EXPECT_EQ(DrawLogKernel, 0);
}

TEST(RandomStream, SameSeedSameDraws) {
  auto run = [] {
    RngSeed(2024);
    std::vector<double> v(40);
    DrawNormals(&v[0], 5);
    DrawGamma(&v[5], 5, 0.4);
    DrawGamma(&v[10], 5, 3);
    DrawBeta(&v[15], 5, 2, 3);
    DrawTruncatedNormal(&v[20], 5, 0, 1, 1, NAValue);
    DrawWishartBartlett(&v[25], 3, 5);
    DrawMVT(&v[31], 3, 4);
    v[34] = DrawSVLogVariance(0.3, -1, 0.5);
    return v;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
