// STWISE run as programs on data numpy writes, against a selection the
// test's script makes by refitting every candidate model with numpy's
// least squares and testing it with scipy's F tail: the stepping lines
// (direction, P, variable) and the final coefficients, for each method.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/oracle.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramFolder;
using testsupport::ProgramResult;
using testsupport::TaggedNumbers;

// 60 entries: y depends strongly on x1, weakly on x2, not on x3 and x4;
// w equals y.
const char kStwiseData[] =
    "from scipy.stats import f as fdist\n"
    "rs = np.random.RandomState(3307)\n"
    "n = 60\n"
    "x1, x2, x3, x4 = (rs.normal(size=n) for _ in range(4))\n"
    "y = 1 + 2 * x1 + 0.3 * x2 + rs.normal(size=n)\n"
    "with open('d.csv', 'w') as fh:\n"
    "    fh.write('y,x1,x2,x3,x4\\n')\n"
    "    for r in zip(y, x1, x2, x3, x4): fh.write(','.join(map(repr, r)) + '\\n')\n"
    "cols = {'CONSTANT': np.ones(n), 'X1': x1, 'X2': x2, 'X3': x3, 'X4': x4, 'W': y}\n"
    "def rss(names):\n"
    "    if not names: return (y ** 2).sum()\n"
    "    X = np.column_stack([cols[c] for c in names])\n"
    "    s = ((y - X @ np.linalg.lstsq(X, y, rcond=None)[0]) ** 2).sum()\n"
    // A fit exact to rounding is exact.
    "    return s if s > 1e-20 * (y ** 2).sum() else 0.0\n"
    // One line per step: direction (1 in, 0 out), P, candidate number; then
    // the final coefficients in list order.
    "def select(cands, method='STE', sle=0.2, sls=0.2, force=0):\n"
    "    if method == 'STE' and sls < sle: sls = sle\n"
    "    inm = [i < force or method in ('BAC', 'GTO') for i in range(len(cands))]\n"
    "    model = lambda: [c for c, k in zip(cands, inm) if k]\n"
    "    steps = []\n"
    "    def back():\n"
    "        while True:\n"
    "            base = rss(model()); df = n - sum(inm)\n"
    "            trial = [(rss([c for j, c in enumerate(cands) if inm[j] and j != i]) - base, i)\n"
    "                     for i in range(force, len(cands)) if inm[i]]\n"
    "            if not trial: return\n"
    "            d, i = min(trial)\n"
    "            p = fdist.sf(df * d / base, 1, df) if base != 0 else 0.0\n"
    "            if p < sls: return\n"
    "            inm[i] = False; steps.append((0, p, i + 1))\n"
    "    if method == 'GTO':\n"
    "        for i in range(len(cands) - 1, force - 1, -1):\n"
    "            base = rss(model()); df = n - sum(inm)\n"
    "            d = rss([c for j, c in enumerate(cands) if inm[j] and j != i]) - base\n"
    "            p = fdist.sf(df * d / base, 1, df) if base != 0 else 0.0\n"
    "            if p < sls: break\n"
    "            inm[i] = False; steps.append((0, p, i + 1))\n"
    "    else:\n"
    "        while True:\n"
    "            if method != 'BAC':\n"
    "                base = rss(model()); df = n - sum(inm) - 1\n"
    "                trial = [(base - rss(model() + [cands[i]]), -i) for i in range(len(cands)) if not inm[i]]\n"
    "                if not trial or df <= 0: break\n"
    "                d, i = max(trial); i = -i\n"
    "                if d <= 0: break\n"
    "                r = base / d - 1\n"
    "                p = fdist.sf(df / r, 1, df) if r > 1e-12 else 0.0\n"
    "                if p >= sle: break\n"
    "                inm[i] = True; steps.append((1, p, i + 1))\n"
    "            if method != 'FOR': back()\n"
    "            if method == 'BAC': break\n"
    "    for s in steps: print(*s)\n"
    "    names = model()\n"
    "    X = np.column_stack([cols[c] for c in names])\n"
    "    print(*np.linalg.lstsq(X, y, rcond=None)[0])\n";

