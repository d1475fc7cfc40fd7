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
#include "language/statements/instruction_declaration.h"

namespace {

#define CAC_OPTIONS(X) X(kOptStandardize, "STA", kSwitchOption, 0)
ZOLT_OPTION_ENUM(CacOption, CAC_OPTIONS);
// CSC and CMU.
#define COMPLEX_SCALE_OPTIONS(X) X(kOptScale, "SCA", typeid_::kReal, 0)
ZOLT_OPTION_ENUM(ScaleOption, COMPLEX_SCALE_OPTIONS);
#define CSA_OPTIONS(X) X(kOptInterval, "INT", typeid_::kInteger, 0)
ZOLT_OPTION_ENUM(CsaOption, CSA_OPTIONS);
#define FOL_OPTIONS(X) X(kOptFactor, "FAC", typeid_::kInteger, 0)
ZOLT_OPTION_ENUM(FolOption, FOL_OPTIONS);

// Applies f entry by entry from the input range to the output. Prepare must come before the loop,
// because it sets x and y and copies the input when output and input are one series at different
// starts.
template <class F>
void ApplyUnary(F f) {
  ComplexRanges r = ComplexUnaryRanges();
  const std::int32_t n = r.Count();
  r.Prepare(n);
  // When the output is the input at the same start, x and y point to the same element. That works
  // because entry k is read before it is written and is not needed again.
  for (std::int32_t k = 0; k < n; ++k) r.y[k] = f(r.x[k]);
}

// The two-input counterpart of ApplyUnary: both inputs are read over one common range, so x[k] and
// x2[k] belong to the same entry number. The output may be either input, since both values are
// read before y[k] is stored.
template <class F>
void ApplyPair(F f) {
  ComplexRanges r = ComplexPairRanges();
  const std::int32_t n = r.Count();
  r.Prepare(n);
  for (std::int32_t k = 0; k < n; ++k) r.y[k] = f(r.x[k], r.x2[k]);
}

// ComplexTargetRange has already prepared the output and set y, so Prepare is not called here; it
// would use an input series that this form does not have.
void FillTarget(Complex value) {
  ComplexRanges r = ComplexTargetRange();
  std::fill(r.y, r.y + r.Count(), value);
}

}  // namespace

// The positions here must agree with ComplexUnaryRanges: input 1, range 2 and 3, output 4, new
// start 5. The other one-input instructions keep the same layout.
constexpr InstructionDeclaration kCexDeclaration{
    kCodeCexp,
    "CEXP",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    {},
    {}};

void ExecuteCEX() { ApplyUnary([](Complex z) { return ComplexExp(z.re, z.im); }); }
constexpr InstructionDeclaration kClnDeclaration{
    kCodeCln,
    "CLN",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    {},
    {}};

void ExecuteCLN() { ApplyUnary([](Complex z) { return ComplexLog(z.re, z.im); }); }
constexpr InstructionDeclaration kCmvDeclaration{
    kCodeCmv,
    "CMV",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    {},
    {}};

// The identity function makes this a plain copy, or a shift within one series when a different new
// start is given.
void ExecuteCMV() { ApplyUnary([](Complex z) { return z; }); }
constexpr InstructionDeclaration kCsqDeclaration{
    kCodeCsqrt,
    "CSQRT",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    {},
    {}};

void ExecuteCSQ() { ApplyUnary([](Complex z) { return ComplexSqrt(z.re, z.im); }); }
constexpr InstructionDeclaration kConDeclaration{
    kCodeConjugate,
    "CONJUGATE",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    {},
    {}};

void ExecuteCON() { ApplyUnary([](Complex z) { return ComplexConj(z); }); }

constexpr InstructionDeclaration kCscDeclaration{
    kCodeCscale,
    "CSCALE",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(COMPLEX_SCALE_OPTIONS),
    {}};

void ExecuteCSC() {
  // Without SCALE the factor is 1, so the values are copied unchanged.
  const double scale = OptionRealValue(kOptScale, 1.0);
  ApplyUnary([scale](Complex z) { return ComplexScaleReal(scale, z); });
}

constexpr InstructionDeclaration kCacDeclaration{
    kCodeCaccumulate,
    "CACCUMULATE",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(CAC_OPTIONS),
    {{"SCA", "STA"}}};

void ExecuteCAC() {
  ComplexRanges r = ComplexUnaryRanges();
  const std::int32_t n = r.Count();
  r.Prepare(n);
  Complex sum{0.0, 0.0};
  for (std::int32_t k = 0; k < n; ++k) {
    // The sum is carried in a local, so storing y[k] over the input does not disturb the later
    // steps.
    sum = ComplexAdd(sum, r.x[k]);
    r.y[k] = sum;
  }
  // Dividing by the total needs a second pass, since sum is complete only after the first. Real
  // inputs 1, 2, 3 accumulate to 1, 3, 6 and become 1/6, 1/2 and 1.
  if (OptionSwitch(kOptStandardize))
    for (std::int32_t k = 0; k < n; ++k) r.y[k] = ComplexDivide(r.y[k], sum);
}

