#pragma once
// What the series instructions (statistics, transformations, filters) read
// of their fields: series, numbers and arrays, the range set-up of the
// statistics, and the set-up that pairs a source range with the result
// entries it produces.
#include <cstdint>
#include <vector>

#include "language/interpreter/entry_range.h"
#include "language/statements/option_value.h"

class SERIES;
class MATRIX;

// True when parameter k (from 1) was given (not left out or *).
bool FieldGiven(int k);
// The object parameter k gives, null when it was left out.
void* ObjectField(int k);
// The series parameter k gives, null when it was left out.
SERIES* SeriesField(int k);
// The object an option's expression gives, null when not written.
void* OptionField(int index);
// The series an option names; null when the option was not written.
SERIES* OptionSeries(int index);
// The option field's record of option `index`.
const OptionValue& OptionAt(int index);
// Whether an option was written in the statement.
bool OptionWritten(int index);
// The packed n x n array (SYMMETRIC) an option names, its size checked;
// null when the option was not written.
const double* SymmetricOption(int index, std::int32_t n);
// An option's REAL value, `absent` when not written.
double OptionRealValue(int index, double absent);
// The choice number (or INTEGER constant) an option holds.
std::int32_t OptionChoice(int index);
// The workspace calendar's periods (periods per year, days per week; 1
// for other calendars).
std::int32_t CalendarPeriods();

// The range of parameters k and k + 1 completed from the series' data,
// its SMPL option (index smplOption) applied as the mask; 510 when the
// series leaves nothing to use.
EntryRange SeriesRange(SERIES* series, int k, int smplOption);
// With an entry-map option (SERIES of INTEGER): the map over the range,
// after making it available ("Using"); entries whose data index the data
// series does not store, or (with weights, which are indexed by entry) that
// lies outside the range, are masked, so nothing is read outside them.
void ApplyEntryMap(EntryRange& range, int mapOption, SERIES* data);

// A source series over an entry range producing result entries shifted by
// `shift`: out[t] is the result's entry t + shift. `in` reads the source
// (a copy when the result is the source at other entries).
struct SeriesTransform {
  EntryRange range;
  SERIES* source = nullptr;
  SERIES* result = nullptr;
  std::int32_t shift = 0;
  const double* in = nullptr;
  double* out = nullptr;
  std::vector<double> copy, secondCopy;
};

// One-series set-up: source parameter 1, range from parameters 2 and 3
// filled from the source, the SMPL exclusions as mask, result parameter 4
// (else the source) written over the range shifted by parameter 5.
void TransformRange(SeriesTransform& work);
// Two-series set-up: operands 1 and 2, range from parameters 3 and 4
// filled from both, result parameter 5 (else the first) shifted by 6.
// `second` reads the second operand.
void BinaryOperands(SeriesTransform& work, const double*& second);
// Result entries for the range: parameter `resultField` (else the source)
// prepared over the range shifted by the new start of `startField`; sets
// result, shift, in and out once the source's range is available.
void PrepareResult(SeriesTransform& work, int resultField, int startField);
