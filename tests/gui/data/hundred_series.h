#pragma once
// A data window's hundred series for the screenshot driver and the
// benchmark: names SER001 to SER100 added in a fixed shuffled order,
// monthly, quarterly and annual in turn from 1950, with a comment each,
// and `values` observations of a smooth curve.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

#include "gui/data/data_document.h"

inline void FillHundredSeries(EDataDocument& d, int values) {
  constexpr int kSeries = 100;
  const int periods[] = {12, 4, 1};
  const char* const topics[] = {"Gross Domestic Product", "Consumer Prices", "Industrial Production",
                                "Unemployment Rate", "Money Supply M2"};
  std::vector<int> order(kSeries);
  std::iota(order.begin(), order.end(), 1);
  std::shuffle(order.begin(), order.end(), std::mt19937(70160));
  for (int k : order) {
    SeriesListEntry e;
    std::snprintf(e.name, sizeof e.name, "SER%03d", k);
    e.dates.scheme = kSchemePeriodsPerYear;
    e.dates.periods = periods[k % 3];
    e.dates.startYear = 1950;
    e.dates.startPeriod = 1;
    e.observations = values;
    e.commentCount = 1;
    std::snprintf(e.comment1, sizeof e.comment1, "%s, series %d", topics[k % 5], k);
    double* buffer = d.NewValueBuffer(values);
    for (int i = 0; i < values; ++i) buffer[i] = 100 + 10 * std::sin(0.01 * i + k);
    d.InsertEntry(e, 0, 0, buffer);
  }
}
