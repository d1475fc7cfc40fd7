#pragma once
// The stages behind FFTMixedRadix, for lengths held in 64 bits.
#include <cstdint>

#include "numerics/complex/complex.h"

// One stage: its factor, the sub-length after it and a digit counter.
struct FftStage {
  std::int64_t factor;
  std::int64_t sub;
  std::int64_t counter;
};

inline constexpr int kMaxFftStages = 64;

// The decimation-in-frequency stages on (re, im), leaving the transform in
// digit-reversed order; the stages are recorded and counted. yield says
// whether the application may yield before each radix.
int RunForwardStages(double* re, double* im, std::int64_t n, FftStage* stages, bool yield);

// Undoes recorded stages of radix 2 to 5 in reverse order: from a
// digit-reversed spectrum back to n times the data in natural order.
void RunInverseStages(double* re, double* im, std::int64_t n, const FftStage* stages, int count);

// The smallest 2^a 3^b 5^c at least n: lengths the radix stages take whole,
// both ways.
std::int64_t RegularFftLength(std::int64_t n);

// The whole transform into output in natural order.
void TransformInPlace(double* re, double* im, Complex* output, std::int64_t n, bool yield);