// Reads the d.csv that kStwiseData writes, so the script has to run in the same folder first. The
// 60 here must stay equal to the script's n. The series w is a copy of y, as W is in the script's
// cols, and serves as the candidate that fits exactly.
const char kStwiseLoad[] =
    "ALLOCATE 60\n"
    "OPEN DATA d.csv\n"
    "DATA(FORMAT=CDF,ORG=COL) 1 60 Y X1 X2 X3 X4\n"
    "SET w = y\n";

// The stepping lines as (1 in / 0 out, P, position of the variable in the
// card's list).
std::vector<double> SteppingLines(const std::string& output, const std::vector<std::string>& candidates) {
  // A flat list with three numbers for each step, in the order in which the script prints its
  // steps, so the two can be compared entry by entry.
  std::vector<double> out;
  std::istringstream in(output);
  std::string line;
  while (std::getline(in, line)) {
    char direction[8] = {}, variable[40] = {};
    double p = 0.0;
    // The blank at the start of the format matches any amount of leading space. A line that does
    // not give three conversions is no stepping line and is passed over. The widths 7 and 39 leave
    // room for the terminating null in the arrays of 8 and 40.
    if (std::sscanf(line.c_str(), " Stepping %7s with P=%lf Variable %39s", direction, &p, variable) != 3) continue;
    out.push_back(std::string(direction) == "In" ? 1.0 : 0.0);
    out.push_back(p);
    std::string name(variable);
    // The candidate lists are in upper case, so the printed name is raised before it is looked up.
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // Positions count from 1, as the script's i + 1 does. A name that is not in the list leaves 0,
    // which the script never prints, so the comparison then fails.
    double position = 0.0;
    for (std::size_t i = 0; i < candidates.size(); ++i)
      if (candidates[i] == name) position = static_cast<double>(i + 1);
    out.push_back(position);
  }
  return out;
}

// One selection, written twice: as options for STWISE and as a call of the script's select(). The
// two must state the same method and levels, or the comparison means nothing.
struct SelectionCase {
  const char* name;
  const char* options;
  // Serves both the card and the Python list, so the names have to be keys of the script's cols.
  // The order matters too, because steps are reported by position.
  std::vector<std::string> candidates;
  const char* python;  // the call of select()
};

class StwiseOracleTest : public testing::Test {
 protected:
  // A skip raised in SetUp keeps the test body from running, so the tests below need no check of
  // their own.
  void SetUp() override {
    if (!testsupport::PythonHas({"numpy", "scipy"})) GTEST_SKIP() << "no python3 with numpy and scipy";
  }
  // Changes to the program's folder before the data part runs, so that d.csv is written there. The
  // data part only defines select() and writes the file; the numbers returned come from what the
  // appended script prints.
  std::vector<double> Python(ProgramFolder& folder, const std::string& script) {
    return testsupport::ParseNumbers(testsupport::RunPython("import os, numpy as np\nos.chdir('" + folder.path() +
                                                            "')\n" + kStwiseData + script));
  }
};

