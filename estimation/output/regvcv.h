#pragma once
// The matrix report of estimation output: a packed symmetric matrix with
// its labels, covariances on and below the diagonal and, when asked,
// correlations above it.
#include <cstdint>

#include "core/report/spread_report.h"

class REGVCV : public SPREADREPORT_TEMP {
 public:
  REGVCV() : SPREADREPORT_TEMP(1) {}
  // n x n from the packed matrix, multiplied by scale when given (the
  // matrix is scaled in place and put back).
  void FillMatrix(const char* title, const char* labels, double* packed, std::int32_t n, const double* scale,
                  int correlation);
};
