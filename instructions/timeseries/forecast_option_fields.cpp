/*
 * Turns option fields, parameters and supplementary cards into the settings a ForecastEngine
 * takes, for the instructions that forecast or derive standard errors. Small readers settle which
 * source wins and what an absent value becomes; the larger ones gather cards into ForecastCard or
 * ShockInput records. The equation count has to be set in the engine before its cards are read,
 * and the shock count before the shock card.
 */
#include "instructions/timeseries/forecast_option_fields.h"

#include <algorithm>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "estimation/forecast/forecast_engine.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/expressions/type_conversion.h"
#include "language/expressions/value_cell.h"
#include "language/interpreter/card_values.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/values/matrix_value.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"

std::int32_t EntryOption(int index) { return OptionWritten(index) ? OptionInteger(index) : kEntryNotGiven; }

// Sizes the array to n first and then collects its series, so element i + 1 of the array sits at
// index i of the result. An empty result means that the option gave no array.
std::vector<SERIES*> SeriesArrayOption(int index, std::int32_t n) {
  std::vector<SERIES*> out;
  auto* array = static_cast<MATRIX*>(OptionField(index));
  if (!array) return out;
  array->Dimension(n, 1);
  for (std::int32_t i = 1; i <= n; ++i) out.push_back(static_cast<SERIES*>(array->VectorElement(i)));
  return out;
}

// Null tells the engine that damping or criterion was not written, so the fallbacks 1 and 1e-5 are
// never passed on.
void ReadSolveControlOptions(ForecastEngine& e, int iterations, int damping, int criterion, int trace) {
  const double d = OptionRealValue(damping, 1);
  const double c = OptionRealValue(criterion, 1e-5);
  e.SetSolveControls(OptionWritten(damping) ? &d : nullptr, OptionWritten(criterion) ? &c : nullptr,
                     OptionInteger(iterations));
  e.trace = OptionSwitch(trace) ? 1 : 0;
}

// An absent parameter means one equation, while an explicit 0 or less is an error.
std::int32_t EquationCountParameter() {
  const std::int32_t n = IntegerParameter(1, kEntryNotGiven);
  if (n != kEntryNotGiven && n <= 0) RaiseError(1502, "equations", static_cast<long>(n), ">0");
  return n == kEntryNotGiven ? 1 : n;
}

std::int32_t StepsOptionOrParameter(int steps) {
  return OptionWritten(steps) ? OptionInteger(steps) : IntegerParameter(2, kEntryNotGiven);
}

void ReadEquationCards(ForecastEngine& e, const int* fieldTypes, int cardMode, std::int32_t start) {
  // At least one card is allocated, so a count of 0 does not ask for an empty block.
  auto* cards = static_cast<ForecastCard*>(MemAllocTemp(static_cast<std::size_t>(std::max(e.count, 1)),
                                                         sizeof(ForecastCard)));
  for (std::int32_t i = 0; i < e.count; ++i) {
    ValueCell cells[5] = {};
    ReadCardFields(i, fieldTypes, cells);
    ForecastCard& card = cards[i];
    // The block is raw temporary memory, so each card is reset before its fields are filled in.
    card = ForecastCard{};
    card.equation = CardEquation(cells[0]);
    if (!card.equation) RaiseError(1302, static_cast<long>(i + 1));
    card.given[0] = true;
    // The type list ends at its first 0: {52, 48, 39, 0} stops after the entry, and a fifth
    // element lets the fourth field in. Blank fields stay marked as not given.
    for (int f = 1; f < 4 && fieldTypes[f] != 0; ++f) {
      const ValueCell& c = cells[f];
      card.given[f] = c.typeId != 0;
      if (!card.given[f]) continue;
      // Matters for the fourth field only, which may hold a series or an integer.
      const bool isSeries = TypeKind(DereferenceType(c.typeId)) == typekind::kSeries;
      if (f == 1) card.series = static_cast<SERIES*>(c.value.object);
      else if (f == 2) card.entry = c.value.integer;
      else if (isSeries) card.fourthSeries = static_cast<SERIES*>(c.value.object);
      else card.fourth = c.value.integer;
    }
  }
  e.SetupFromCards(cards, cardMode, start);
}

// An input card takes precedence over paths, and paths are read only if no shock vector was given.
// Vector and matrix are passed on in every case.
ShockInput ReadShockInput(const ForecastEngine& e, MATRIX* vector, bool inputCard, bool paths, MATRIX* matrix) {
  ShockInput input;
  input.vector = vector;
  input.matrix = matrix;
  if (inputCard) {
    std::int32_t n = 0;
    input.card = static_cast<const double*>(ReadSupplementaryCard(e.shockCount, n, typeid_::kReal, false));
  } else if (paths && !vector) {
    input.paths = true;
    input.pathSeries = ReadCardNumberList(0, input.pathCount, typeid_::kSeriesReal, true);
  }
  return input;
}
