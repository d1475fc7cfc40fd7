#pragma once
// A term of a linear equation or regressor list: a series at a lag
// (positive a lag, negative a lead). Series #0 ("Constant") is the
// intercept; the moving-average pseudo-series marks MA terms.
#include <cstdint>

class SERIES;

struct RegressorTerm {
  SERIES* variable;
  std::int32_t lag;
};

inline bool SameTerm(const RegressorTerm& a, const RegressorTerm& b) {
  return a.variable == b.variable && a.lag == b.lag;
}
