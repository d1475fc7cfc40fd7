// SET: a REAL series computed entry by entry from a formula of the entry T.
#include <algorithm>
#include <cstdint>

#include "core/messages/error_cleanup.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "core/text/range_vector.h"
#include "instructions/data/data_instructions.h"
#include "instructions/data/entry_fields.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

enum SetOption : int { kOptScratch = 0, kOptFirst = 1, kOptSmpl = 2, kOptStart = 3, kOptPanel = 4 };

constexpr const char* kUsage = "SET series start end = expression(T)";

// The target series of parameter 1; 403 when there is none to write.
SERIES* TargetSeries() {
  if (Interpreter().parameterCount < 1) RaiseError(403, "SET", "series");
  const ParameterRecord& record = Parameter(1);
  if (EvaluateFieldText(record.type, record.value.pointer) != typeid_::kSeriesReal ||
      !EvaluationResult().value.object)
    RaiseError(403, "SET", "series");
  return static_cast<SERIES*>(EvaluationResult().value.object);
}

// The REAL value of one run of the block at entry t; NA when it ends with
// no value.
double ValueAt(const ExpressionBlock& block, std::int32_t t) {
  Evaluator().entry = t;
  int type = 0;
  if (EvaluateExpression(type, block) == 0) return NAValue;
  return EvaluationResult().value.real;
}

// Writes entry t of the series. The address is taken afresh each time: an
// evaluation may have grown the series and moved its storage.
void StoreEntry(SERIES* s, std::int32_t t, double v) {
  if (!s->HasStorage() || t < s->storedFirst || t > s->storedLast) s->PrepareForWrite({t, t});
  s->RealData()[t] = v;
}

// Restores T and takes the entry report off the error clean-ups however
// the loop ends; an error runs (and empties) the clean-ups itself.
struct EntryLoop {
  std::int32_t savedEntry = Evaluator().entry;
  int cleanups = 0;
  EntryLoop() { cleanups = AddErrorCleanup(ReportEvaluationEntry, 0); }
  ~EntryLoop() {
    if (ErrorCleanupCount() == cleanups) PopErrorCleanup();
    Evaluator().entry = savedEntry;
  }
};

}  // namespace

void ExecuteSET() {
  EntryRange range = RangeFromParameters(2);
  range.ApplySmplDefaults();
  range.SetSmplMask(Interpreter().optionValues[kOptSmpl]);
  SERIES* target = TargetSeries();
  target->PrepareForWrite({range.first, range.last});
  const bool scratch = OptionSwitch(kOptScratch);
  double* values = scratch ? NewTempVectorOverRange(range.first, range.last) : nullptr;
  auto put = [&](std::int32_t t, double v) {
    if (values) values[t] = v;
    else StoreEntry(target, t, v);
  };

  {
    EntryLoop loop;
    Evaluator().entry = range.first;
    EvaluateOptionOnce(kOptStart);
    std::int32_t from = range.first;
    if (std::int32_t* firstWords = CompileOption(kOptFirst)) {
      PrepareBlockForEntries(firstWords);
      put(range.first, ValueAt(ExpressionBlock{firstWords}, range.first));
      from = range.first + 1;
    }
    const int count = Interpreter().parameterCount;
    std::int32_t* words = count >= 4 ? CompileFieldText(Parameter(4).type, Parameter(4).value.pointer) : nullptr;
    if (!words) {
      // Not an error of an entry: the report of the entry is dropped first.
      PopErrorCleanup();
      RaiseError(303, kUsage);
    }
    PrepareBlockForEntries(words);
    const ExpressionBlock block{words};
    for (std::int32_t t = from; t <= range.last; ++t) {
      if (range.mask && !range.Flag(t)) continue;
      put(t, ValueAt(block, t));
    }
  }

  if (values) {
    for (std::int32_t t = range.first; t <= range.last; ++t)
      if (!range.mask || range.Flag(t)) StoreEntry(target, t, values[t]);
  }
}
