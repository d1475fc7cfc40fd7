#pragma once
// The views and the printout of one series that a series editor offers
// (graph, histogram, autocorrelations, statistics, print). The data
// windows provide them; a program registers its provider once, and an
// editor without one offers the commands but shows and prints nothing.
#include <string>

#include "core/calendar/calendar_scheme.h"

class BasePrinter;
class WindowHost;

// The edited series as the views see it: count values from values[0],
// the first at the calendar's start.
struct EditedSeries {
  std::string name;
  const double* values = nullptr;
  int count = 0;
  CalendarScheme calendar;
};

class SeriesViewCalls {
 public:
  virtual ~SeriesViewCalls() = default;
  virtual void DrawSeriesGraph(WindowHost& host, const EditedSeries& series) = 0;
  virtual void DrawFrequencyPlot(WindowHost& host, const EditedSeries& series) = 0;
  virtual void DrawAutocorrelations(WindowHost& host, const EditedSeries& series) = 0;
  virtual void ShowSeriesStatistics(WindowHost& host, const EditedSeries& series) = 0;
  // The pages of the series (its name, calendar and values) in the
  // document the printer has begun; 1 when printed.
  virtual int PrintSeriesPages(BasePrinter& printer, const EditedSeries& series) = 0;
};

// The provider the editors call; null: none (the default).
void SetSeriesViewCalls(SeriesViewCalls* calls);
SeriesViewCalls* GetSeriesViewCalls();
