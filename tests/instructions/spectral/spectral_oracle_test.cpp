// The frequency-domain instructions run as programs in batch mode, their
// results read back and compared with numpy (transforms, smoothing,
// tapers, transfer functions) or with closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ParseNumbers;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// The script must print its result as plain numbers, since whatever it prints is parsed into the
// vector.
std::vector<double> Numpy(const std::string& script) {
  return ParseNumbers(testsupport::RunPython("import numpy as np\n" + script));
}

// Real and imaginary parts of entries 1..n of column c of %Z, one
// "tag" line per entry.
std::string ShowColumn(const std::string& tag, int column, int n) {
  // Real and imaginary parts come back interleaved: entry i has its real part at index 2(i - 1)
  // and its imaginary part right after it. The numpy scripts print complex values in the same
  // order.
  return "DO i=1," + std::to_string(n) + "\n  DISPLAY \"" + tag + "\" *.################ %REAL(%Z(i," +
         std::to_string(column) + ")) %IMAG(%Z(i," + std::to_string(column) + "))\nEND DO\n";
}

// x and z repeat the program's formulas, with arange(1, 17) for T = 1..16, and must change
// together with them. The text ends after the definition of show(), so a test appends the call it
// needs.
const char* kSignal = "x = np.sin(0.7*np.arange(1, 17)) + 0.01*np.arange(1, 17)**2\n"
                      "z = x + 1j*np.cos(1.3*np.arange(1, 17))\n"
                      "def show(v):\n"
                      "    print(' '.join(repr(float(t)) for c in v for t in (c.real, c.imag)))\n";

TEST(SpectralOracle, TransformsAgreeWithNumpyAndInvert) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  ProgramFolder folder;
  // Series 2 is the transform of x and series 3 its inverse, which must give x back. Series 4 and
  // 5 are filled with (7, 8) beforehand, so entries that a shorter range or WIDTH=3 leaves alone
  // can be recognised. Series 6 is transformed onto itself, which also tests that input and output
  // may be the same series.
  const ProgramResult r = folder.Run(
      "ALLOCATE 16\nFRE 6 16\nSET x = SIN(0.7*T) + 0.01*T^2\nRTO 1 16\n# x\n# 1\n"
      "DISPLAY \"nobs\" %NOBS %ROWS(%Z) %COLS(%Z)\n"
      "FFT 1 * * 2\nIFT 2 * * 3\n"
      "CSET 4 = %CMPLX(7.0,8.0)\nFFT 1 1 15 4\n"
      "CSET 5 = %CMPLX(7.0,8.0)\nFFT(WIDTH=3) 1 * * 5\n"
      "CSET 6 = %CMPLX(SIN(0.7*T)+0.01*T^2,COS(1.3*T))\nIFT(WIDTH=3) 6 * * 6\n"
      "SET back = 0.0\nCTO 1 16\n# 3\n# back\n"
      "DO i=1,16\n  DISPLAY \"back\" *.################ back(i) x(i)\nEND DO\n" +
      ShowColumn("fft", 2, 16) + ShowColumn("ift", 3, 16) + ShowColumn("part", 4, 16) + ShowColumn("wide", 5, 16) +
      ShowColumn("cift", 6, 3));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  ExpectAllNear(TaggedNumbers(r.output, "nobs"), {16, 16, 6}, 0, 0, "%NOBS and %Z");
  ExpectAllNear(TaggedNumbers(r.output, "fft"), Numpy(std::string(kSignal) + "show(np.fft.fft(x))"), 0, 1e-10, "FFT");
  // x + 0j because the round trip must also bring the imaginary parts back to zero.
  ExpectAllNear(TaggedNumbers(r.output, "ift"), Numpy(std::string(kSignal) + "show(x + 0j)"), 0, 1e-12, "IFT");
  // A transform of 15 points has other frequencies than one of 16, so it is computed afresh from
  // x[:15] and not cut from the full result. Entry 16 must still hold the (7, 8) put there before.
  std::vector<double> part = Numpy(std::string(kSignal) + "show(np.fft.fft(x[:15]))");
  part.insert(part.end(), {7.0, 8.0});
  ExpectAllNear(TaggedNumbers(r.output, "part"), part, 0, 1e-10, "15 points");
  std::vector<double> wide = Numpy(std::string(kSignal) + "show(np.fft.fft(x)[:3])");
  // WIDTH=3 writes entries 1 to 3 of the full 16-point transform; the other 13 keep their filling.
  for (int k = 3; k < 16; ++k) wide.insert(wide.end(), {7.0, 8.0});
  ExpectAllNear(TaggedNumbers(r.output, "wide"), wide, 0, 1e-10, "WIDTH=3");
  // numpy's ifft divides by the number of points, so this also checks the scale of IFT. Only the
  // first three entries are shown and compared.
  ExpectAllNear(TaggedNumbers(r.output, "cift"), Numpy(std::string(kSignal) + "show(np.fft.ifft(z)[:3])"), 0, 1e-12, "IFT WIDTH=3 of a complex series");
  const std::vector<double> back = TaggedNumbers(r.output, "back");
  // 16 lines of two numbers, the value copied back to the real series and the original x.
  ASSERT_EQ(back.size(), 32u);
  for (std::size_t i = 0; i < back.size(); i += 2) EXPECT_NEAR(back[i], back[i + 1], 1e-12) << i;
}

