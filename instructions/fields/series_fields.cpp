/*
 * Reads the series, arrays and numbers given as parameters or options, and prepares the ranges and
 * data pointers that series instructions loop over. The set-ups share one order: read the range,
 * complete it from the series, apply SMPL, check it, make the operands available, then prepare the
 * result. Data pointers are indexed by entry number and are fetched after the result has been
 * prepared, since that can move the storage of a series that is also an operand.
 */
#include "instructions/fields/series_fields.h"

#include <algorithm>

#include "core/messages/errors.h"
#include "instructions/fields/entry_fields.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/interpreter/integer_parameter.h"
#include "language/statements/instruction_def.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/statements/parameter_field.h"
#include "language/statements/range_field_messages.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"
#include "language/values/workspace_calendar.h"
#include "core/messages/range_errors.h"

namespace {

// Type 0 marks a parameter left out; an evaluation result of zero or less also gives null.
void* ObjectOfRecord(const ParameterRecord& record) {
  if (record.type == 0) return nullptr;
  if (EvaluateFieldText(record.type, record.value.pointer) <= 0) return nullptr;
  return EvaluationResult().value.object;
}

}  // namespace

// The count is tested first, so Parameter(k) is not asked for a field past the last one.
bool FieldGiven(int k) { return Interpreter().parameterCount >= k && Parameter(k).type != 0; }

void* ObjectField(int k) { return FieldGiven(k) ? ObjectOfRecord(Parameter(k)) : nullptr; }

SERIES* SeriesField(int k) { return static_cast<SERIES*>(ObjectField(k)); }

void* OptionField(int index) {
  const OptionValue& o = OptionAt(index);
  if (!o.given) return nullptr;
  // A value held directly is passed back as the pointer, without evaluation.
  if (o.type >= 0) return reinterpret_cast<void*>(o.value);
  if (EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value)) <= 0) return nullptr;
  return EvaluationResult().value.object;
}

const OptionValue& OptionAt(int index) { return Interpreter().optionValues[index]; }

bool OptionWritten(int index) { return OptionAt(index).given != 0; }

const double* SymmetricOption(int index, std::int32_t n) {
  if (!OptionWritten(index)) return nullptr;
  auto* m = static_cast<MATRIX*>(OptionField(index));
  return m ? static_cast<const double*>(m->GetDataChecked(n, n)) : nullptr;
}

// A number held directly in the record also gives `absent`; only expression text is evaluated.
double OptionRealValue(int index, double absent) {
  const OptionValue& o = OptionAt(index);
  if (!o.given || o.type >= 0) return absent;
  const int type = EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value));
  const ValueCell& r = EvaluationResult();
  return type == typeid_::kInteger ? r.value.integer : r.value.real;
}

std::int32_t OptionChoice(int index) {
  const OptionValue& o = OptionAt(index);
  if (o.type >= 0) return static_cast<std::int32_t>(o.value);
  EvaluateFieldText(o.type, reinterpret_cast<const void*>(o.value));
  return EvaluationResult().value.integer;
}

std::int32_t CalendarPeriods() {
  const CalendarScheme& c = WorkspaceCalendar();
  const bool seasonal = c.scheme == kSchemePeriodsPerYear || c.scheme == kSchemeDaysPerWeek;
  return seasonal ? std::max(c.periods, 1) : 1;
}

// A start of 1 for range 5 to 20 gives shift -4, so out[5] is the result's entry 1 and out[20] its
// entry 16. Without a start field the shift is 0.
void PrepareResult(SeriesTransform& w, int resultField, int startField) {
  w.result = FieldGiven(resultField) ? SeriesField(resultField) : w.source;
  if (!w.result) RaiseError(506);
  // Series names read as the range's entries (3390): the result would go
  // over the source's own values at entries nobody meant.
  if (w.result == w.source && StatementRangeHeldSeries()) {
    const char* word = InstructionWord(Interpreter().currentInstructionCode);
    RaiseError(3521, word ? word : "The instruction", w.source->DisplayName(), w.source->DisplayName());
  }
  w.shift = FieldGiven(startField) ? IntegerParameter(startField, w.range.first) - w.range.first : 0;
  const std::int32_t first = w.range.first, last = w.range.last;
  w.result->PrepareForWrite({first + w.shift, last + w.shift});
  // Taken after the result has grown: the source may be the same series.
  const double* source = w.source->RealData();
  // With shift 1, out[5] writes entry 6 before in[6] is read, so the source values are saved
  // first. With shift 0 each entry is overwritten only by its own result, and no copy is needed.
  if (w.result == w.source && w.shift != 0) {
    w.copy.assign(source + first, source + last + 1);
    // The offset lets the copy be indexed by entry: for first = 5, in[5] is copy[0].
    w.in = w.copy.data() - first;
  } else {
    w.in = source;
  }
  w.out = w.result->RealData() + w.shift;
}

