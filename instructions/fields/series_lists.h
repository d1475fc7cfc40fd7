#pragma once
// The series named by the list parameters of the data instructions: series
// names (new names where the instruction creates them), series numbers,
// arrays and lists of series, and ranges written with TO.
#include <cstdint>
#include <string>
#include <vector>

class SERIES;

struct RequestedSeries {
  SERIES* series = nullptr;
  // The parameter the series came from, counted from the first list
  // parameter; -1 for a series inside a TO range.
  int parameter = -1;
};

// The series of parameters first.. to the last one given, TO ranges
// expanded (508 for a misplaced TO, 509 for a range that runs backwards).
std::vector<RequestedSeries> BuildRequestedSeriesList(int first);

// The same series alone; with no list parameters every series of the
// workspace but the constant (501 without a series table).
std::vector<SERIES*> ResolveSeriesList(int first);

// The text attached to list parameter k (its << modifier); empty when none.
std::string AttachedParameterText(int k);
