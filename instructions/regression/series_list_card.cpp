/*
 * Reads one supplementary card of series numbers into regressor terms, keeping the card's order,
 * and returns an empty list when the count is zero.
 */
#include "instructions/regression/series_list_card.h"

#include "language/interpreter/supplementary_cards.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"

std::vector<RegressorTerm> ReadSeriesListCard() {
  std::int32_t count = 0;
  const std::int32_t* numbers = ReadCardNumberList(0, count, typeid_::kSeriesReal, true);
  std::vector<RegressorTerm> terms;
  for (std::int32_t i = 0; i < count; ++i) terms.push_back({SeriesByNumber(numbers[i]), 0});
  return terms;
}
