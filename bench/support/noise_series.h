#pragma once
// Benchmark workspaces: new series of the series table, named and filled
// with normal noise around 100 (standard deviation 15) from a fixed seed.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "language/values/series_table.h"
#include "language/values/type_key.h"

namespace benchsupport {

// `count` new series over entries 1 .. entries, series k (from 0) named
// name(k).
inline void MakeNoiseSeries(int count, int entries, std::uint64_t seed, const std::function<std::string(int)>& name) {
  const std::int32_t first = CreateNumberedSeries(count, typeid_::kReal);
  std::mt19937_64 random(seed);
  std::normal_distribution<double> noise(100.0, 15.0);
  for (std::int32_t k = 0; k < count; ++k) {
    SERIES* s = SeriesByNumber(first + k);
    s->SetName(name(k).c_str());
    auto* data = reinterpret_cast<double*>(s->PrepareForWrite({1, entries}));
    for (int t = 1; t <= entries; ++t) data[t] = noise(random);
  }
}

}  // namespace benchsupport
