#pragma once
// Compares functions of this library with scipy over grids of arguments:
// one Python run evaluates every case, then each case reports its worst
// error against its tolerance.
#include <functional>
#include <string>
#include <vector>

struct GridCase {
  std::string name;
  // Python expression in the arguments a0, a1, ... with numpy as np,
  // scipy's special, stats and integrate modules in scope, and
  // refine(f, p, s), the root of f(x) = p bracketed around s (scipy's own
  // inverse), which checks an inverse against the forward function.
  std::string scipy;
  std::function<double(const std::vector<double>&)> zolt;
  std::vector<std::vector<double>> points;
  double tolerance;
  // Errors are |ours - scipy| / max(|scipy|, floor): 0 gives a pure
  // relative error; functions that pass through zero use a floor.
  double floor = 0;
};

// Every combination of the listed values of each argument.
std::vector<std::vector<double>> Grid(const std::vector<std::vector<double>>& axes);
// n values from lo to hi spaced evenly (geometric when `logarithmic`).
std::vector<double> Spaced(double lo, double hi, int n, bool logarithmic = false);

// Runs the cases, fails each point beyond its case's tolerance (non-finite
// scipy values are skipped) and prints the worst error of each case.
void CheckAgainstScipy(const std::vector<GridCase>& cases);