void TransformRange(SeriesTransform& w) {
  w.source = SeriesField(1);
  w.range.Init();
  w.range.first = IntegerParameter(2, kEntryNotGiven);
  w.range.last = IntegerParameter(3, kEntryNotGiven);
  w.range.DefaultFromSeries(w.source, 0);
  w.range.ApplySmplExclusion();
  w.range.Check();
  w.source->MakeRangeAvailable({w.range.first, w.range.last}, "Using");
  PrepareResult(w, 4, 5);
}

// PrepareResult protects only the first operand, so the second gets its own copy here when it is
// the shifted result.
void BinaryOperands(SeriesTransform& w, const double*& second) {
  w.source = SeriesField(1);
  SERIES* other = SeriesField(2);
  w.range.Init();
  w.range.first = IntegerParameter(3, kEntryNotGiven);
  w.range.last = IntegerParameter(4, kEntryNotGiven);
  w.range.DefaultFromSeries(w.source, 0);
  w.range.DefaultFromSeries(other, 0);
  w.range.ApplySmplExclusion();
  w.range.Check();
  w.source->MakeRangeAvailable({w.range.first, w.range.last}, "Using");
  other->MakeRangeAvailable({w.range.first, w.range.last}, "Using");
  PrepareResult(w, 5, 6);
  // Taken after the result has grown; a copy when the result overwrites
  // the second operand at other entries.
  const double* d = other->RealData();
  if (other == w.result && w.shift != 0) {
    w.secondCopy.assign(d + w.range.first, d + w.range.last + 1);
    d = w.secondCopy.data() - w.range.first;
  }
  second = d;
}

SERIES* OptionSeries(int index) {
  const OptionValue& o = OptionAt(index);
  // A directly held number is refused here, as OptionField would return it as a pointer.
  if (!o.given || o.type >= 0) return nullptr;
  return static_cast<SERIES*>(OptionField(index));
}

EntryRange SeriesRange(SERIES* series, int k, int smplOption) {
  EntryRange range = RangeFromParameters(k);
  // Only two explicit ends can be reversed by the user, so they are compared before defaults fill
  // in a missing one.
  if (range.first != kEntryNotGiven && range.last != kEntryNotGiven && range.last < range.first)
    RaiseReversedRange(range.first, range.last);
  range.DefaultFromSeries(series, 0);
  if (range.first == kEntryNotGiven || range.last == kEntryNotGiven) range.ApplySmplDefaults();
  if (range.IsMarkedEmpty()) RaiseEmptyRange(series ? series->DisplayName() : nullptr);
  range.SetSmplMask(OptionAt(smplOption));
  return range;
}

// For range 1 to 4, map values 3, 4, 9, 2 and data stored for 1 to 5, entry 3 is masked because 9
// is not stored. Without a map the range is left as it was.
void ApplyEntryMap(EntryRange& range, int mapOption, SERIES* data) {
  SERIES* map = OptionSeries(mapOption);
  if (!map) return;
  map->MakeRangeAvailable({range.first, range.last}, "Using");
  const auto* indexes = reinterpret_cast<const std::int32_t*>(map->Data());
  // The range keeps a pointer into the map series, not a copy, so that series' storage must stay
  // in place while the range is used.
  range.indexMap = indexes;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && !range.Flag(t)) continue;
    const std::int32_t d = indexes[t];
    const bool stored = data->HasStorage() && d >= data->storedFirst && d <= data->storedLast;
    // Weights are indexed like the range's entries.
    const bool weighed = !range.weights || (d >= range.first && d <= range.last);
    if (stored && weighed) continue;
    // The mask is created at the first entry to be dropped; if none is, a range without a mask
    // stays so.
    if (!range.mask) range.CreateMask();
    range.Flag(t) = 0;
  }
}
