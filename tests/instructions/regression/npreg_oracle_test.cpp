// NPREG run as programs on data that numpy writes; the fitted curves are
// recomputed by the test's own script from the textbook formulas
// (Nadaraya-Watson with each kernel, the k-nearest-neighbour mean, the
// tricube-weighted local line) at the same grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 80 entries of a noisy sine with w as weights; the grid has 25 points.
const char kNpregData[] =
    "rs = np.random.RandomState(131)\n"
    "n = 80\n"
    "x = rs.uniform(0.0, 6.0, n)\n"
    "y = np.sin(x) + rs.normal(0.0, 0.3, n)\n"
    "w = rs.uniform(0.5, 2.0, n)\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x,y,w\\n')\n"
    "    for r in zip(x, y, w): f.write(','.join(map(repr, r)) + '\\n')\n"
    "G = np.linspace(x.min(), x.max(), 25)\n"
    "s = np.sort(x)\n"
    "def q(p):\n"
    "    a = (n - 1) * p + 1e-10\n"
    "    i = int(np.floor(a)); r = a - i - 1e-10\n"
    "    return (1 - r) * s[i] + r * s[i + 1] if r > 1e-11 and i < n - 1 else s[i]\n"
    "h0 = n ** -0.2 * 0.79 * (q(0.75) - q(0.25))\n"
    "def K(code, u):\n"
    "    a = np.abs(u)\n"
    "    if code == 1: return np.where(a < 1, 1 - u * u, 0.0)\n"
    "    if code == 2: return np.where(a < 1, 1 - a, 0.0)\n"
    "    if code == 3: return np.exp(-u * u / 2)\n"
    "    if code == 4: return np.exp(u) / (1 + np.exp(u)) ** 2\n"
    "    if code == 5: return np.where(a < 1, 0.5, 0.0)\n"
    "    return np.where(a < 0.5, 4 / 3 - 8 * u * u * (1 - a), np.where(a < 1, 8 / 3 * (1 - a) ** 3, 0.0))\n"
    "def nw(code, h, wt):\n"
    "    out = []\n"
    "    for g in G:\n"
    "        k = K(code, (x - g) / h) * wt\n"
    "        out.append(np.nan if k.sum() == 0 else (k * y).sum() / k.sum())\n"
    "    return out\n"
    // The k nearest points of each grid point, x sorted (the grid ascends).
    "def windows(f):\n"
    "    order = np.argsort(x, kind='stable'); xs, ys = x[order], y[order]\n"
    "    k = max(1, int(n * f))\n"
    "    for g in G:\n"
    "        d = np.abs(xs - g)\n"
    "        lo = min(range(n - k + 1), key=lambda i: (max(d[i], d[i + k - 1]), i))\n"
    "        yield g, xs[lo:lo + k], ys[lo:lo + k]\n"
    "def nn(f):\n"
    "    return [wy.mean() for g, wx, wy in windows(f)]\n"
    "def loess(f):\n"
    "    out = []\n"
    "    for g, wx, wy in windows(f):\n"
    "        d = max(g - wx[0], wx[-1] - g)\n"
    "        wt = (1 - (np.abs(wx - g) / d) ** 3) ** 3\n"
    "        b = np.polyfit(wx, wy, 1, w=np.sqrt(wt))\n"
    "        out.append(b[0] * g + b[1])\n"
    "    return out\n"
    "def show(v): print(' '.join('NA' if np.isnan(a) else repr(a) for a in v))\n";

// The 80 is n in kNpregData and has to change with it. The file is named without a folder, and
// Python writes it into folder_.path().
const char kNpregLoad[] =
    "ALLOCATE 80\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 80 X Y W\n";