// The periodogram of a cosine at frequency 5/64: 1024 at entries 6 and 60.
TEST(SpectralOracle, PeriodogramOfACosine) {
  ProgramFolder folder;
  // T - 1 makes the cosine start at phase zero, and it completes exactly 5 cycles in 64 entries,
  // so nothing leaks into other frequencies. Its transform is 64 / 2 = 32 at the two matching
  // ordinates, and the periodogram there is 32 squared, 1024.
  const ProgramResult r = folder.Run(
      "ALLOCATE 64\nFRE 3 64\nSET c = COS(2*%PI*5*(T-1)/64)\nRTO\n# c\n# 1\nFFT 1\n"
      "CMU 1 1 * * 2\nCXT(NOPRINT) 2\nDISPLAY \"max\" %MAXIMUM %MAXENT\n"
      "POL 1 * * 3\nCXT(NOPRINT,PART=ABS) 3\nDISPLAY \"mod\" %MAXIMUM %MAXENT\n" +
      ShowColumn("per", 2, 64));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // Entries 6 and 60 tie but for rounding, which picks either.
  const std::vector<double> max = TaggedNumbers(r.output, "max"), mod = TaggedNumbers(r.output, "mod");
  ASSERT_EQ(max.size(), 2u);
  ASSERT_EQ(mod.size(), 2u);
  EXPECT_NEAR(max[0], 1024, 1e-9);
  EXPECT_TRUE(max[1] == 6 || max[1] == 60) << max[1];
  EXPECT_NEAR(mod[0], 32, 1e-12);
  EXPECT_TRUE(mod[1] == 6 || mod[1] == 60) << mod[1];
  const std::vector<double> per = TaggedNumbers(r.output, "per");
  ASSERT_EQ(per.size(), 128u);
  // k counts from 0 and entries from 1: k = 5 is entry 6, and its mirror image k = 64 - 5 = 59 is
  // entry 60.
  for (int k = 0; k < 64; ++k) {
    EXPECT_NEAR(per[2 * k], k == 5 || k == 59 ? 1024.0 : 0.0, 1e-9) << k;
    // Compared exactly: the imaginary part of the periodogram has to be zero, with no rounding
    // residue.
    EXPECT_EQ(per[2 * k + 1], 0.0) << k;
  }
}

