/*
 * Converts a value cell in place between a series, one of its elements, its number and its vector
 * form. A typeId of 0 marks a cell that refers to nothing; the element and number lookups then
 * note in outOfRange what was asked for.
 */
#include "language/expressions/series_elements.h"

#include "core/messages/errors.h"
#include "language/values/series_table.h"
#include "language/values/type_key.h"

bool SeriesElement(ValueCell& series, std::int32_t t) {
  // A cell already out of range is left as it is, with its earlier details.
  if (series.typeId == 0) return false;
  auto* s = static_cast<SERIES*>(series.value.object);
  if (!s) RaiseMissingObject();
  if (void* at = s->EntryAddress(t)) {
    series.typeId = s->elementReferenceType;
    series.value.object = at;
    series.ForgetOwner();
    // Set after the old owner is forgotten, as the cell now points into this series.
    series.ownerSeries = s;
    return true;
  }
  series.ForgetOwner();
  series.typeId = 0;
  series.value.object = nullptr;
  series.outOfRange = {s, t, 0, s->Name()};
  // True although the entry is missing: the cell now describes the failed reference.
  return true;
}

void SeriesFromNumber(ValueCell& cell, bool complex) {
  const std::int32_t n = cell.value.integer;
  SERIES* s = complex ? ComplexSeriesByNumber(n) : SeriesByNumber(n);
  // The TO marker stands for no series inside an expression.
  if (s == SeriesToMarker()) s = nullptr;
  cell.typeId = s ? (complex ? typeid_::kSeriesComplex : typeid_::kSeriesReal) : 0;
  cell.value.object = s;
  if (!s) cell.outOfRange = {nullptr, n, 0, nullptr};
}

void SeriesToNumber(ValueCell& cell) {
  // An out-of-range cell counts as no series, whatever its object field holds.
  const auto* s = cell.typeId == 0 ? nullptr : static_cast<const SERIES*>(cell.value.object);
  cell.typeId = typeid_::kInteger;
  cell.value.integer = SeriesNumber(s);
}

void SeriesToVector(ValueCell& cell) {
  auto* s = static_cast<SERIES*>(cell.value.object);
  if (!s || cell.typeId == 0) RaiseMissingObject();
  cell.typeId = typeid_::kVectorReal;
  cell.value.object = s->AsVector();
}

void SeriesToVectorView(ValueCell& cell) {
  auto* s = static_cast<SERIES*>(cell.value.object);
  if (!s || cell.typeId == 0) RaiseMissingObject();
  cell.typeId = typeid_::kVectorReal;
  cell.value.object = s->AsVectorView();
}