// Both sides of a comparison work in folder_: Python writes d.csv there and the program reads it.
// GoogleTest builds a new fixture object for each test, so no test sees files that another one
// left.
class NpregOracleTest : public testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running, so a machine without numpy reports a
  // skip and not a failed comparison.
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
  }
  // Each call is a new process that first replays kNpregData. The fixed seed gives the same x, y,
  // w, G and h0 every time, so values computed here belong to the d.csv the program read, even
  // though they come from another call. The chdir has to precede the data script, which opens
  // d.csv by its bare name.
  std::vector<double> Python(const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder_.path() +
                                                            "')\n" + kNpregData + script));
  }
  ProgramResult Run(const std::string& body) {
    // The empty script is run only for its side effect, the writing of d.csv. It has to come
    // before the program starts, and its result is dropped.
    Python("");
    ProgramResult r = folder_.Run(std::string(kNpregLoad) + body);
    // ASSERT_EQ needs a function that returns void, so a bad status is recorded here and the
    // caller still goes on to its comparisons.
    EXPECT_EQ(r.status, 0) << r.errors << r.output;
    return r;
  }
  // The fit series printed five values to a tagged line (a longer line
  // would wrap).
  static std::string ShowFit(const std::string& tag) {
    std::string lines;
    for (int part = 0; part < 5; ++part) {
      lines += "DISPLAY \"" + tag + "_" + std::to_string(part) + "\" *.################";
      // The entries run on across the parts: part 0 prints fit(1) to fit(5) and part 4 prints
      // fit(21) to fit(25). That is the 25 points of G, so a change of grid size has to change
      // both loops and the one in Fit.
      for (int i = 1; i <= 5; ++i) lines += " fit(" + std::to_string(5 * part + i) + ")";
      lines += "\n";
    }
    return lines;
  }
  // Undoes ShowFit: it reads tag_0 to tag_4 in that order, so element j of the result is fit(j +
  // 1). That is also the order in which the script's loops over G give their values.
  static std::vector<double> Fit(const std::string& output, const std::string& tag) {
    std::vector<double> all;
    for (int part = 0; part < 5; ++part) {
      const std::vector<double> some = TaggedNumbers(output, tag + "_" + std::to_string(part));
      all.insert(all.end(), some.begin(), some.end());
    }
    return all;
  }
  ProgramFolder folder_;
};

TEST_F(NpregOracleTest, KernelRegressionEqualsNadarayaWatsonForEveryKernel) {
  std::string body;
  // The position is what links the two sides: entry code - 1 has to name the kernel that K
  // computes for that code, so TRI at position 1 goes with code 2. PAR, code 6, is K's final
  // return. K may leave out constant factors, since they cancel in the ratio of the sums.
  const char* kernels[] = {"EPA", "TRI", "GAU", "LOG", "FLA", "PAR"};
  for (int code = 1; code <= 6; ++code) {
    const std::string tag = std::string("k") + std::to_string(code);
    // Every NPREG writes to the same series fit, so its values are displayed before the next one
    // replaces them. The tags k1 to k6 keep the six curves apart in the single output.
    body += std::string("NPREG(TYPE=") + kernels[code - 1] + ",MAX=25) y x / grid fit\n" + ShowFit(tag);
  }
  // One reading after the loop is enough for the script's side, because h0 depends only on x and n
  // and nw is given the same h0 for all six kernels.
  body += "DISPLAY \"h\" *.################ %EBW\n";
  const ProgramResult r = Run(body);
  for (int code = 1; code <= 6; ++code) {
    // Weights of one leave the kernel values as they are, which makes this the unweighted mean.
    const std::vector<double> want = Python("show(nw(" + std::to_string(code) + ", h0, np.ones(n)))");
    ExpectAllNear(Fit(r.output, "k" + std::to_string(code)), want, 1e-12, 1e-12, r.output);
  }
  ExpectAllNear(TaggedNumbers(r.output, "h"), Python("print(h0)"), 1e-14, 1e-12, r.output);
}

