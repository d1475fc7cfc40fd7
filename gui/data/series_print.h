#pragma once
// The printout of series values: each series on pages of its own, its
// name, its dates and comments, then its values in blocks that follow
// the calendar (a year of a quarterly series on a line, half a year of a
// monthly one), the first line padded so that each value keeps its place
// in the block.
#include <cstdint>

class BasePrinter;
struct CalendarScheme;

// Block size and the place of the first value within its block.
struct PrintBlocks {
  int size = 6;
  int offset = 0;
};
PrintBlocks SeriesPrintBlocks(const CalendarScheme& calendar);

// values[0..last - first] are entries first..last. Prints on the application printer
// (the overload: on the given one); 1 to go on with the next series, 0
// when there is no printer.
int PrintSeriesData(const double* values, std::int32_t first, std::int32_t last, const char* name,
                    const CalendarScheme& calendar, const char* comment1, const char* comment2);
int PrintSeriesData(BasePrinter& printer, const double* values, std::int32_t first, std::int32_t last,
                    const char* name, const CalendarScheme& calendar, const char* comment1, const char* comment2);
