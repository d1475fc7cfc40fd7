#pragma once
// The line search of the quantile simplex: along direction a from the
// residuals r, the breakpoints r_i / a_i (0 where a_i is 0) are walked in
// increasing order, equal ratios in observation order, subtracting or
// accumulating the weights |a_i| until the weighted median (tau = 0.5) or
// weighted tau-quantile is passed; the observation where the walk stops is
// the one that enters the basis.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// Scratch space kept across the iterations of one solve.
struct QuantileLineSearchWork {
  struct Breakpoint {
    double ratio;
    std::int64_t index;
    double weight;
  };
  // capacity ratios and two buffers of as many breakpoints, left unset
  // until written.
  std::unique_ptr<double[]> ratios;
  std::unique_ptr<Breakpoint[]> buffers[2];
  std::int64_t capacity = 0;
  std::vector<Breakpoint> sample;
  std::vector<std::pair<double, std::int64_t>> order;
};

// The stopping observation, found by sorting every breakpoint and walking
// them in order.
std::int64_t QuantileLineSearchBySort(const double* a, const double* r, std::int64_t G, double tau,
                                      QuantileLineSearchWork& work);

// The same observation as QuantileLineSearchBySort, found in linear time:
// a weighted selection finds where the walk's running sum crosses its
// threshold; only when rounding in the walk's own order could decide that
// crossing (the threshold lies within the bound of the summation error of
// a breakpoint) does it fall back to the sorted walk.
std::int64_t QuantileLineSearch(const double* a, const double* r, std::int64_t G, double tau,
                                QuantileLineSearchWork& work);
