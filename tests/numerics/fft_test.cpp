/*
 * Checks a mixed-radix FFT and a partial DFT against closed forms, numpy and each other. The tests
 * go through one helper that copies the real and imaginary parts, runs the FFT and returns the
 * complex output, and tolerances are mostly scaled by the Euclidean norm of that output. For
 * numpy, either the inputs are sent to a Python process as text, or both sides build them from the
 * same integer formula. A fixture brackets each test with a push and a pop of temporary memory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "core/memory/ememory.h"
#include "numerics/fft/fft.h"
#include "tests/numerics/number_text.h"
#include "tests/support/oracle.h"
#include "tests/support/test_application.h"

namespace {

// gtest builds a new fixture for each test and runs TearDown even after a failed ASSERT has left
// the body, so push and pop stay paired.
class FftTest : public ::testing::Test {
 protected:
  void SetUp() override { MemPushTemp(); }
  void TearDown() override { MemPopTemp(); }
};

// Both vectors are taken by value, so the FFT gets buffers of its own and the caller's input is
// unchanged. The length comes from re alone; im must be as long.
std::vector<Complex> Transform(std::vector<double> re, std::vector<double> im) {
  std::vector<Complex> out(re.size());
  FFTMixedRadix(re.data(), im.data(), out.data(), static_cast<std::int32_t>(re.size()));
  return out;
}

double Norm(const std::vector<Complex>& x) {
  double sum = 0.0;
  for (const Complex& z : x) sum += z.re * z.re + z.im * z.im;
  return std::sqrt(sum);
}

TEST_F(FftTest, ImpulsesFollowTheNegativeExponentConvention) {
  std::vector<Complex> out = Transform({1, 0, 0, 0}, {0, 0, 0, 0});
  for (const Complex& z : out) {
    EXPECT_EQ(z.re, 1);
    EXPECT_EQ(z.im, 0);
  }
  out = Transform({0, 1, 0, 0}, {0, 0, 0, 0});
  // exp(-2 pi i k / 4) for k = 0..3 is 1, -i, -1, i. A positive exponent would swap the signs of
  // the imaginary parts at k = 1 and 3.
  const double want[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(out[k].re, want[k][0], 1e-16);
    EXPECT_NEAR(out[k].im, want[k][1], 1e-16);
  }
  // With length 1 the transform is the identity.
  out = Transform({2.5}, {-1});
  EXPECT_EQ(out[0].re, 2.5);
  EXPECT_EQ(out[0].im, -1);
  // A unit impulse at j = 1 gives exp(-2 pi i k / n) for lengths built
  // from every kind of stage (radix 2, 3, 4, 5, direct general, chirp).
  for (std::int32_t n : {6, 7, 8, 14, 25, 49, 97, 101 * 4}) {
    std::vector<double> re(n, 0.0), im(n, 0.0);
    re[1] = 1;
    out = Transform(re, im);
    for (std::int32_t k = 0; k < n; ++k) {
      // 2 * M_PI * k is already a double when it is divided by n, so no integer division occurs.
      EXPECT_NEAR(out[k].re, std::cos(2 * M_PI * k / n), 1e-14) << n << " " << k;
      EXPECT_NEAR(out[k].im, -std::sin(2 * M_PI * k / n), 1e-14) << n << " " << k;
    }
  }
}

TEST_F(FftTest, YieldsBeforeEachRadix) {
  // The counter is not reset here, so only its increase over the call is compared.
  const int before = TheTestApplication().yields.load();
  Transform({1, 2, 3, 4, 5, 6}, std::vector<double>(6, 0.0));
  EXPECT_EQ(TheTestApplication().yields.load() - before, 4);
}

// The inputs for all lengths are gathered first, so one Python process serves them all. Each
// length takes two input lines, re then im, and returns one line with the parts interleaved.
TEST_F(FftTest, AgreesWithNumpyForManyLengths) {
  std::vector<std::int32_t> lengths;
  for (std::int32_t n = 1; n <= 64; ++n) lengths.push_back(n);
  // Then prime and composite remainders (7 11 13, 11 97, 67 71), and
  // cache-blocked stages before a direct or chirp remainder.
  for (std::int32_t n : {97, 100, 1000, 1001, 1009, 1067, 4757, 4 * 4757, 24000, 65536, 4096 * 7, 4096 * 67})
    lengths.push_back(n);
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> uniform(-1, 1);
  std::string input;
  std::vector<std::vector<Complex>> ours;
  for (std::int32_t n : lengths) {
    std::vector<double> re(n), im(n);
    for (auto& x : re) x = uniform(rng);
    for (auto& x : im) x = uniform(rng);
    input += NumbersText(re) + NumbersText(im);
    ours.push_back(Transform(re, im));
  }
  const std::string out = testsupport::RunPython(
      "import sys, numpy as np\n"
      "lines = sys.stdin.read().splitlines()\n"
      "for i in range(0, len(lines), 2):\n"
      "    x = np.array(lines[i].split(), float) + 1j * np.array(lines[i + 1].split(), float)\n"
      "    X = np.fft.fft(x)\n"
      "    print(' '.join(repr(v) for z in X for v in (z.real, z.imag)))\n",
      input);
  std::istringstream lines(out);
  for (std::size_t t = 0; t < lengths.size(); ++t) {
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    const std::vector<double> expected = testsupport::ParseNumbers(line);
    const std::int32_t n = lengths[t];
    ASSERT_EQ(expected.size(), 2u * n);
    double worst = 0.0;
    for (std::int32_t k = 0; k < n; ++k)
      worst = std::fmax(worst, std::hypot(ours[t][k].re - expected[2 * k], ours[t][k].im - expected[2 * k + 1]));
    // The bound is relative to the whole output, because rounding in one bin depends on all the
    // inputs; a bin that is nearly zero could not meet a bound relative to itself.
    EXPECT_LE(worst, 1e-12 * Norm(ours[t])) << "length " << n;
  }
}

// Values from integer arithmetic that numpy reproduces exactly.
double Pattern(std::int64_t j, std::int64_t a) { return static_cast<double>((j * a + 13) % 10007) / 10007.0 - 0.5; }

TEST_F(FftTest, LengthWithTwoLargePrimeFactorsAgreesWithNumpy) {
  const std::int32_t n = 1009 * 1013;
  std::vector<double> re(n), im(n);
  // j * 104729 reaches about 1.07e11, beyond 32 bits, so Pattern takes 64-bit integers and the
  // script uses np.int64. Its formula and the one in the script must stay the same.
  for (std::int32_t j = 0; j < n; ++j) {
    re[j] = Pattern(j, 7919);
    im[j] = Pattern(j, 104729);
  }
  const std::vector<Complex> ours = Transform(re, im);
  const std::vector<double> expected = testsupport::ParseNumbers(testsupport::RunPython(
      "import numpy as np\n"
      "n = 1009 * 1013; j = np.arange(n, dtype=np.int64)\n"
      "x = ((j * 7919 + 13) % 10007) / 10007.0 - 0.5 + 1j * (((j * 104729 + 13) % 10007) / 10007.0 - 0.5)\n"
      "X = np.fft.fft(x)\n"
      "print(repr(np.linalg.norm(X)))\n"
      "for k in range(0, n, 997): print(repr(X[k].real), repr(X[k].imag))\n"));
  // One norm and 1026 sampled bins of two numbers each make 2053 values.
  ASSERT_GT(expected.size(), 2000u);
  const double norm = expected[0];
  EXPECT_NEAR(Norm(ours), norm, 1e-12 * norm);
  for (std::size_t i = 1; i + 1 < expected.size(); i += 2) {
    // Entry 0 is the norm, so pairs start at odd i: i = 1 gives k = 0, i = 3 gives k = 997.
    const std::size_t k = (i / 2) * 997;
    EXPECT_NEAR(ours[k].re, expected[i], 1e-12 * norm) << k;
    EXPECT_NEAR(ours[k].im, expected[i + 1], 1e-12 * norm) << k;
  }
}

TEST_F(FftTest, FirstFrequenciesMatchTheFullTransform) {
  std::mt19937_64 rng(3);
  std::normal_distribution<double> normal;
  for (std::int32_t n : {1, 5, 12, 49, 128, 211}) {
    for (bool real : {true, false}) {
      std::vector<double> re(n), im(n, 0.0);
      for (auto& x : re) x = normal(rng);
      if (!real)
        for (auto& x : im) x = normal(rng);
      // Transform worked on copies, so re and im still hold the input for the direct calls below.
      const std::vector<Complex> full = Transform(re, im);
      std::vector<Complex> first(n);
      DFTFirstFrequencies(re.data(), im.data(), first.data(), n, n);
      for (std::int32_t k = 0; k < n; ++k) {
        EXPECT_NEAR(first[k].re, full[k].re, 1e-12 * Norm(full)) << n << " " << k;
        EXPECT_NEAR(first[k].im, full[k].im, 1e-12 * Norm(full)) << n << " " << k;
      }
      // The fill value 7 makes an entry that the call leaves unwritten differ from the transform.
      std::vector<Complex> three(3, Complex{7, 7});
      if (n >= 3) {
        DFTFirstFrequencies(re.data(), im.data(), three.data(), n, 3);
        EXPECT_NEAR(three[2].re, full[2].re, 1e-12 * Norm(full));
      }
    }
  }
}

}  // namespace
