/*
 * Turns the trailing parameters of a statement into series pointers. Each value is reduced to a
 * series number or a TO marker and fed to one builder, whose finished numbers are looked up in the
 * series table. As all parameters share that builder, a TO range can have its ends and its marker
 * in separate parameters.
 */
#include "language/interpreter/series_list.h"

#include "core/messages/errors.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/list_expansion.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/list_numbers.h"
#include "language/values/series_table.h"
#include "language/values/series_walk.h"

namespace {

// The list item of one series cell: its number, or the TO marker.
std::int32_t ItemOf(const ValueCell& cell) {
  auto* s = static_cast<SERIES*>(cell.value.object);
  // TO arrives either as the marker object or as a null object with the marker number in
  // outOfRange.first; another null is error 506.
  if (s == SeriesToMarker() || (!s && cell.outOfRange.first == kNumberListTo)) return kNumberListTo;
  if (!s) RaiseError(506);
  return SeriesNumber(s);
}

void Feed(NumberListBuilder& builder, std::int32_t item) {
  // The same item is offered again until Add returns false.
  while (builder.Add(item)) {
  }
}

}  // namespace

std::vector<SERIES*> ResolveSeriesList(int first) {
  std::vector<SERIES*> series;
  if (SeriesTableCount() == 0) RaiseError(501);
  const int count = Interpreter().parameterCount;
  NumberListBuilder builder;
  bool any = false;
  for (int k = first; k <= count; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) continue;
    if (EvaluateFieldText(record.type, record.value.pointer) < 0) continue;
    ValueCell result = EvaluationResult();
    any = true;
    if (result.typeId == kExpandingArrayType) {
      ValueCell element{};
      while (NextListElement(element)) Feed(builder, ItemOf(element));
    } else {
      Feed(builder, ItemOf(result));
    }
  }
  // Skipped fields leave the flag clear, so a statement with only empty fields also means the
  // whole table, less its hidden series.
  if (!any) {
    for (SERIES* s = StartSeriesIteration(1); s; s = NextSeries())
      if (!s->hidden) series.push_back(s);
    return series;
  }
  for (std::int32_t number : builder.Finish()) {
    SERIES* s = SeriesByNumber(number);
    if (!s) RaiseError(506);
    series.push_back(s);
  }
  return series;
}
