#pragma once
// Transforms of a large prime (or otherwise awkward) length r written as a
// convolution with a chirp (Bluestein), so that they cost O(r log r)
// through power-of-two transforms.
#include <cstdint>

// The length-r transform of every block of r consecutive points of
// (re, im), n points in all, in place.
void ChirpTransformBlocks(double* re, double* im, std::int64_t r, std::int64_t n);
