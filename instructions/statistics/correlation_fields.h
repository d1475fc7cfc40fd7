#pragma once
// What CORRELATE and CROSS share: the automatic number of lags, the
// storing of lag-indexed values in series, and the Q statistics.
#include <cstdint>
#include <vector>

class SERIES;

// n/4 for n up to 64, else the integer part of 2 sqrt(n).
std::int32_t AutomaticLags(std::int32_t n);

// values[i] into entry 1 + i of the series (nothing without a series).
void StoreLagValues(SERIES* series, const std::vector<double>& values);

// One Ljung-Box statistic over the lags first..last.
struct QRow {
  std::int32_t first = 0;
  std::int32_t last = 0;
  double statistic = 0.0;
  double significance = 0.0;
  std::int32_t df = 0;
};

// %QSTAT and %CDSTAT, %QSIGNIF and %SIGNIF, %NDFQ from the row; NA, NA
// and 0 without one.
void PublishQ(const QRow* row);
