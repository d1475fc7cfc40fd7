/*
 * Manages the series a Univariate owns and copies another one's settings or values into it; the
 * dependent series is only pointed to, never made or deleted here.
 */
#include "language/values/univariate.h"

#include <cstring>

#include "core/text/na_value.h"

void Univariate::MakeOwnSeries() {
  series = CreateSeries(IsTemporary() ? PoolCode() : kPoolPermanent);
  series->SetElementType(2);
}

void Univariate::DeleteOwnSeries() {
  delete series;
  series = nullptr;
}

void Univariate::CopySettingsFrom(const Univariate& source) {
  dependent = source.dependent;
  variance = source.variance;
  identity = source.identity;
  char name[17];
  source.GetName(name);
  SetName(name);
}

void Univariate::ResetSeries() {
  if (series) series->FillWithMissing();
}

void Univariate::CopySeriesFrom(SERIES* source) {
  ResetSeries();
  if (!source || source == series) return;
  EntrySpan defined;
  if (source->DefinedRange(defined) == kEntryEmpty) return;
  // The returned base is indexed by entry number, so out[t] is entry t itself, not an offset from
  // defined.first.
  auto* out = reinterpret_cast<double*>(series->PrepareForWrite(defined));
  for (std::int32_t t = defined.first; t <= defined.last; ++t) {
    const void* at = source->EntryAddress(t);
    out[t] = at ? *static_cast<const double*>(at) : NAValue;
  }
}