// Circular means of 7 neighbours without ordinate 0, against numpy.
TEST(SpectralOracle, WindowAveragesCircularNeighbours) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  ProgramFolder folder;
  // The first WIN has no options and is expected to use a flat window of width 7 for these 100
  // ordinates. Series 2 is displayed before the tent window overwrites it.
  const ProgramResult r = folder.Run(
      "FRE 2 100\nCSET 1 = %CMPLX(SIN(0.3*T)+T/50.0,COS(0.11*T*T))\n"
      "WIN 1 * * 2\nDISPLAY \"edf\" *.################ %EDF %EBW\n" + ShowColumn("win", 2, 100) +
      "WIN(TYPE=TENT,WIDTH=5) 1 * * 2\nDISPLAY \"tedf\" *.################ %EDF\n" + ShowColumn("tent", 2, 100));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // Seven equal weights give (7)^2 / 7 = 7 for %EDF, and the bandwidth is 7 steps of pi / 100.
  ExpectAllNear(TaggedNumbers(r.output, "edf"), {7.0, 7.0 * std::numbers::pi / 100}, 0, 1e-13, "%EDF %EBW");
  // win() takes one side of a symmetric window, the centre weight first, so four weights make a
  // width of 7. Index 0 is left out of both the sum and the total weight: at k = 0 the flat window
  // averages the six entries 97, 98, 99, 1, 2 and 3 (counted from 0) and divides by 6, not 7.
  const std::string model =
      "t = np.arange(1, 101); z = np.sin(0.3*t) + t/50.0 + 1j*np.cos(0.11*t*t)\n"
      "def win(w):\n"
      "    h = len(w) - 1; out = []\n"
      "    for k in range(100):\n"
      "        s = 0j; tot = 0.0\n"
      "        for j in range(-h, h + 1):\n"
      "            at = (k + j) % 100\n"
      "            if at == 0: continue\n"
      "            s += w[abs(j)]*z[at]; tot += w[abs(j)]\n"
      "        out.append(s/tot)\n"
      "    print(' '.join(repr(float(v)) for c in out for v in (c.real, c.imag)))\n";
  ExpectAllNear(TaggedNumbers(r.output, "win"), Numpy(model + "win([1.0]*4)"), 0, 1e-12, "flat width 7");
  // A tent of width 5 falls by thirds from the centre: 1, 2/3, 1/3, and would reach zero at
  // distance 3.
  ExpectAllNear(TaggedNumbers(r.output, "tent"), Numpy(model + "win([1.0, 2/3, 1/3])"), 0, 1e-12, "tent width 5");
  // (1 + 2 (2/3 + 1/3))^2 / (1 + 2 (4/9 + 1/9)) = 9 / (19/9).
  ExpectAllNear(TaggedNumbers(r.output, "tedf"), {81.0 / 19.0}, 0, 1e-13, "tent %EDF");
}

