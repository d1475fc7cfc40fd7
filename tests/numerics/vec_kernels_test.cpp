// Vector kernels: element-wise results against hand-worked values, empty and
// negative counts, aliasing, and the missing-value replacement.
#include "numerics/kernels/vec_kernels.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Runs the vector kernels on short arrays with hand-worked results and compares exactly, which
// works because the inputs and results are numbers that doubles hold without rounding. The
// element-wise kernels are brought to one signature, with lambdas adapting those that take a
// scalar or work in place, so a single loop can check them all. The remaining tests call the
// kernels directly for counts of zero or less, shared storage, division by zero, missing values
// and the two reductions.
struct ElementCase {
  const char* name;
  std::function<void(const double*, const double*, double*, std::int32_t)> kernel;
  std::vector<double> expected;
};

// Five elements: one group of four and a tail.
const std::vector<double> kA = {1, 2, 3, 4, 5};
// Powers of two keep the quotients exact: 5 / 32 is 0.15625 with no rounding.
const std::vector<double> kB = {2, 4, 8, 16, 32};

TEST(VecKernels, ElementWiseResultsOnAGroupAndATail) {
  const std::vector<ElementCase> cases = {
      {"VecAdd", VecAdd, {3, 6, 11, 20, 37}},
      {"VecSubtract", VecSubtract, {-1, -2, -5, -12, -27}},
      {"VecMultiply", VecMultiply, {2, 8, 24, 64, 160}},
      {"VecDivide", VecDivide, {0.5, 0.5, 0.375, 0.25, 0.15625}},
      {"VecScaleTo(a=-1.5)", [](const double* a, const double*, double* out, std::int32_t n) { VecScaleTo(a, out, -1.5, n); },
       {-1.5, -3, -4.5, -6, -7.5}},
      {"VecSubtractScalar(a=2.5)",
       [](const double* a, const double*, double* out, std::int32_t n) { VecSubtractScalar(out, a, 2.5, n); },
       {-1.5, -0.5, 0.5, 1.5, 2.5}},
      {"VecAddScaled(y=b, a=3)",
       [](const double* a, const double* b, double* out, std::int32_t n) {
         // VecAddScaled adds into its first argument, so out must hold b beforehand; the first
         // element is then 2 + 3 * 1 = 5.
         for (int i = 0; i < n; ++i) out[i] = b[i];
         VecAddScaled(out, a, 3.0, n);
       },
       {5, 10, 17, 28, 47}},
      {"VecScale(x=b, a=0.25)",
       [](const double*, const double* b, double* out, std::int32_t n) {
         // VecScale overwrites its input, and kB is shared by the cases, so a copy is scaled.
         for (int i = 0; i < n; ++i) out[i] = b[i];
         VecScale(out, n, 0.25);
       },
       {0.5, 1, 2, 4, 8}},
      {"VecCopy", [](const double* a, const double*, double* out, std::int32_t n) { VecCopy(a, out, n); }, kA},
      {"VecFill(7)", [](const double*, const double*, double* out, std::int32_t n) { VecFill(out, n, 7.0); },
       {7, 7, 7, 7, 7}},
      {"VecZero", [](const double*, const double*, double* out, std::int32_t n) { VecZero(out, n); }, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    std::vector<double> out(6, -99.0);  // one guard element past the end
    c.kernel(kA.data(), kB.data(), out.data(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(out[i], c.expected[i]) << c.name << " element " << i;
    // Five elements leave a tail of one. A kernel that rounded the count up to a second group of
    // four would overwrite index 5.
    EXPECT_EQ(out[5], -99.0) << c.name << " wrote past n";
  }
}

TEST(VecKernels, NonPositiveCountsTouchNothing) {
  for (std::int32_t n : {0, -1, -7}) {
    // Fresh copies are made for each count because the last kernels below write into a, and a
    // stray write must not carry over to the next count.
    std::vector<double> a = kA, b = kB, out(5, -99.0);
    VecAdd(a.data(), b.data(), out.data(), n);
    VecSubtract(a.data(), b.data(), out.data(), n);
    VecMultiply(a.data(), b.data(), out.data(), n);
    VecDivide(a.data(), b.data(), out.data(), n);
    VecScaleTo(a.data(), out.data(), 2.0, n);
    VecSubtractScalar(out.data(), a.data(), 1.0, n);
    VecCopy(a.data(), out.data(), n);
    VecZero(out.data(), n);
    VecFill(out.data(), n, 1.0);
    VecScale(a.data(), n, 3.0);
    VecAddScaled(a.data(), b.data(), 3.0, n);
    VecReplaceNA(a.data(), b.data(), n);
    EXPECT_EQ(a, kA);
    EXPECT_EQ(b, kB);
    EXPECT_EQ(out, std::vector<double>(5, -99.0));
    // An empty sum is 0, and a negative count is treated as empty.
    EXPECT_EQ(VecDot(a.data(), b.data(), n), 0.0);
    EXPECT_EQ(VecSum(a.data(), n), 0.0);
  }
}

TEST(VecKernels, OutputMayBeAnInput) {
  std::vector<double> a = kA, b = kB;
  VecAdd(a.data(), b.data(), a.data(), 5);
  EXPECT_EQ(a, (std::vector<double>{3, 6, 11, 20, 37}));
  // The call before overwrote a, so it is reset; b is still kB and now serves as second input and
  // output.
  a = kA;
  VecSubtract(a.data(), b.data(), b.data(), 5);
  EXPECT_EQ(b, (std::vector<double>{-1, -2, -5, -12, -27}));
}

TEST(VecKernels, CopyDownOverAnOverlappingSource) {
  std::vector<double> x = {1, 2, 3, 4, 5, 6, 7};
  // The target starts two elements below the source, so each value must be read before it is
  // overwritten: x[2] = 3 has to reach x[0] before 5 lands in x[2]. The last two elements lie past
  // the target and keep 6 and 7.
  VecCopy(x.data() + 2, x.data(), 5);
  EXPECT_EQ(x, (std::vector<double>{3, 4, 5, 6, 7, 6, 7}));
}

TEST(VecKernels, DivisionByZeroFollowsIeee) {
  const double a[3] = {1.0, -1.0, 0.0};
  const double b[3] = {0.0, 0.0, 0.0};
  double out[3];
  VecDivide(a, b, out, 3);
  EXPECT_TRUE(std::isinf(out[0]) && out[0] > 0);
  EXPECT_TRUE(std::isinf(out[1]) && out[1] < 0);
  EXPECT_TRUE(std::isnan(out[2]));
}

TEST(VecKernels, ReplaceNAReplacesEveryMissingEncoding) {
  // All have the exponent bits full and a nonzero fraction, which makes them NaNs, of either sign,
  // quiet and signaling. The first is one bit above positive infinity.
  const std::uint64_t encodings[] = {0x7FF0000000000001, 0x7FF8000000000000, 0xFFF0000000000001,
                                     0xFFF4000000000000, 0xFFF8000000000000};
  for (std::uint64_t bits : encodings) {
    // Ordinary numbers on both sides show that only the missing element takes its value from src.
    double dst[3] = {1.0, std::bit_cast<double>(bits), 3.0};
    const double src[3] = {7.0, 8.0, 9.0};
    VecReplaceNA(dst, src, 3);
    EXPECT_EQ(dst[0], 1.0);
    EXPECT_EQ(dst[1], 8.0) << std::hex << bits;
    EXPECT_EQ(dst[2], 3.0);
  }
  // The largest binade of finite numbers sits just below the missing
  // patterns and is kept.
  double finite[1] = {std::bit_cast<double>(std::uint64_t{0x7FE0000000000000})};
  const double src[1] = {5.0};
  VecReplaceNA(finite, src, 1);
  EXPECT_EQ(finite[0], std::bit_cast<double>(std::uint64_t{0x7FE0000000000000}));
}

TEST(VecKernels, DotAndSumMatchClosedForms) {
  // Sums of i and i^2 over 1..n are exact in doubles; lengths cover the
  // plain path (n < 4), whole groups and every tail length.
  for (std::int32_t n : {1, 2, 3, 4, 5, 6, 7, 8, 1001}) {
    std::vector<double> x(n);
    for (std::int32_t i = 0; i < n; ++i) x[i] = i + 1;
    const double nn = n;
    EXPECT_EQ(VecSum(x.data(), n), nn * (nn + 1) / 2) << n;
    // For n = 1001 the sum is 501501 and the sum of squares 334835501. The products in the
    // formulas stay far below 2^53, so equality can be asked for whatever order the kernel adds
    // in.
    EXPECT_EQ(VecDot(x.data(), x.data(), n), nn * (nn + 1) * (2 * nn + 1) / 6) << n;
  }
}

}  // namespace
