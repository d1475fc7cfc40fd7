// NNLEARN and NNTEST run as programs from a given starting network; the
// test's script trains the same network by the back-propagation rule
// (adaptive per-weight rates, momentum, the best epoch kept) and runs the
// forward pass with the stored scaling, and both must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ExpectAllNear;
using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 30 entries of two inputs and a smooth output; a starting network of 3
// hidden units (13 weights) in a memory vector of 31.
const char kScript[] =
    "import numpy as np\n"
    "rs = np.random.RandomState(230)\n"
    "N, I, H = 30, 2, 3\n"
    "x = rs.uniform(-2.0, 2.0, (I, N))\n"
    "t = np.tanh(x[0]) + 0.3 * x[1] ** 2\n"
    "w0 = rs.uniform(-0.8, 0.8, H * (I + 1) + H + 1)\n"
    "with open('d.csv', 'w') as f:\n"
    "    f.write('x1,x2,y\\n')\n"
    "    for r in zip(x[0], x[1], t): f.write(','.join(map(repr, r)) + '\\n')\n"
    "def scaled(v):\n"
    "    lo, hi = v.min(), v.max()\n"
    "    return (v - lo) / (hi - lo), lo, hi\n"
    "xs = np.array([scaled(v)[0] for v in x])\n"
    "ts, tlo, thi = scaled(t)\n"
    "f = lambda s: 1.0 / (1.0 + np.exp(-s))\n"
    "def forward(w, n, xm):\n"
    "    hw = w[:H * (I + 1)].reshape(H, I + 1); ow = w[H * (I + 1):]\n"
    "    yh = f(hw[:, 0] + hw[:, 1:] @ xm[:, n])\n"
    "    return yh, f(ow[0] + ow[1:] @ yh)\n"
    "def train(mode, kappa, phi, mu, limit):\n"
    "    w = w0.copy(); W = len(w)\n"
    "    g = np.zeros(W); b = np.zeros(W); eta = np.full(W, kappa); d = np.zeros(W)\n"
    "    def update():\n"
    "        for k in range(W):\n"
    "            if b[k] * g[k] < 0:\n"
    "                eta[k] *= phi; d[k] = -d[k]; b[k] = 0.0\n"
    "            else:\n"
    "                if eta[k] < 1e-8: eta[k] /= phi\n"
    "                elif eta[k] <= 1000 and b[k] != 0: eta[k] += kappa\n"
    "                b[k] = g[k]; d[k] = mu * d[k] - (1 - mu) * eta[k] * g[k]\n"
    "            w[k] += d[k]; g[k] = 0.0\n"
    "    best, epochs, saved = 1e6, 0, None\n"
    "    while True:\n"
    "        s = 0.0\n"
    "        for n in range(N):\n"
    "            yh, y = forward(w, n, xs)\n"
    "            ow = w[H * (I + 1):]\n"
    "            dk = y * (1 - y) * (y - ts[n])\n"
    "            go = np.concatenate([[dk], yh * dk])\n"
    "            dh = yh * (1 - yh) * ow[1:] * dk\n"
    "            gh = np.column_stack([dh, np.outer(dh, xs[:, n])]).ravel()\n"
    "            g[:] += np.concatenate([gh, go])\n"
    "            if mode == 2: update()\n"
    "            s += (y - ts[n]) ** 2\n"
    "        mse = s / N\n"
    "        if epochs == 0 or mse < best: saved, best = w.copy(), mse\n"
    "        if mode == 1: update()\n"
    "        epochs += 1\n"
    "        if not (epochs <= limit): break\n"
    "    return saved, best\n";

class NeuralNetOracleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy"})) GTEST_SKIP() << "no python3 with numpy";
  }
  // Each call runs kScript again and rewrites d.csv with the same numbers from seed 230. A test
  // must call it once before folder_.Run, both for the file and for the starting weights w0.
  std::vector<double> Python(const std::string& body) {
    return testsupport::ParseNumbers(
        testsupport::RunPython("import os\nos.chdir('" + folder_.path() + "')\n" + kScript + body));
  }
  // Builds the program line that fills sav with an untrained network: 12 leading entries, the 13
  // weights and 6 zeros make the declared 31. The weights thus sit in sav(13) to sav(25), the
  // places Show reads.
  static std::string Start(const std::vector<double>& w0) {
    std::ostringstream out;
    // With 17 digits the program starts from exactly the weights the script uses; a rounded start
    // would add its own difference to every epoch.
    out.precision(17);
    out << "COMPUTE sav = ||1001.0,2.0,3.0,1.0,0.0,1.0,0.0,0.0,0.0,0.0,0.0,0.0";
    for (double v : w0) out << "," << v;
    out << ",0.0,0.0,0.0,0.0,0.0,0.0||\n";
    return out.str();
  }
  // %SIGMASQ and the 13 stored weights, on tagged lines of at most five
  // values (a longer line wraps).
  static std::string Show(const std::string& tag) {
    std::string lines = "DISPLAY \"" + tag + "_0\" *.################ %SIGMASQ\n";
    for (int part = 0; part < 3; ++part) {
      lines += "DISPLAY \"" + tag + "_" + std::to_string(part + 1) + "\" *.################";
      // The parts cover sav(13) to sav(17), sav(18) to sav(22) and sav(23) to sav(25); min stops
      // the last one at the final weight.
      for (int i = 13 + 5 * part; i <= std::min(25, 17 + 5 * part); ++i) lines += " sav(" + std::to_string(i) + ")";
      lines += "\n";
    }
    return lines;
  }
  // Joins the four tagged lines of Show again: %SIGMASQ first, then the 13 weights, 14 numbers in
  // the order of the script's print(best, *w).
  static std::vector<double> Shown(const std::string& output, const std::string& tag) {
    std::vector<double> all;
    for (int part = 0; part < 4; ++part) {
      const std::vector<double> some = TaggedNumbers(output, tag + "_" + std::to_string(part));
      all.insert(all.end(), some.begin(), some.end());
    }
    return all;
  }
  ProgramFolder folder_;
};

TEST_F(NeuralNetOracleTest, BackPropagationKeepsTheBestEpochAndNntestUnscalesItsOutputs) {
  // This call also writes the d.csv that the program opens below.
  const std::vector<double> w0 = Python("print(*w0)");
  ASSERT_EQ(w0.size(), 13u);
  std::string body =
      "ALLOCATE 30\nOPEN DATA d.csv\nDATA(FORMAT=CDF,ORG=COL) 1 30 X1 X2 Y\n"
      "DECLARE VECTOR sav(31)\n" + Start(w0);
  // CVCRIT is so small that the epoch limit ends the run, as in train(), which has no other stop.
  // Since train() tests epochs <= limit after counting, ITERATIONS=6 means seven passes over the
  // data.
  body += "NNLEARN(NOTRACE,HIDDEN=3,ITERATIONS=6,CVCRIT=1.0e-30,KAPPA=0.2,MU=0.3,SAVE=sav)\n# x1 x2\n# y\n";
  // The first run leaves its trained weights in sav, so Start must fill it again before the second
  // run, or that run would continue from them.
  body += Show("epoch") + Start(w0);
  // MODE=EXAMPLE updates after every entry instead of once an epoch. No MU is given here and no
  // PHI in the run above; the script takes 0.0 and 0.5 for them.
  body += "NNLEARN(NOTRACE,HIDDEN=3,ITERATIONS=4,CVCRIT=1.0e-30,KAPPA=0.05,PHI=0.6,MODE=EXAMPLE,SAVE=sav)\n# x1 x2\n# y\n";
  // NNTEST reads sav as the second run left it, so the fits are compared with the script's second
  // w.
  body += Show("example") + "SET fit = 0.0\nNNTEST / sav\n# x1 x2\n# fit\n";
  body += "DISPLAY \"fit\" *.################ fit(1) fit(7) fit(30)\n";
  // The validation error is on the scaled output: the script compares the raw network output with
  // ts, not with t.
  body += "NNTEST(VALIDATE) / sav\n# x1 x2\n# y\nDISPLAY \"mse\" *.################ %FUNCVAL\n";
  const ProgramResult r = folder_.Run(body);
  ASSERT_EQ(r.status, 0) << r.errors << r.output;

  // In epoch mode train() stores the weights before the update, the ones that gave the error. In
  // example mode the error is gathered while the weights move and the stored ones are those at the
  // end of the pass. The fits are scaled back with the range of t, and the indices 0, 6 and 29 are
  // the entries 1, 7 and 30.
  const std::vector<double> want = Python(
      "w, best = train(1, 0.2, 0.5, 0.3, 6)\n"
      "print(best, *w)\n"
      "w, best = train(2, 0.05, 0.6, 0.0, 4)\n"
      "print(best, *w)\n"
      "print(*[forward(w, n, xs)[1] * (thi - tlo) + tlo for n in (0, 6, 29)])\n"
      "print(np.mean([(forward(w, n, xs)[1] - ts[n]) ** 2 for n in range(N)]))\n");
  // Two blocks of one error and 13 weights, three fits and one validation error; the iterator
  // ranges below rely on these 32 numbers.
  ASSERT_EQ(want.size(), 14u + 14u + 3u + 1u);
  ExpectAllNear(Shown(r.output, "epoch"), {want.begin(), want.begin() + 14}, 1e-10, 1e-13, r.output);
  ExpectAllNear(Shown(r.output, "example"), {want.begin() + 14, want.begin() + 28}, 1e-10, 1e-13, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "fit"), {want.begin() + 28, want.begin() + 31}, 1e-10, 1e-13, r.output);
  ExpectAllNear(TaggedNumbers(r.output, "mse"), {want.begin() + 31, want.end()}, 1e-10, 1e-13, r.output);
}

