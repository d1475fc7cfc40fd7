#pragma once
// The transform of the factor left after the radices 5, 4, 3 and 2 (a
// product of primes above 5), for every run of that many consecutive
// points, in natural order.
#include <cstdint>

// A composite length is split into its smallest prime factor and the rest
// (one decimation-in-frequency step, then the rest recursively, then the
// points put back in natural order); a prime length is transformed
// directly when small and by chirp convolution otherwise. n is a multiple
// of length.
void GeneralTransformBlocks(double* re, double* im, std::int64_t length, std::int64_t n);
