#pragma once
// Seasonality tests printed beside the X11 tables: the stable-seasonality
// F test (one-way analysis of variance by period, plain or on differences),
// the moving-seasonality F test (years by periods) and the Kruskal-Wallis
// rank test. Spans are working-series indices; nothing is stored.
#include <cstdint>

// The statistics of a test, as printed.
struct X11TestResult {
  double between = 0, residual = 0, total = 0;
  std::int64_t betweenDf = 0, residualDf = 0, totalDf = 0;
  double f = 0, significance = 0;
};

X11TestResult X11StableSeasonalityTest(const double* x, std::int32_t start, std::int32_t end, bool differenced);
// Uses the engine's replacement series as scratch.
X11TestResult X11MovingSeasonalityTest(const double* x, std::int32_t start, std::int32_t end);
// The statistic and its chi-square tail; the engine's replacement series
// receives the ranks.
X11TestResult X11KruskalWallisTest(const double* x, std::int32_t start, std::int32_t end);
