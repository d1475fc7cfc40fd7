/*
 * Expands an instruction's series parameters into a flat list and reads text attached to a
 * parameter. Parameters are first turned into items, each a series number or a TO mark, and TO is
 * resolved in a second pass because it needs the items on both sides. The order of series numbers
 * decides what lies between two series.
 */
#include "instructions/fields/series_lists.h"

#include "core/messages/errors.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/value_cell.h"
#include "language/interpreter/card_values.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/list_numbers.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"
#include "language/values/type_key.h"

namespace {

// One item of the list before ranges are expanded: a series number, or
// kNumberListTo for TO.
struct Item {
  std::int32_t number;
  // Counted from 0 at the first parameter of the list; all elements of one array share it.
  int parameter;
};

void AddItems(int k, int parameter, std::vector<Item>& items) {
  const ParameterRecord& record = Parameter(k);
  if (record.type == 0) return;
  // An array or list of series evaluates to its elements handed out one
  // by one; any other negative result is no value.
  const int type = EvaluateFieldText(record.type, record.value.pointer);
  if (type < 0 && type != kExpandingArrayType) return;
  // Copied out of the shared result cell, so the steps below do not depend on it staying
  // unchanged.
  const ValueCell result = EvaluationResult();
  std::vector<ValueCell> cells;
  if (result.typeId == 0) {
    // TO, or a reference outside its object, leaves no value.
    if (result.outOfRange.first == kNumberListTo) items.push_back({kNumberListTo, parameter});
    return;
  }
  AddCardValues(result, typeid_::kSeriesReal, true, cells);
  for (const ValueCell& cell : cells) {
    auto* s = static_cast<SERIES*>(cell.value.object);
    if (!s) RaiseError(506);
    // TO can also arrive as a marker series, which becomes the same mark as above.
    items.push_back({s == SeriesToMarker() ? kNumberListTo : SeriesNumber(s), parameter});
  }
}

}  // namespace

std::vector<RequestedSeries> BuildRequestedSeriesList(int first) {
  std::vector<Item> items;
  const int count = Interpreter().parameterCount;
  for (int k = first; k <= count; ++k) AddItems(k, k - first, items);

  std::vector<RequestedSeries> out;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].number != kNumberListTo) {
      out.push_back({SeriesByNumber(items[i].number), items[i].parameter});
      continue;
    }
    // TO needs a series before it and one after it, so a leading, trailing or doubled TO raises
    // 508.
    if (out.empty() || i + 1 >= items.size() || items[i + 1].number == kNumberListTo) RaiseError(508);
    const std::int32_t from = SeriesNumber(out.back().series), to = items[i + 1].number;
    if (to < from) RaiseError(509, static_cast<long>(from), static_cast<long>(to));
    // For series 3 TO 6, 3 is already listed, 4 and 5 are added here with parameter -1, and 6
    // follows as the next item. Numbers without a series are skipped.
    for (std::int32_t n = from + 1; n < to; ++n)
      if (SERIES* s = SeriesByNumber(n)) out.push_back({s, -1});
  }
  return out;
}

std::vector<SERIES*> ResolveSeriesList(int first) {
  std::vector<SERIES*> out;
  // All series that are not hidden are taken only when the statement has no field at `first` or
  // beyond; fields that are present but left blank give an empty list.
  if (Interpreter().parameterCount < first) {
    for (SERIES* s = StartSeriesIteration(1); s; s = NextSeries())
      if (!s->hidden) out.push_back(s);
    return out;
  }
  for (const RequestedSeries& r : BuildRequestedSeriesList(first)) out.push_back(r.series);
  return out;
}

// The text comes from the parameter's modifier, not its value. A missing modifier, a failed
// evaluation or a result that is neither STRING nor LABEL gives an empty text.
std::string AttachedParameterText(int k) {
  if (k > Interpreter().parameterCount) return {};
  const ParameterRecord& record = Parameter(k);
  if (record.modifierType == 0) return {};
  if (EvaluateFieldText(record.modifierType, record.modifier.pointer) < 0) return {};
  const ValueCell& result = EvaluationResult();
  if (result.typeId == typeid_::kString && result.value.string) return result.value.string;
  if (result.typeId == typeid_::kLabel) return std::string(result.value.label, strnlen(result.value.label, 16));
  return {};
}
