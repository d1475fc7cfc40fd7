#pragma once
// Counts and sums of variables over the cells of two groupings (individual
// by period) and over their margins.
#include <cstdint>
#include <vector>

#include "estimation/panel/panel_work.h"
#include "estimation/regressors/obs_row.h"

struct TwoWayCellSums {
  std::int32_t nA = 0, nB = 0, m = 0;
  // Cell (a, b) at nA*b + a, A margins at nA*nB + a, B margins at
  // nA*nB + nA + b: counts, then the same layout of sums per variable.
  std::vector<double> counts, sums;
  std::size_t Size() const { return static_cast<std::size_t>(nA + 1) * static_cast<std::size_t>(nB + 1); }
  double Cell(std::int32_t a, std::int32_t b) const { return counts[static_cast<std::size_t>(nA * b + a)]; }
  double CountA(std::int32_t a) const { return counts[static_cast<std::size_t>(nA * nB + a)]; }
  double CountB(std::int32_t b) const { return counts[static_cast<std::size_t>(nA * nB + nA + b)]; }
  double SumA(std::int32_t j, std::int32_t a) const {
    return sums[static_cast<std::size_t>(j) * Size() + static_cast<std::size_t>(nA * nB + a)];
  }
  double SumB(std::int32_t j, std::int32_t b) const {
    return sums[static_cast<std::size_t>(j) * Size() + static_cast<std::size_t>(nA * nB + nA + b)];
  }
};

// Over the included entries whose groups are both known.
void BuildTwoWayCellSums(const ObsRowSource& source, const SampleRange& range, PANELGROUPING& A,
                         PANELGROUPING& B, TwoWayCellSums& out);
