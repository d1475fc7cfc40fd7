#pragma once
// A labelled covariance/correlation matrix in a report grid.
#include <cstdint>

class SPREADREPORT;

// From the report's current row on: the labels (kLabelBytes apart) as
// column titles, then a row per label with the packed n x n elements on
// and below the diagonal and the correlations above it. The current row
// ends after the last row.
void WritePackedMatrixReport(SPREADREPORT* report, const char* labels, const double* packed, std::int32_t n);
