// The element-by-element complex-series instructions: functions, running
// sums, scaling, sampling, folding, constants and the arithmetic of two
// series.
#include <algorithm>
#include <cstdint>

#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/spectral/complex_forms.h"
#include "instructions/spectral/spectral_instructions.h"

namespace {

constexpr int kOptStandardize = 0;
constexpr int kOptScale = 0;
constexpr int kOptInterval = 0;
constexpr int kOptFactor = 0;

template <class F>
void ApplyUnary(F f) {
  ComplexRanges r = ComplexUnaryRanges();
  const std::int32_t n = r.Count();
  r.Prepare(n);
  for (std::int32_t k = 0; k < n; ++k) r.y[k] = f(r.x[k]);
}

template <class F>
void ApplyPair(F f) {
  ComplexRanges r = ComplexPairRanges();
  const std::int32_t n = r.Count();
  r.Prepare(n);
  for (std::int32_t k = 0; k < n; ++k) r.y[k] = f(r.x[k], r.x2[k]);
}

void FillTarget(Complex value) {
  ComplexRanges r = ComplexTargetRange();
  std::fill(r.y, r.y + r.Count(), value);
}

}  // namespace

void ExecuteCEX() { ApplyUnary([](Complex z) { return ComplexExp(z.re, z.im); }); }
void ExecuteCLN() { ApplyUnary([](Complex z) { return ComplexLog(z.re, z.im); }); }
void ExecuteCMV() { ApplyUnary([](Complex z) { return z; }); }
void ExecuteCSQ() { ApplyUnary([](Complex z) { return ComplexSqrt(z.re, z.im); }); }
void ExecuteCON() { ApplyUnary([](Complex z) { return ComplexConj(z); }); }

void ExecuteCSC() {
  const double scale = OptionRealValue(kOptScale, 1.0);
  ApplyUnary([scale](Complex z) { return ComplexScaleReal(scale, z); });
}

void ExecuteCAC() {
  ComplexRanges r = ComplexUnaryRanges();
  const std::int32_t n = r.Count();
  r.Prepare(n);
  Complex sum{0.0, 0.0};
  for (std::int32_t k = 0; k < n; ++k) {
    sum = ComplexAdd(sum, r.x[k]);
    r.y[k] = sum;
  }
  if (OptionSwitch(kOptStandardize))
    for (std::int32_t k = 0; k < n; ++k) r.y[k] = ComplexDivide(r.y[k], sum);
}

void ExecuteCSA() {
  ComplexRanges r = ComplexUnaryRanges();
  const std::int32_t interval = std::max(OptionInteger(kOptInterval), 1);
  const std::int32_t m = (r.in.last - r.in.first) / interval + 1;
  r.Prepare(m);
  for (std::int32_t k = 0; k < m; ++k) r.y[k] = r.x[k * interval];
}

void ExecuteFOL() {
  ComplexRanges r = ComplexUnaryRanges();
  const std::int32_t factor = std::max(OptionInteger(kOptFactor), 1);
  const std::int32_t n = r.Count();
  const std::int32_t m = (n - 1) / factor + 1;
  r.Prepare(m);
  std::vector<Complex> sums(static_cast<std::size_t>(m), Complex{0.0, 0.0});
  // Entries past the range (when n is not a multiple of the factor) add
  // nothing.
  for (std::int32_t i = 0; i < n; ++i) sums[static_cast<std::size_t>(i % m)] = ComplexAdd(sums[static_cast<std::size_t>(i % m)], r.x[i]);
  std::copy(sums.begin(), sums.end(), r.y);
}

void ExecuteCUN() { FillTarget({1.0, 0.0}); }
void ExecuteCZE() { FillTarget({0.0, 0.0}); }

void ExecuteCAD() { ApplyPair([](Complex a, Complex b) { return ComplexAdd(a, b); }); }
void ExecuteCSU() { ApplyPair([](Complex a, Complex b) { return ComplexSub(a, b); }); }
void ExecuteCDI() { ApplyPair([](Complex a, Complex b) { return ComplexDivide(a, b); }); }

void ExecuteCMU() {
  const double scale = OptionRealValue(kOptScale, 1.0);
  ApplyPair([scale](Complex a, Complex b) {
    return Complex{(a.re * b.re + a.im * b.im) * scale, (a.im * b.re - a.re * b.im) * scale};
  });
}
