// FFT and IFT: the discrete Fourier transform of a stretch of a complex
// series and its inverse; TRF: the transfer function of an equation's lag
// polynomial on the frequency grid.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/memory/ememory.h"
#include "core/memory/system_memory.h"
#include "core/messages/errors.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/spectral/complex_forms.h"
#include "instructions/spectral/spectral_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/equation_value.h"
#include "language/values/series_table.h"
#include "numerics/fft/fft.h"

namespace {

// FFT and IFT.
#define FOURIER_OPTIONS(X) X(kTransformWidth, "WID", typeid_::kInteger, 0)
ZOLT_OPTION_ENUM(TransformFourierOption, FOURIER_OPTIONS);
#define TRFUNC_OPTIONS(X) X(kTransformEquation, "EQU", typeid_::kEquation, 0)
ZOLT_OPTION_ENUM(TransformTrfuncOption, TRFUNC_OPTIONS);

// Forward: X_k = sum_j x_j exp(-2 pi i j k / n). Inverse: the conjugate of
// the forward transform of the conjugate, over n. With a width only the
// first that many ordinates are computed, by the direct sum.
void Transform(bool forward) {
  ComplexRanges r = ComplexUnaryRanges();
  const std::int32_t n = r.Count();
  r.Prepare(n);
  // Filled whole below: no zeroing first, and large pages (at 2^22
  // entries zeroing and small-page faults cost two fifths of the FFT).
  const std::size_t doubles = 2 * static_cast<std::size_t>(n);
  auto* re = static_cast<double*>(MemAllocTemp(doubles > 0 ? doubles : 1, sizeof(double)));
  AdviseLargePages(re, doubles * sizeof(double));
  double* im = re + n;
  const double scale = forward ? 1.0 : 1.0 / n;
  for (std::int32_t j = 0; j < n; ++j) {
    re[static_cast<std::size_t>(j)] = r.x[j].re * scale;
    im[static_cast<std::size_t>(j)] = forward ? r.x[j].im : -r.x[j].im * scale;
  }
  const std::int32_t width = OptionInteger(kTransformWidth);
  std::int32_t computed = n;
  if (width > 0) {
    computed = width < n ? width : n;
    DFTFirstFrequencies(re, im, r.y, n, computed);
  } else {
    FFTMixedRadix(re, im, r.y, n);
  }
  if (!forward)
    for (std::int32_t k = 0; k < computed; ++k) r.y[k].im = -r.y[k].im;
}

// The transform of a sequence of n holding the given lags' weights (lags
// taken modulo n) after `lead` at lag 0.
std::vector<Complex> LagTransform(double lead, const std::vector<std::pair<std::int32_t, double>>& terms,
                                  std::int32_t n, double sign) {
  std::vector<double> re(static_cast<std::size_t>(n)), im(static_cast<std::size_t>(n));
  re[0] = lead;
  for (const auto& [lag, weight] : terms) {
    const std::int32_t at = ((lag % n) + n) % n;
    re[static_cast<std::size_t>(at)] += sign * weight;
  }
  std::vector<Complex> out(static_cast<std::size_t>(n));
  FFTMixedRadix(re.data(), im.data(), out.data(), n);
  return out;
}

}  // namespace

constexpr InstructionDeclaration kFftDeclaration{
    kCodeFft,
    "FFT",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(FOURIER_OPTIONS),
    {}};

void ExecuteFFT() { Transform(true); }
constexpr InstructionDeclaration kIftDeclaration{
    kCodeIft,
    "IFT",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(FOURIER_OPTIONS),
    {}};

void ExecuteIFT() { Transform(false); }

constexpr InstructionDeclaration kTrfuncDeclaration{kCodeTrfunction,
                                                    "TRFUNCTION",
                                                    {typeid_::kSeriesComplexByAddress, typeid_::kEntryRange},
                                                    ZOLT_OPTION_ROWS(TRFUNC_OPTIONS),
                                                    {}};

void ExecuteTRFUNC() {
  auto* equation = static_cast<EQUATION*>(OptionField(kTransformEquation));
  if (!equation) RaiseError(210, "TRFUNC", "EQUATION");
  equation->CheckDefined(true);
  ComplexRanges r = ComplexTargetRange();
  const std::int32_t n = r.Count();
  const double* coefficients = equation->Coefficients();
  SERIES* input = nullptr;
  std::vector<std::pair<std::int32_t, double>> numerator, movingAverage;
  for (std::int32_t i = 0; i < equation->termCount; ++i) {
    const RegressorTerm& term = equation->terms[i];
    SERIES* v = term.variable;
    if (!v || (v->builtIn && v->number == 0)) continue;
    if (v->builtIn && v->number == kMovingAverageSeries) {
      movingAverage.emplace_back(term.lag, coefficients[i]);
      continue;
    }
    if (input && v != input) RaiseError(802, equation->Name());
    input = v;
    numerator.emplace_back(term.lag, coefficients[i]);
  }
  // An equation on its own lags is the filter 1 - sum phi_k L^k.
  const bool ownLags = !input || input == equation->dependent;
  std::vector<Complex> out = LagTransform(ownLags ? 1.0 : 0.0, numerator, n, ownLags ? -1.0 : 1.0);
  if (!movingAverage.empty()) {
    const std::vector<Complex> d = LagTransform(1.0, movingAverage, n, 1.0);
    for (std::int32_t k = 0; k < n; ++k) out[static_cast<std::size_t>(k)] = ComplexDivide(out[static_cast<std::size_t>(k)], d[static_cast<std::size_t>(k)]);
  }
  std::copy(out.begin(), out.end(), r.y);
}