TEST(SpectralOracle, TaperWeightsAndFactors) {
  ProgramFolder folder;
  // Only entries 3 to 102 are set, so the taper must fit itself to the non-zero stretch and not to
  // all 104 entries. The value (1, -2) shows the weight in both parts.
  const ProgramResult r = folder.Run(
      "FRE 3 104\nCSET 1 3 102 = %CMPLX(1.0,-2.0)\n"
      "TAP 1 * * 2\nDISPLAY \"tap\" *.################ %KAPPA %SCALETAP\n"
      "DO i=1,104\n  DISPLAY \"w\" *.################ %REAL(%Z(i,2)) %IMAG(%Z(i,2))\nEND DO\n"
      "TAP(AFF=60) 1 * * 3\nDISPLAY \"aff\" *.################ %SCALETAP\n"
      "TAP(TYPE=COS) 1 * * 3\nDISPLAY \"cos\" *.################ %KAPPA %REAL(%Z(3,3)) %REAL(%Z(12,3)) %REAL(%Z(102,3))\n");
  // %SCALETAP is the sum of squared weights: 50 ones plus 2 * 25 * 26 * 51 / 6 / 625 = 17.68 from
  // the two ramps. %KAPPA is the mean fourth power over the squared mean square; a linear ramp
  // averages 1/5 and 1/3, so with half the entries tapered it is 0.6 / (2/3)^2 = 1.35.
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // Entries 3..102 are the 100 non-zero ones: 25 tapered at each end.
  ExpectAllNear(TaggedNumbers(r.output, "tap"), {1.35, 67.68}, 0, 1e-12, "%KAPPA %SCALETAP");
  const std::vector<double> w = TaggedNumbers(r.output, "w");
  ASSERT_EQ(w.size(), 208u);
  for (int j = 0; j < 100; ++j) {
    // j counts the non-zero entries from 0. The ramp rises from 1/25 at j = 0 to 1 at j = 24, is
    // flat up to j = 75, where (100 - 75) / 25 is again 1, and falls to 1/25 at j = 99.
    const double p = j < 25 ? (j + 1) / 25.0 : j >= 75 ? (100 - j) / 25.0 : 1.0;
    // Entry 3 is index 2 of the series, hence j + 2, and each entry takes two numbers.
    EXPECT_NEAR(w[2 * (j + 2)], p, 1e-15) << j;
    EXPECT_NEAR(w[2 * (j + 2) + 1], -2.0 * p, 1e-15) << j;
  }
  // 50 at each end: 2 sum (j/50)^2 for j = 1..50.
  ExpectAllNear(TaggedNumbers(r.output, "aff"), {2.0 * 50 * 51 * 101 / 6.0 / 2500.0}, 0, 1e-12, "AFF=60");
  // The same ratio for the cosine bell, with a quarter of the entries tapered at each end. Over
  // the bell the fourth power averages 35/128 and the square 3/8, so the losses are 2 (1 - 35/128)
  // = 1.453125 and 2 (1 - 3/8) = 1.25 times 0.25.
  const double kappa = (1 - 1.453125 * 0.25) / std::pow(1 - 1.25 * 0.25, 2);
  // Entries 3 and 102 are the first and last non-zero ones and share the weight of j = 1; entry 12
  // is j = 10.
  ExpectAllNear(TaggedNumbers(r.output, "cos"), {kappa, (1 - std::cos(std::numbers::pi / 25)) / 2, (1 - std::cos(10 * std::numbers::pi / 25)) / 2,
               (1 - std::cos(std::numbers::pi / 25)) / 2}, 0, 1e-15, "cosine bell");
}

TEST(SpectralOracle, TransferFunctionOfAnEquation) {
  if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "numpy missing";
  ProgramFolder folder;
  const ProgramResult r = folder.Run(
      "ALLOCATE 32\nSET x = T\nFRE 2 32\n"
      "DECLARE VECTOR b(2)\nCOMPUTE b(1) = 0.5\nCOMPUTE b(2) = -0.3\nEQUATION(COEFFS=b) e x\n# x{1} x{2}\n"
      "TRF(EQUATION=e) 1\n" + ShowColumn("ar", 1, 32) +
      "DECLARE VECTOR m(2)\nCOMPUTE m(1) = 0.4\nCOMPUTE m(2) = 0.25\nEQUATION(COEFFS=m) g x\n# x{1} %MVGAVGE{1}\n"
      "TRF(EQUATION=g) 2\n" + ShowColumn("ma", 2, 32));
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // The lags move to the left side with their signs reversed: x = 0.5 x{1} - 0.3 x{2} + e becomes
  // the filter 1, -0.5, 0.3. Padded with zeros to 32 points, its transform is the transfer
  // function at each ordinate.
  ExpectAllNear(TaggedNumbers(r.output, "ar"), Numpy("a = np.zeros(32); a[:3] = [1, -0.5, 0.3]\n"
                    "print(' '.join(repr(float(v)) for c in np.fft.fft(a) for v in (c.real, c.imag)))"), 0, 1e-13, "AR filter");
  // With a moving average term the transfer function is a quotient: the autoregressive filter 1,
  // -0.4 over the moving average filter 1, 0.25, which keeps its sign.
  ExpectAllNear(TaggedNumbers(r.output, "ma"), Numpy("a = np.zeros(32); a[:2] = [1, -0.4]; d = np.zeros(32); d[:2] = [1, 0.25]\n"
                    "print(' '.join(repr(float(v)) for c in np.fft.fft(a)/np.fft.fft(d) for v in (c.real, c.imag)))"), 0, 1e-13, "ARMA filter");
}

