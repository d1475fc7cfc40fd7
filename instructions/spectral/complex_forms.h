#pragma once
// The parameter forms the complex-series instructions share: one input
// series over a range written (shifted) to an output series, a target
// series over a range, and two inputs over a common range.
#include <cstdint>
#include <vector>

#include "language/values/series_value.h"
#include "numerics/complex/complex.h"

struct ComplexRanges {
  SERIES* input = nullptr;
  SERIES* second = nullptr;
  SERIES* output = nullptr;
  EntrySpan in{kEntryNotGiven, kEntryNotGiven};
  std::int32_t outFirst = 0;
  // After Prepare: the input values of in.first.., the second input's and
  // the output's element of outFirst.
  const Complex* x = nullptr;
  const Complex* x2 = nullptr;
  Complex* y = nullptr;
  std::vector<Complex> copy, secondCopy;

  std::int32_t Count() const { return in.last - in.first + 1; }
  // Output entries outFirst.. (count of them) prepared for writing, then
  // the inputs made available over the input range; an input that is the
  // output at other entries is read from a copy.
  void Prepare(std::int32_t outCount);
};

// The PART choices of the instructions that turn complex values into
// real ones: the real part, the imaginary part, else the modulus.
inline constexpr int kPartReal = 1, kPartImaginary = 2;
double ComplexPart(Complex v, int part);

// The COMPLEX series of parameter k; 506 when it is missing.
SERIES* ComplexSeriesField(int k);
// The element of entry t of a COMPLEX series with storage there.
inline Complex* ComplexAt(SERIES* s, std::int32_t t) { return reinterpret_cast<Complex*>(s->Data()) + t; }

// cseries, start, end, newcseries, newstart: the input range from
// parameters 2 and 3 with the ends left out taken from the input's data;
// the output series of parameter outputField (else the input), starting at
// parameter startField (else where the input range starts).
ComplexRanges ComplexUnaryRanges(int outputField = 4, int startField = 5);
// The same with an input range found by the caller.
ComplexRanges ComplexUnaryOver(SERIES* input, EntrySpan in, int outputField, int startField);
// cseries, start, end: 1 .. the frequency length by default, prepared for
// writing (y points at the element of in.first).
ComplexRanges ComplexTargetRange();
// cseries1, cseries2, start, end, newcseries, newstart.
ComplexRanges ComplexPairRanges();