TEST_F(NpregOracleTest, WeightsSmoothingAndAGivenBandwidthEnterTheKernelSums) {
  // The first run tests two changes at once: w multiplies the kernel in both sums, and the
  // smoothing factor turns the bandwidth into 0.5 * h0. %EBW is displayed before the second NPREG,
  // which is given a bandwidth of its own.
  const ProgramResult r = Run(
      "NPREG(TYPE=GAU,MAX=25,WEIGHT=w,SMOOTHING=0.5) y x / grid fit\n" + ShowFit("smooth") +
      "DISPLAY \"h\" *.################ %EBW\n"
      "NPREG(TYPE=EPA,MAX=25,BANDWIDTH=0.2) y x / grid fit\n" + ShowFit("narrow"));
  ExpectAllNear(Fit(r.output, "smooth"), Python("show(nw(3, 0.5 * h0, w))"), 1e-12, 1e-12, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "h"), Python("print(0.5 * h0)"), 1e-14, 1e-12, r.output);
  // A bandwidth below the gaps between points leaves some grid points
  // without data: NA there.
  ExpectAllNear(Fit(r.output, "narrow"), Python("show(nw(1, 0.2, np.ones(n)))"), 1e-12, 1e-12, r.output);
}

TEST_F(NpregOracleTest, NeighbourMeansAndLocalLinesFollowTheirWindows) {
  // With 80 points the fractions 0.2 and 0.3 make windows of 16 and 24 points. The last run gives
  // no fraction and is compared with 0.5, a window of 40, so it pins the default.
  const ProgramResult r = Run(
      "NPREG(METHOD=NN,MAX=25,FRACTION=0.2) y x / grid fit\n" + ShowFit("nn") +
      "NPREG(METHOD=LOWESS,MAX=25,FRACTION=0.3) y x / grid fit\n" + ShowFit("low") +
      "NPREG(METHOD=LOWESS,MAX=25) y x / grid fit\n" + ShowFit("half"));
  ExpectAllNear(Fit(r.output, "nn"), Python("show(nn(0.2))"), 1e-12, 1e-12, r.output);
  // The script gets each local line from a least squares solve in polyfit, not from a plain mean,
  // and these curves are compared at 1e-9 where the means above use 1e-12.
  ExpectAllNear(Fit(r.output, "low"), Python("show(loess(0.3))"), 1e-9, 1e-12, r.output);
  ExpectAllNear(Fit(r.output, "half"), Python("show(loess(0.5))"), 1e-9, 1e-12, r.output);
}

// GRID=INPUT over a grid series that is not in order: every grid point
// gets the window of its own nearest neighbours, stored at its own entry.
TEST_F(NpregOracleTest, AnUnsortedInputGridGetsEachPointsOwnWindow) {
  // This line is put after kNpregData and replaces G. The function windows looks G up when it is
  // called, so nn and loess then follow the shuffled order. The seed makes the order the same in
  // the call that writes g.csv and in those that compute the expected curves.
  const char kShuffle[] = "G = G[np.random.RandomState(7).permutation(25)]\n";
  Python(std::string(kShuffle) +
         "with open('g.csv', 'w') as f:\n"
         "    f.write('gx\\n')\n"
         "    for v in G: f.write(repr(v) + '\\n')\n");
  // Run puts the loading of d.csv first, so g.csv is opened after x and y are in. The later
  // rewrite of d.csv by Run leaves g.csv alone. Only entries 1 to 25 of gx are filled, and those
  // are the ones ShowFit prints.
  const ProgramResult r = Run(
      "OPEN DATA g.csv\n"
      "DATA(FORMAT=CDF,ORG=COL) 1 25 gx\n"
      "NPREG(METHOD=NN,GRID=INPUT,FRACTION=0.2) y x / gx fit\n" + ShowFit("nn") +
      "NPREG(METHOD=LOWESS,GRID=INPUT,FRACTION=0.3) y x / gx fit\n" + ShowFit("low"));
  // The expected values are in shuffled order too, so a fit stored by sorted position would not
  // match.
  ExpectAllNear(Fit(r.output, "nn"), Python(std::string(kShuffle) + "show(nn(0.2))"), 1e-12, 1e-12, r.output);
  ExpectAllNear(Fit(r.output, "low"), Python(std::string(kShuffle) + "show(loess(0.3))"), 1e-9, 1e-12, r.output);
}

}  // namespace
