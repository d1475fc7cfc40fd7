/*
 * Builds grids of argument points and measures C++ functions against Python expressions evaluated
 * at the same points. CheckAgainstScipy turns each case's expression into a lambda in one script
 * and sends every point as a line holding the case index and the arguments. Python prints one
 * number per line, and the final loop reads them back by a running index, so cases and points must
 * be visited in the same order when writing and when comparing.
 */
#include "tests/numerics/scipy_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "tests/support/oracle.h"

// Starts from one empty point and extends every point by each value of the next axis, so the last
// axis varies fastest: {1, 2} and {3, 4} give (1,3), (1,4), (2,3), (2,4). An empty axis leaves no
// points.
std::vector<std::vector<double>> Grid(const std::vector<std::vector<double>>& axes) {
  std::vector<std::vector<double>> points{{}};
  for (const auto& axis : axes) {
    std::vector<std::vector<double>> next;
    for (const auto& p : points) {
      for (double v : axis) {
        next.push_back(p);
        next.back().push_back(v);
      }
    }
    points.swap(next);
  }
  return points;
}

std::vector<double> Spaced(double lo, double hi, int n, bool logarithmic) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) {
    // A single point would divide 0 by 0, so it takes f = 0 and yields lo.
    const double f = n == 1 ? 0 : static_cast<double>(i) / (n - 1);
    v.push_back(logarithmic ? lo * std::pow(hi / lo, f) : lo + (hi - lo) * f);
  }
  return v;
}

void CheckAgainstScipy(const std::vector<GridCase>& cases) {
  ASSERT_TRUE(testsupport::PythonHas({"numpy", "scipy"}));
  std::ostringstream script;
  script << "import sys, warnings\nimport numpy as np\nfrom scipy import special, stats, integrate\n"
            "warnings.simplefilter('ignore')\n"
            // refine(f, p, s): the root of f(x) = p near scipy's own inverse s,
            // by Brent's method on scipy's forward function.
            "from scipy import optimize\n"
            "def refine(f, p, s):\n"
            "  lo, hi = (s / 2, s * 2) if s > 0 else (s * 2, s / 2)\n"
            "  try:\n"
            "    return optimize.brentq(lambda x: f(x) - p, lo, hi, xtol=1e-300, rtol=8.9e-16, maxiter=1000)\n"
            "  except Exception:\n"
            "    return s\n"
            "fs = [\n";
  // The default arguments let one calling form serve cases with up to six arguments.
  for (const auto& c : cases) script << "  lambda a0=0, a1=0, a2=0, a3=0, a4=0, a5=0: (" << c.scipy << "),\n";
  script << "]\nfor line in sys.stdin:\n  w = line.split()\n"
            "  v = float(fs[int(w[0])](*[float(t) for t in w[1:]]))\n"
            "  print(repr(v))\n";
  std::ostringstream input;
  // Seventeen significant digits let Python read back exactly the same double.
  input.precision(17);
  for (size_t i = 0; i < cases.size(); ++i) {
    for (const auto& p : cases[i].points) {
      input << i;
      for (double v : p) input << ' ' << v;
      input << '\n';
    }
  }
  const std::vector<double> reference =
      testsupport::ParseNumbers(testsupport::RunPython(script.str(), input.str()));
  size_t k = 0;
  for (const auto& c : cases) {
    double worst = 0;
    std::vector<double> worstAt;
    for (const auto& p : c.points) {
      ASSERT_LT(k, reference.size());
      // The index advances before the skip below, which keeps later points matched to their own
      // references.
      const double want = reference[k++];
      if (!std::isfinite(want)) continue;
      const double got = c.zolt(p);
      const double scale = std::max(std::fabs(want), c.floor);
      // With a zero reference and no floor, the absolute error stands in for 0 / 0.
      const double error = scale == 0 ? std::fabs(got) : std::fabs(got - want) / scale;
      if (!(error <= worst)) {
        worst = error;
        worstAt = p;
      }
    }
    std::ostringstream at;
    at.precision(17);
    for (double v : worstAt) at << ' ' << v;
    std::printf("worst error %-28s %.3g at%s\n", c.name.c_str(), worst, at.str().c_str());
    EXPECT_LE(worst, c.tolerance) << c.name << " at" << at.str();
  }
}