// Under the debug switch every update of the learning rule prints one line
// per weight: unit and place in the unit (from 1), the new weight, the
// derivative, the smoothed derivative, the rate and the change. Two epochs
// (ITERATIONS=1) update all 13 weights twice; with the switch off again
// nothing is printed.
TEST_F(NeuralNetOracleTest, TheDebugSwitchTracesEveryWeightUpdate) {
  const std::vector<double> w0 = Python("print(*w0)");
  ASSERT_EQ(w0.size(), 13u);
  const std::string learn = "NNLEARN(NOTRACE,HIDDEN=3,ITERATIONS=1,CVCRIT=1.0e-30,KAPPA=0.2,MU=0.3,SAVE=sav)\n# x1 x2\n# y\n";
  // The second NNLEARN repeats the first from the same start with the switch off. Any line it
  // traced would make got longer than the 208 numbers expected.
  const ProgramResult r = folder_.Run(
      "ALLOCATE 30\nOPEN DATA d.csv\nDATA(FORMAT=CDF,ORG=COL) 1 30 X1 X2 Y\nDECLARE VECTOR sav(31)\n" + Start(w0) +
      "DEBUG(MEMORY)\n" + learn + "DEBUG(NOMEMORY)\n" + Start(w0) + learn);
  ASSERT_EQ(r.status, 0) << r.errors << r.output;
  std::vector<double> got;
  std::istringstream lines(r.output);
  for (std::string line; std::getline(lines, line);) {
    // The %7s below stores at most seven characters and the ending zero, which fills this buffer
    // exactly.
    char kind[8] = {};
    long unit = 0, place = 0;
    double v[5];
    // Only a line that yields all eight fields counts as a trace line; others are passed over. The
    // blanks in the format match any run of blanks, so column widths do not matter.
    if (std::sscanf(line.c_str(), "%7s %ld, Weight %ld, New Coeff %lf, Deriv %lf, SmoothD %lf, Learn %lf, Change %lf",
                    kind, &unit, &place, &v[0], &v[1], &v[2], &v[3], &v[4]) != 8)
      continue;
    // The unit's kind becomes 1 for Output and 0 for anything else, to match int(out) in the
    // script.
    got.push_back(std::string(kind) == "Output" ? 1.0 : 0.0);
    got.insert(got.end(), {static_cast<double>(unit), static_cast<double>(place), v[0], v[1], v[2], v[3], v[4]});
  }
  // Weights 0 to 8 belong to the hidden units, three each, and 9 to 12 to the output unit: k = 4
  // is hidden unit 2, place 2, and k = 11 is output unit 1, place 3. The print comes after the
  // update but before g[k] is cleared, so it shows the derivative just used. In the first epoch b
  // is zero, so the rate stays 0.2 and the change is -0.7 * 0.2 = -0.14 times the derivative.
  const std::vector<double> want = Python(
      "W = len(w0); w = w0.copy(); kappa, phi, mu = 0.2, 0.5, 0.3\n"
      "g = np.zeros(W); b = np.zeros(W); eta = np.full(W, kappa); d = np.zeros(W)\n"
      "for epoch in range(2):\n"
      "    for n in range(N):\n"
      "        yh, y = forward(w, n, xs)\n"
      "        ow = w[H * (I + 1):]\n"
      "        dk = y * (1 - y) * (y - ts[n])\n"
      "        dh = yh * (1 - yh) * ow[1:] * dk\n"
      "        g += np.concatenate([np.column_stack([dh, np.outer(dh, xs[:, n])]).ravel(), [dk], yh * dk])\n"
      "    for k in range(W):\n"
      "        if b[k] * g[k] < 0:\n"
      "            eta[k] *= phi; d[k] = -d[k]; b[k] = 0.0\n"
      "        else:\n"
      "            if eta[k] <= 1000 and b[k] != 0: eta[k] += kappa\n"
      "            b[k] = g[k]; d[k] = mu * d[k] - (1 - mu) * eta[k] * g[k]\n"
      "        w[k] += d[k]\n"
      "        out = k >= H * (I + 1); at = k - H * (I + 1) if out else k; stride = H + 1 if out else I + 1\n"
      "        print(int(out), at // stride + 1, at % stride + 1, w[k], g[k], b[k], eta[k], d[k])\n"
      "        g[k] = 0.0\n");
  // Two epochs of 13 weights with eight numbers each, 208 in all.
  ASSERT_EQ(want.size(), 2u * 13u * 8u);
  // Six decimals printed.
  ExpectAllNear(got, want, 0.0, 5.1e-7, r.output);
}

}  // namespace
