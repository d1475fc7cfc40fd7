#pragma once
// One country's SDMX-JSON reply read into the series to store: the series
// dimensions, the periods, the series chosen at their highest frequency
// and sorted by text, and each one's values. A reply that does not parse,
// holds values of unexpected types or periods outside the years 1 to 9999
// yields nothing at all.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dataio/sources/oecd/oecd_countries.h"
#include "dataio/sources/oecd/oecd_series_list.h"

struct OECDDimensionValue {
  std::string id, name;
};

struct OECDPeriod {
  std::string id;
  std::int32_t index = 0;  // in periods of the id's own kind since the first year's start
};

// One series as it is written.
struct OECDSeries {
  std::string name;         // the series text
  std::int32_t periods = 12;  // per year: 1, 4 or 12
  std::int32_t firstIndex = 0;  // period index of the first value
  std::string comments[2];
  std::vector<double> values;  // NA where the reply has none
};

struct OECDCountryReply {
  enum Dimension { kLocation, kSubject, kMeasure, kFrequency, kDimensions };
  std::vector<OECDDimensionValue> dimensions[kDimensions];
  std::vector<OECDPeriod> periods;
  int firstYear = 0, lastYear = 0;
  long annual = -1, quarterly = -1, monthly = -1;  // positions in the frequency list
  std::vector<OECDSeries> series;                 // in text order
};

// Reads the reply into `out`. Returns an empty text on success, else why
// the reply cannot be used (and `out` holds nothing to write). `yield` is
// called for every dimension, series and record and may throw to stop.
std::string ReadOECDReply(const char* bytes, long size, const OECDCountry& country, OECDCountryReply& out,
                          const std::function<void()>& yield);
