#pragma once
// A formula evaluated at every entry of a range into an array.
#include <cstdint>

struct SampleRange;

// Modes: which results also drop their entry from the range's mask.
namespace evalmode {
inline constexpr int kKeepAll = 0;
inline constexpr int kDropMissing = 1;
inline constexpr int kDropNegative = 2;     // and NA
inline constexpr int kDropNonPositive = 3;  // and NA
}  // namespace evalmode

// The formula's value (an INTEGER one converted, NA for a value of any
// other type) at each entry of range.first..range.last, in entry order, in
// a zeroed temporary array indexed by entry; with admittedOnly, entries the
// range's mask excludes are neither evaluated nor written. The evaluator's
// entry T is restored. Null without a block or when the formula gives no
// value.
double* EvaluateOverRange(SampleRange& range, std::int32_t* blockWords, int mode, bool admittedOnly = false);

// Error clean-up routine of instructions that evaluate entry by entry:
// prints "Error was evaluating entry %ld" with the evaluator's entry.
void ReportEvaluationEntry(std::int32_t unused);
