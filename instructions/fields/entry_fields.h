#pragma once
// What the entry-by-entry instructions read of their fields: entry
// numbers, switches and expressions evaluated once.
#include <cstdint>

#include "core/messages/error_cleanup.h"
#include "language/expressions/evaluator.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/integer_parameter.h"
#include "language/values/series_evaluate.h"

// The range of parameters k and k + 1 (ends left out not given).
EntryRange RangeFromParameters(int k);
// An option's switch value (0 or 1), its default when not written.
bool OptionSwitch(int index);
// An option's switch value when written; off when not written.
bool OptionSwitchWritten(int index);
// Evaluates an option's expression once, for its side effects, when given.
void EvaluateOptionOnce(int index);
// A REAL formula option run once at the current entry (an INTEGER value
// converted); `absent` when it is not written or gives no REAL value.
double OptionFormulaValue(int index, double absent);
// Compiles an option's expression for repeated runs; null when not given.
std::int32_t* CompileOption(int index);

// Restores T and takes the entry report off the error clean-ups however
// an entry-by-entry loop ends; an error runs (and empties) the clean-ups
// itself.
struct EntryLoop {
  // In line: a loop's instruction makes one at every pass.
  EntryLoop() : savedEntry(Evaluator().entry), cleanups(AddErrorCleanup(ReportEvaluationEntry, 0)) {}
  ~EntryLoop() {
    if (ErrorCleanupCount() == cleanups) PopErrorCleanup();
    Evaluator().entry = savedEntry;
  }
  EntryLoop(const EntryLoop&) = delete;
  EntryLoop& operator=(const EntryLoop&) = delete;
  std::int32_t savedEntry;
  int cleanups;
};
