#pragma once
// Critical value for outlier t-statistics in a sample of n observations:
// the normal 0.975 point for n = 1; otherwise a curve in the extreme-value
// location and scale of n, fitted through three exact points (n = 2, 100,
// 200). NA for n < 1.
#include <cstdint>

double OutlierCriticalValue(std::int32_t n);
