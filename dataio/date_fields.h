#pragma once
// The numeric fields of the date texts in a table's date column (or row):
// for each of up to three fields its smallest and largest value and how
// often it changed from one date to the next, and the separator last seen
// between fields. The import dialog guesses the date form from them.
#include <string_view>

class ETableRead;

struct DateFieldStatistics {
  struct Field {
    long long smallest = 0, largest = 0, last = 0;
    int changes = 0;
    // largest - smallest + 1
    long long Range() const { return largest - smallest + 1; }
  };
  static constexpr int kMostFields = 3;
  int dates = 0;       // date texts taken
  int fieldCount = 0;  // fields of the first date taken; later dates with others are left out
  Field fields[kMostFields];
  char separator = 0;

  // Takes one date text: numbers (an opening quote skipped) with one
  // character between each two.
  void Add(std::string_view text);
};

// Over the date cells of the reader's first column (rows organized: first
// row) in its cell range.
DateFieldStatistics GatherDateFields(ETableRead& reader);
