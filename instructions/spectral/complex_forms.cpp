/*
 * Turns instruction parameters into the series, ranges and pointers that complex-series loops work
 * on. The unary and pair builders only fill in series and entries; the caller then settles its
 * output count and calls Prepare, which readies the storage and sets the pointers. The target form
 * does its own preparation and needs no such call.
 */
#include "instructions/spectral/complex_forms.h"

#include "core/messages/errors.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "language/values/series_table.h"

namespace {

// Clipping to both series in turn leaves the entries they have in common.
EntrySpan ClippedRange(SERIES* first, SERIES* second, int startField) {
  EntryRange range = RangeFromParameters(startField);
  range.ClipToSeries(first);
  if (second) range.ClipToSeries(second);
  return {range.first, range.last};
}

std::vector<Complex> CopyOf(const SERIES* s, EntrySpan in) {
  const Complex* from = reinterpret_cast<const Complex*>(s->Data()) + in.first;
  return {from, from + (in.last - in.first + 1)};
}

}  // namespace

SERIES* ComplexSeriesField(int k) {
  SERIES* s = SeriesField(k);
  if (!s) RaiseError(506);
  return s;
}

void ComplexRanges::Prepare(std::int32_t outCount) {
  output->PrepareForWrite({outFirst, outFirst + outCount - 1});
  input->MakeRangeAvailable(in, "Using");
  if (second) second->MakeRangeAvailable(in, "Using");
  // Pointers taken once every series has its final storage.
  y = ComplexAt(output, outFirst);
  x = ComplexAt(input, in.first);
  // A shifted write within one series could overwrite entries still to be read: entries 1 to 4
  // written from 3 would replace entry 3 before its turn. At equal starts the storage is shared
  // without a copy.
  if (input == output && outFirst != in.first) {
    copy = CopyOf(input, in);
    // x now points into this object's own vector, so a ComplexRanges copied after Prepare would
    // still read the first object's buffer.
    x = copy.data();
  }
  if (second) {
    x2 = ComplexAt(second, in.first);
    if (second == output && outFirst != in.first) {
      secondCopy = CopyOf(second, in);
      x2 = secondCopy.data();
    }
  }
}

ComplexRanges ComplexUnaryOver(SERIES* input, EntrySpan in, int outputField, int startField) {
  ComplexRanges r;
  r.input = input;
  r.in = in;
  r.output = FieldGiven(outputField) ? ComplexSeriesField(outputField) : input;
  r.outFirst = IntegerParameter(startField, in.first);
  return r;
}

ComplexRanges ComplexUnaryRanges(int outputField, int startField) {
  SERIES* input = ComplexSeriesField(1);
  return ComplexUnaryOver(input, ClippedRange(input, nullptr, 2), outputField, startField);
}

// input stays null here, and Prepare dereferences it, so callers write straight through y.
ComplexRanges ComplexTargetRange() {
  ComplexRanges r;
  r.output = ComplexSeriesField(1);
  r.in = {IntegerParameter(2, 1), IntegerParameter(3, FrequencyLength())};
  r.outFirst = r.in.first;
  r.output->PrepareForWrite(r.in);
  r.y = ComplexAt(r.output, r.in.first);
  return r;
}

ComplexRanges ComplexPairRanges() {
  ComplexRanges r;
  r.input = ComplexSeriesField(1);
  r.second = ComplexSeriesField(2);
  r.in = ClippedRange(r.input, r.second, 3);
  r.output = FieldGiven(5) ? ComplexSeriesField(5) : r.input;
  r.outFirst = IntegerParameter(6, r.in.first);
  return r;
}

double ComplexPart(Complex v, int part) {
  if (part == kPartReal) return v.re;
  if (part == kPartImaginary) return v.im;
  return ComplexAbs(v.re, v.im);
}
