#pragma once
// What equations and formulas share: a dependent series, a REAL series of
// values of their own (residuals, for instance), a variance and an
// identity flag.
#include <cstdint>

#include "core/memory/eobject.h"
#include "language/values/series_value.h"

class Univariate : public virtual EObject {
 public:
  // The own series is cleared to NA over its stored range and receives the
  // source's values over the source's defined range.
  void CopySeriesFrom(SERIES* source);
  // The dependent, variance, identity flag and name of the source.
  void CopySettingsFrom(const Univariate& source);
  // The own series emptied, REAL again.
  void ResetSeries();

  SERIES* dependent = nullptr;
  SERIES* series = nullptr;
  double variance = 0;
  std::int32_t identity = 0;

 protected:
  Univariate() = default;
  // Makes the own series in the value's pool.
  void MakeOwnSeries();
  void DeleteOwnSeries();
};
