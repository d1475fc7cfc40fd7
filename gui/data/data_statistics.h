#pragma once
// The statistics views of data windows and of the series editor: the
// "Descriptive Statistics" table of the selected series and the
// "Statistics: NAME" report on one series, each filled into a report and
// shown in a report window of its own.
#include <cstdint>
#include <vector>

#include "gui/data/data_views.h"

class EReport;
class SPREADREPORT;
class WindowHost;

// What the report on one series shows; NA wherever a statistic cannot be
// formed: everything with no valid value, whatever needs the standard
// deviation s with one (s divides by n - 1) or when s is 0.
struct SeriesStatistics {
  std::int32_t n = 0;        // valid values
  std::int32_t missing = 0;  // entries of the range without one
  double mean, variance, stdError, meanError, t, tLevel;
  double minimum, maximum;
  bool hasSkewness = false;  // n >= 3 and s > 0
  double skewness, skewLevel;
  bool hasKurtosis = false;  // n >= 4 and s > 0; Jarque-Bera with it
  double kurtosis, kurtLevel, jarqueBera, jbLevel;
};
// values[0..last - first] are entries first..last.
SeriesStatistics ComputeSeriesStatistics(const double* values, std::int32_t first, std::int32_t last);

// The report "Statistics: NAME" of one series: the title row, then pairs
// of label and value in columns 0-1 and 3-4, then minimum and maximum.
void FillSeriesStatistics(SPREADREPORT& report, const char* name, const SeriesStatistics& s);
EReport* ShowSeriesStatistics(WindowHost& host, const char* name, const double* values, std::int32_t first,
                              std::int32_t last);

// "Descriptive Statistics": a row (name, count, mean, standard deviation,
// minimum, maximum) for each series with a valid value.
void FillDescriptiveStatistics(SPREADREPORT& report, const std::vector<ViewedSeries>& series);
EReport* ShowDescriptiveStatistics(WindowHost& host, const std::vector<ViewedSeries>& series);