// Running sums, sampling, folding and division by zero, checked by hand.
TEST(SpectralOracle, SumsSamplesFoldsAndDivision) {
  ProgramFolder folder;
  // The steps share series and depend on their order: series 2 is shown before CDI overwrites it,
  // and CDI divides by the folded series 4, in which CZE has just cleared entry 3.
  const ProgramResult r = folder.Run(
      "FRE 4 10\nCSET 1 = %CMPLX(T,1.0)\n"
      "CAC(STANDARDIZE) 1 * * 2\nDISPLAY \"cac\" *.################ %REAL(%Z(1,2)) %IMAG(%Z(1,2)) %REAL(%Z(10,2)) %IMAG(%Z(10,2))\n"
      "CSA(INTERVAL=0) 1 * * 3\nDISPLAY \"csa\" %REAL(%Z(1,3)) %REAL(%Z(10,3))\n"
      "CSA(INTERVAL=3) 1 * * 3 2\nDISPLAY \"third\" %REAL(%Z(2,3)) %REAL(%Z(3,3)) %REAL(%Z(4,3)) %REAL(%Z(5,3))\n"
      "CZE 4\nFOL(FACTOR=2) 1 * * 4\n"
      "DO i=1,6\n  DISPLAY \"fol\" %REAL(%Z(i,4)) %IMAG(%Z(i,4))\nEND DO\n"
      "CZE 4 3 3\nCDI 1 4 1 3 2\nDISPLAY \"cdi\" *.################ %REAL(%Z(1,2)) %IMAG(%Z(1,2)) %REAL(%Z(3,2)) %IMAG(%Z(3,2))\n");
  ASSERT_EQ(r.status, 0) << r.output << r.errors;
  // Total (55, 10): the first sum (1, 1) / (55, 10) and the last 1.
  const double d = 55.0 * 55.0 + 100.0;
  ExpectAllNear(TaggedNumbers(r.output, "cac"), {(55.0 + 10.0) / d, (55.0 - 10.0) / d, 1.0, 0.0}, 0, 1e-15, "CAC");
  ExpectAllNear(TaggedNumbers(r.output, "csa"), {1, 10}, 0, 0, "CSA copies");
  // Entries 1, 4, 7 and 10 of series 1 are packed together from entry 2 of series 3 on.
  ExpectAllNear(TaggedNumbers(r.output, "third"), {1, 4, 7, 10}, 0, 0, "every third");
  // Factor 2 folds ten entries into five by adding entries five apart: 1 + 6 = 7, 2 + 7 = 9, up to
  // 5 + 10 = 15, each with an imaginary part of 1 + 1 = 2. Entry 6 lies beyond the folded length
  // and is zero.
  ExpectAllNear(TaggedNumbers(r.output, "fol"), {7, 2, 9, 2, 11, 2, 13, 2, 15, 2, 0, 0}, 0, 0, "FOL");
  // (1, 1) / (7, 2) = (9, 5) / 53; series 4 is (0, 0) at entry 3, which
  // gives (0, 0).
  ExpectAllNear(TaggedNumbers(r.output, "cdi"), {9.0 / 53.0, 5.0 / 53.0, 0, 0}, 0, 1e-15, "CDI");
}

}  // namespace
