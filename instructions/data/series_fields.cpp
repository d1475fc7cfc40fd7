/*
 * Reads the series, choices and ranges that statistics instructions take from their parameters and
 * options. SeriesRange is called first to fix the ends and the SMPL mask; ApplyEntryMap then
 * narrows that mask to entries whose mapped data can be read.
 */
#include "instructions/data/series_fields.h"

#include "core/messages/errors.h"
#include "instructions/data/entry_fields.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/statements/parameter_field.h"
#include "language/values/series_value.h"

namespace {

const OptionValue& Option(int index) { return Interpreter().optionValues[index]; }

void* EvaluatedObject(std::int32_t type, const void* text) {
  // A result type of zero or less means the text gave no value, so the cell is not read.
  if (EvaluateFieldText(type, text) <= 0) return nullptr;
  return EvaluationResult().value.object;
}

}  // namespace

SERIES* SeriesParameter(int k) {
  // The count is tested first, so Parameter(k) is not asked for a field beyond those in the
  // statement.
  if (Interpreter().parameterCount < k || Parameter(k).type == 0) return nullptr;
  const ParameterRecord& record = Parameter(k);
  return static_cast<SERIES*>(EvaluatedObject(record.type, record.value.pointer));
}

SERIES* OptionSeries(int index) {
  const OptionValue& o = Option(index);
  // Only a negative type goes on to evaluation, where the option's value is used as a pointer to
  // its text.
  if (!o.given || o.type >= 0) return nullptr;
  return static_cast<SERIES*>(EvaluatedObject(o.type, reinterpret_cast<const void*>(o.value)));
}

int ChoiceOption(int index) { return static_cast<int>(Option(index).value); }

bool OptionWritten(int index) { return Option(index).given != 0; }

EntryRange SeriesRange(SERIES* series, int k, int smplOption) {
  EntryRange range = RangeFromParameters(k);
  // Ends written in reverse, such as 10 to 5, are refused before defaults can fill anything in.
  if (range.first != kEntryNotGiven && range.last != kEntryNotGiven && range.last < range.first)
    RaiseError(511, static_cast<long>(range.first), static_cast<long>(range.last));
  range.DefaultFromSeries(series, 0);
  // The series has the first say on open ends; the SMPL defaults are asked only if one is still
  // open.
  if (range.first == kEntryNotGiven || range.last == kEntryNotGiven) range.ApplySmplDefaults();
  if (range.IsMarkedEmpty()) RaiseError(510);
  range.SetSmplMask(Option(smplOption));
  return range;
}

void ApplyEntryMap(EntryRange& range, int mapOption, SERIES* data) {
  SERIES* map = OptionSeries(mapOption);
  if (!map) return;
  map->MakeRangeAvailable({range.first, range.last}, "Using");
  // The pointer is taken after MakeRangeAvailable, since that call may move the storage. It is
  // indexed by entry number, not from range.first.
  const auto* indexes = reinterpret_cast<const std::int32_t*>(map->Data());
  range.indexMap = indexes;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (range.mask && !range.Flag(t)) continue;
    const std::int32_t d = indexes[t];
    // With data stored for 1 to 100, an entry mapped to 120 is masked out.
    const bool stored = data->HasStorage() && d >= data->storedFirst && d <= data->storedLast;
    // Weights are indexed like the range's entries.
    const bool weighed = !range.weights || (d >= range.first && d <= range.last);
    if (stored && weighed) continue;
    // The mask is made at the first entry to be dropped, so a map that fits leaves an unmasked
    // range unmasked.
    if (!range.mask) range.CreateMask();
    range.Flag(t) = 0;
  }
}