constexpr InstructionDeclaration kCsaDeclaration{
    kCodeCsample,
    "CSAMPLE",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(CSA_OPTIONS),
    {}};

void ExecuteCSA() {
  ComplexRanges r = ComplexUnaryRanges();
  // An interval that is zero or negative counts as 1, which also keeps the division below from
  // failing.
  const std::int32_t interval = std::max(OptionInteger(kOptInterval), 1);
  // Entries 1 to 10 with interval 3 give 9 / 3 + 1 = 4 results, taken from entries 1, 4, 7 and 10
  // and stored next to each other.
  const std::int32_t m = (r.in.last - r.in.first) / interval + 1;
  r.Prepare(m);
  // In place at the same start this is still right: k * interval is at least k, so the entries
  // read later have not yet been overwritten.
  for (std::int32_t k = 0; k < m; ++k) r.y[k] = r.x[k * interval];
}

constexpr InstructionDeclaration kFolDeclaration{
    kCodeFold,
    "FOLD",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(FOL_OPTIONS),
    {}};

void ExecuteFOL() {
  ComplexRanges r = ComplexUnaryRanges();
  const std::int32_t factor = std::max(OptionInteger(kOptFactor), 1);
  const std::int32_t n = r.Count();
  // Rounds n / factor up: 10 entries with factor 3 give 9 / 3 + 1 = 4 sums. Offsets 0, 4 and 8
  // then fall into the first sum, and offsets 3 and 7 into the last.
  const std::int32_t m = (n - 1) / factor + 1;
  r.Prepare(m);
  // The sums are built apart from the output, because an output that shares the input's storage
  // would lose values still to be added.
  std::vector<Complex> sums(static_cast<std::size_t>(m), Complex{0.0, 0.0});
  // Entries past the range (when n is not a multiple of the factor) add
  // nothing.
  for (std::int32_t i = 0; i < n; ++i) sums[static_cast<std::size_t>(i % m)] = ComplexAdd(sums[static_cast<std::size_t>(i % m)], r.x[i]);
  std::copy(sums.begin(), sums.end(), r.y);
}

constexpr InstructionDeclaration kCunDeclaration{
    kCodeCunits, "CUNITS", {typeid_::kSeriesComplexByAddress, typeid_::kEntryRange}, {}, {}};

void ExecuteCUN() { FillTarget({1.0, 0.0}); }
constexpr InstructionDeclaration kCzeDeclaration{
    kCodeCzeros, "CZEROS", {typeid_::kSeriesComplexByAddress, typeid_::kEntryRange}, {}, {}};

void ExecuteCZE() { FillTarget({0.0, 0.0}); }

// The second input moves the later parameters up by one: range 3 and 4, output 5, new start 6, as
// ComplexPairRanges reads them.
constexpr InstructionDeclaration kCadDeclaration{
    kCodeCadd,
    "CADD",
    {typeid_::kSeriesComplex, typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress,
     typeid_::kEntryNumber},
    {},
    {}};

void ExecuteCAD() { ApplyPair([](Complex a, Complex b) { return ComplexAdd(a, b); }); }
constexpr InstructionDeclaration kCsuDeclaration{
    kCodeCsubtract,
    "CSUBTRACT",
    {typeid_::kSeriesComplex, typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress,
     typeid_::kEntryNumber},
    {},
    {}};

void ExecuteCSU() { ApplyPair([](Complex a, Complex b) { return ComplexSub(a, b); }); }
constexpr InstructionDeclaration kCdiDeclaration{
    kCodeCdivide,
    "CDIVIDE",
    {typeid_::kSeriesComplex, typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress,
     typeid_::kEntryNumber},
    {},
    {}};

void ExecuteCDI() { ApplyPair([](Complex a, Complex b) { return ComplexDivide(a, b); }); }

constexpr InstructionDeclaration kCmuDeclaration{
    kCodeCmultiply,
    "CMULTIPLY",
    {typeid_::kSeriesComplex, typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress,
     typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(COMPLEX_SCALE_OPTIONS),
    {}};

// Multiplies the first value by the conjugate of the second and then by the scale. For a = 1+2i
// and b = 3+4i the result is 11+2i, so swapping the inputs conjugates the result. With the same
// series twice it gives the squared modulus times the scale.
void ExecuteCMU() {
  const double scale = OptionRealValue(kOptScale, 1.0);
  ApplyPair([scale](Complex a, Complex b) {
    return Complex{(a.re * b.re + a.im * b.im) * scale, (a.im * b.re - a.re * b.im) * scale};
  });
}