TEST_F(StwiseOracleTest, EachMethodStepsAndFitsAsTheRefittedModelsSay) {
  const std::vector<std::string> all{"CONSTANT", "X1", "X2", "X3", "X4"};
  // X3 and X4, on which y does not depend, stand first so that FORCE=2 holds them in the model.
  // The script's back() only tries candidates from index force on, so they can never be dropped.
  const std::vector<std::string> forcedNoise{"X3", "X4", "CONSTANT", "X1", "X2"};
  // GTO deletes from the last candidate backwards and stops at the first one it must keep. X1 has
  // a strong effect and stops it, so X3 stays in although y does not depend on it.
  const std::vector<std::string> fromEnd{"X3", "CONSTANT", "X1", "X4"};
  // In the second case SLSTAY=0.1 is below SLENTER=0.15, and the script's side gets 0.15 for both.
  // In the last, W leaves a residual of zero: it enters with P = 0, the backward pass keeps it
  // because a zero base also gives P = 0, and no further candidate can reduce the sum, so one step
  // remains.
  const SelectionCase cases[] = {
      {"stepwise", "", all, "select(list(c))"},
      {"stay raised to enter", "METHOD=STEPWISE,SLSTAY=0.1,SLENTER=0.15", all,
       "select(list(c), sle=0.15, sls=0.15)"},
      {"forward", "METHOD=FORWARD,SLENTER=0.5", all, "select(list(c), 'FOR', sle=0.5)"},
      {"backward", "METHOD=BACKWARD,SLSTAY=0.05", all, "select(list(c), 'BAC', sls=0.05)"},
      {"forced first two", "METHOD=BACKWARD,FORCE=2,SLSTAY=0.05", forcedNoise,
       "select(list(c), 'BAC', sls=0.05, force=2)"},
      {"from the end", "METHOD=GTO,SLSTAY=0.01", fromEnd, "select(list(c), 'GTO', sls=0.01)"},
      {"exact fit", "", {"CONSTANT", "X3", "W"}, "select(list(c))"},
  };
  // Each case has a folder of its own, so neither data nor output carries over from one to the
  // next.
  for (const SelectionCase& c : cases) {
    ProgramFolder folder;
    std::string list, pyList;
    for (const std::string& name : c.candidates) {
      list += " " + name;
      pyList += "'" + name + "',";
    }
    // Has to come before folder.Run, because this call also creates the data file that the program
    // opens.
    const std::vector<double> want = Python(folder, "c = [" + pyList + "]\n" + c.python + "\n");
    // The parentheses are left out when there are no options. The candidates go on the card line
    // after the instruction, and the coefficients are shown under a tag so that they can be told
    // from the regression output.
    const ProgramResult r =
        folder.Run(std::string(kStwiseLoad) + "STWISE" + (*c.options ? "(" + std::string(c.options) + ")" : std::string()) +
                   " y / res bcoef\n#" + list + "\n" +
                   "DISPLAY \"beta\" *.############ %BETA\n");
    ASSERT_EQ(r.status, 0) << c.name << r.output;
    std::vector<double> got = SteppingLines(r.output, c.candidates);
    const std::vector<double> beta = TaggedNumbers(r.output, "beta");
    // Puts the coefficients after the steps, as the script prints them: two steps and a final
    // model of three variables would give 2 * 3 + 3 = 9 numbers.
    got.insert(got.end(), beta.begin(), beta.end());
    // A different number of steps or of final variables shows up here, and the loop below can then
    // index both vectors safely.
    ASSERT_EQ(got.size(), want.size()) << c.name << "\n" << r.output;
    // The tolerance is relative for large values and absolute near zero: 3e-6 for a coefficient of
    // 2, about 1e-6 for a P close to 0.
    for (std::size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(got[i], want[i], 1e-6 * (1 + std::fabs(want[i]))) << c.name << " value " << i << "\n" << r.output;
  }
}

TEST_F(StwiseOracleTest, ForcedCandidatesAsManyAsTheObservationsAndAMissingDependentAreErrors) {
  struct ErrorCase {
    const char* name;
    const char* body;
    const char* message;
  };
  // With 60 entries, DFC=56 leaves 60 - 56 = 4, fewer than the five forced candidates. The second
  // case has a card but names no dependent variable.
  const ErrorCase cases[] = {
      {"forced count", "STWISE(FORCE=5,DFC=56) y\n# CONSTANT x1 x2 x3 x4\n", "## 1416"},
      {"no dependent", "STWISE\n# CONSTANT x1\n", "## 403"},
  };
  for (const ErrorCase& c : cases) {
    ProgramFolder folder;
    // Called only to write d.csv; the empty script prints nothing, and the result is dropped.
    Python(folder, "");
    const ProgramResult r = folder.Run(std::string(kStwiseLoad) + c.body);
    // The checks here do not end the test, so the second case runs even when the first fails.
    EXPECT_EQ(r.status, 1) << c.name << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << r.output;
  }
}

}  // namespace
