// WIN, TAP, POL, CXT and CMA: spectral windows, data tapers, polar form,
// extreme values and the seasonal mask.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "core/io/unit_table.h"
#include "core/messages/errors.h"
#include "core/report/number_formatter.h"
#include "core/report/output_report.h"
#include "core/report/spread_report.h"
#include "core/text/format.h"
#include "estimation/spectral/data_taper.h"
#include "estimation/spectral/spectral_window.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/spectral/complex_forms.h"
#include "instructions/spectral/spectral_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "core/messages/range_errors.h"

namespace {

#define WIN_OPTIONS(X) \
  X(kSpectralShapeWidth, "WID", typeid_::kInteger, 0) \
  X(kSpectralShapeWindowType, "TYP", kChoiceOption, 1, "FLA TEN QUA TRI") \
  X(kSpectralShapeMask, "MAS", typeid_::kSeriesComplex, 0) \
  X(kSpectralShapeForm, "FOR", typeid_::kVectorReal, 0)
ZOLT_OPTION_ENUM(SpectralShapeWinOption, WIN_OPTIONS);
#define TAP_OPTIONS(X) \
  X(kSpectralShapeFraction, "FRA", typeid_::kReal, 0) \
  X(kSpectralShapeAffected, "AFF", typeid_::kInteger, 0) \
  X(kSpectralShapeTaperType, "TYP", kChoiceOption, 1, "TRA COS")
ZOLT_OPTION_ENUM(SpectralShapeTapOption, TAP_OPTIONS);
#define POL_OPTIONS(X) X(kSpectralShapePeriods, "PER", kSwitchOption, 0)
ZOLT_OPTION_ENUM(SpectralShapePolOption, POL_OPTIONS);
#define CXT_OPTIONS(X) \
  X(kSpectralShapePrint, "PRI", kSwitchOption, 1) \
  X(kSpectralShapePart, "PAR", kChoiceOption, 1, "REA IMA ABS") \
  X(kSpectralShapeTitle, "TIT", typeid_::kString, 0)
ZOLT_OPTION_ENUM(SpectralShapeCxtOption, CXT_OPTIONS);

// The two overloads keep the type of the value: entry numbers are passed on as integers, other
// results as doubles.
void Publish(const char* name, double value) { SetReservedScalar(name, &value); }
void Publish(const char* name, std::int32_t value) { SetReservedScalar(name, &value); }

double Modulus(Complex v) { return ComplexAbs(v.re, v.im); }

// The weights of distances 0..half and the window's half-width.
std::vector<double> WindowOfOptions(std::int32_t n) {
  // Weights supplied through FORM replace the built-in window types. They describe one side only,
  // from the centre outwards, because the window is symmetric.
  auto* form = static_cast<MATRIX*>(OptionField(kSpectralShapeForm));
  std::int32_t width = OptionInteger(kSpectralShapeWidth);
  if (form) {
    const double* values = nullptr;
    // A given width decides how many weights are needed: width 5 asks for (5 + 1) / 2 = 3, the
    // centre and two neighbours. An even width rounds down here, so 4 uses the same 2 weights as
    // 3.
    if (width != 0) {
      values = static_cast<const double*>(form->GetDataChecked((width + 1) / 2, 1));
    } else {
      values = static_cast<const double*>(form->GetVectorData(1));
      // Without a width, the vector's length sets it: 3 weights make a window of 5.
      width = 2 * form->ElementCount() - 1;
    }
    return std::vector<double>(values, values + (width - 1) / 2 + 1);
  }
  // The default width grows with the square root of the number of ordinates: 256 of them give 0.75
  // * 16 = 12, which is then made 13, with a half-width of 6.
  if (width == 0) width = static_cast<std::int32_t>(0.75 * std::sqrt(static_cast<double>(n)));
  if (width < 0 || width > n) RaiseError(1501, "Option WIDTH", static_cast<long>(width), 1L, static_cast<long>(n));
  // The window needs a centre ordinate with equally many on each side, so an even width grows by
  // one. This also turns a default of 0, as for n = 1, into 1.
  if (width % 2 == 0) ++width;
  return WindowWeights(OptionChoice(kSpectralShapeWindowType), (width - 1) / 2);
}

// The start (or end, step -1) moved past entries that are exactly (0, 0).
std::int32_t SkipZeros(SERIES* s, std::int32_t from, std::int32_t to, std::int32_t step) {
  // The test for the last position comes after the read, so that entry is returned even if it is
  // zero. The result thus stays between the two bounds, and the caller must check for an all-zero
  // series itself.
  for (std::int32_t t = from;; t += step) {
    const Complex v = *ComplexAt(s, t);
    if ((v.re != 0.0 || v.im != 0.0) || t == to) return t;
  }
}

void WriteExtremesReport(SERIES* s, int part, double low, std::int32_t lowAt, double high, std::int32_t highAt) {
  // Indexed by part - 1, so the order must match the PAR choices REA, IMA, ABS, which count from
  // 1.
  static const char* const kParts[] = {"Real Part", "Imaginary Part", "Absolute Value"};
  auto* report = new SPREADREPORT_TEMP(1);
  std::string title = OptionText(kSpectralShapeTitle);
  // The default title is used only when TITLE was not written.
  if (!OptionWritten(kSpectralShapeTitle)) {
    char text[120];
    FormatToBuffer(text, sizeof text, "Extreme Values of %s of Series %s", kParts[part - 1], s->Name());
    title = text;
  }
  char format[16];
  // One format is chosen from both extremes, so the two report lines show the same precision.
  ChooseFixedFormatV(13, format, low, high);
  char line[160];
  report->AddLabel(0, 0, kCellLeft, title.c_str());
  FormatToBuffer(line, sizeof line, "Minimum Value is %Y at Entry %ld", format, low, lowAt);
  report->AddLabel(1, 0, kCellLeft, line);
  FormatToBuffer(line, sizeof line, "Maximum Value is %Y at Entry %ld", format, high, highAt);
  report->AddLabel(2, 0, kCellLeft, line);
  OutputReport(report, nullptr);
  PrintToUnit(UnitTable::FindUnit("Output", UnitTable::kMustExist), "\n");
}

}  // namespace

constexpr InstructionDeclaration kWinDeclaration{
    kCodeWindow,
    "WINDOW",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(WIN_OPTIONS),
    {}};

void ExecuteWIN() {
  ComplexRanges r = ComplexUnaryRanges();
  const std::int32_t n = r.Count();
  // The weights are worked out before the output is prepared, so an unusable width raises its
  // error first.
  const std::vector<double> weights = WindowOfOptions(n);
  SERIES* mask = OptionSeries(kSpectralShapeMask);
  if (mask) mask->MakeRangeAvailable(r.in, "Using");
  r.Prepare(n);
  std::vector<unsigned char> include(static_cast<std::size_t>(n), 1);
  if (mask) {
    // The mask is read at the input's entry numbers, and only its real part matters: nonzero
    // includes the ordinate.
    for (std::int32_t k = 0; k < n; ++k) include[static_cast<std::size_t>(k)] = ComplexAt(mask, r.in.first + k)->re != 0.0;
  } else {
    // Without a mask just the first ordinate is left out, which is frequency zero when the range
    // starts at entry 1.
    include[0] = 0;
  }
  // The output may be the input itself: the input is read from a copy.
  const std::vector<Complex> x(r.x, r.x + n);
  SmoothCircular(x.data(), r.y, n, weights, include);
  const double edf = EquivalentDegreesOfFreedom(weights);
  Publish("%EDF", edf);
  // The bandwidth is in radians: 10 degrees of freedom over 100 ordinates give about 0.314.
  Publish("%EBW", edf * std::numbers::pi / n);
}

constexpr InstructionDeclaration kTapDeclaration{
    kCodeTaper,
    "TAPER",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(TAP_OPTIONS),
    {}};

void ExecuteTAP() {
  SERIES* input = ComplexSeriesField(1);
  EntrySpan in{IntegerParameter(2, kEntryNotGiven), IntegerParameter(3, kEntryNotGiven)};
  // Only a bound that was not given is found by skipping zeros. Without storage it keeps the
  // marker value, which is caught as an empty range below.
  if (input->HasStorage()) {
    if (in.first == kEntryNotGiven) in.first = SkipZeros(input, input->storedFirst, input->storedLast, 1);
    if (in.last == kEntryNotGiven) in.last = SkipZeros(input, input->storedLast, input->storedFirst, -1);
  }
  // Nothing to taper: a series without data or all zeros.
  const bool defaulted = !FieldGiven(2) || !FieldGiven(3);
  // In an all-zero series the two searches stop at opposite ends, so last falls below first. With
  // a single stored entry they meet instead, and only the value shows that there is nothing to
  // taper.
  const bool allZero = defaulted && input->HasStorage() && in.first == in.last &&
                       Modulus(*ComplexAt(input, in.first)) == 0.0;
  if (in.first == kEntryNotGiven || in.last == kEntryNotGiven || in.last < in.first || allZero) RaiseEmptyRange();
  ComplexRanges r = ComplexUnaryOver(input, in, 4, 5);
  const std::int32_t u = r.Count();
  const std::int32_t affected = OptionWritten(kSpectralShapeAffected) ? OptionInteger(kSpectralShapeAffected) : 0;
  const double fraction = OptionRealValue(kSpectralShapeFraction, 0.25);
  // A nonzero AFFECTED wins over the fraction, and t counts entries at each end. The small
  // addition stops rounding from losing an entry: 100 * 0.29 comes out just under 29 and would be
  // cut to 28.
  std::int32_t t = affected != 0 ? affected : static_cast<std::int32_t>(u * fraction + 1e-5);
  if (t < 0) RaiseError(1501, "Taper Width", static_cast<long>(t), 0L, static_cast<long>(u / 2));
  // At most half the entries are tapered at each end, so the two tapers cannot overlap. With 7
  // entries t is at most 3 and the middle one keeps weight 1.
  t = std::min(t, u / 2);
  r.Prepare(u);
  const int shape = OptionChoice(kSpectralShapeTaperType);
  const std::vector<double> p = TaperWeights(shape, t);
  for (std::int32_t j = 0; j < u; ++j) {
    double w = 1.0;
    // p[0] belongs to the outermost entry on both sides. With u = 10 and t = 2, entries 0 and 9
    // take p[0], entries 1 and 8 take p[1], and the rest are multiplied by 1.
    if (j < t) w = p[static_cast<std::size_t>(j)];
    else if (j >= u - t) w = p[static_cast<std::size_t>(u - 1 - j)];
    r.y[j] = ComplexScaleReal(w, r.x[j]);
  }
  const TaperFactors f = TaperCorrection(shape, t, u, p);
  Publish("%KAPPA", f.kappa);
  Publish("%SCALETAP", f.scale);
}

constexpr InstructionDeclaration kPolDeclaration{
    kCodePolar,
    "POLAR",
    {typeid_::kSeriesComplex, typeid_::kEntryRange, typeid_::kSeriesComplexByAddress, typeid_::kSeriesComplexByAddress,
     typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(POL_OPTIONS),
    {}};

// Splits each value into modulus and phase, both stored as the real part of a complex series.
// Either output may be omitted, and both start at the same entry.
void ExecutePOL() {
  SERIES* input = ComplexSeriesField(1);
  EntryRange range = RangeFromParameters(2);
  range.ClipToSeries(input);
  const EntrySpan in{range.first, range.last};
  const std::int32_t n = in.last - in.first + 1;
  SERIES* modulusOut = FieldGiven(4) ? ComplexSeriesField(4) : nullptr;
  SERIES* phaseOut = FieldGiven(5) ? ComplexSeriesField(5) : nullptr;
  const std::int32_t outFirst = IntegerParameter(6, in.first);
  for (SERIES* out : {modulusOut, phaseOut})
    if (out) out->PrepareForWrite({outFirst, outFirst + n - 1});
  input->MakeRangeAvailable(in, "Using");
  // Read before either output is written: an output may be the input.
  const std::vector<Complex> x(ComplexAt(input, in.first), ComplexAt(input, in.first) + n);
  const bool periods = OptionSwitch(kSpectralShapePeriods);
  for (std::int32_t k = 0; k < n; ++k) {
    const Complex v = x[static_cast<std::size_t>(k)];
    const double modulus = Modulus(v);
    if (modulusOut) *ComplexAt(modulusOut, outFirst + k) = {modulus, 0.0};
    if (!phaseOut) continue;
    // A part smaller than 1e-8 of the modulus is treated as rounding noise. Otherwise (-1, -1e-17)
    // would get phase -pi, while (-1, 0) gets +pi.
    const double tiny = modulus * 1e-8;
    const double re = std::fabs(v.re) <= tiny ? 0.0 : v.re, im = std::fabs(v.im) <= tiny ? 0.0 : v.im;
    double phase = re == 0.0 && im == 0.0 ? 0.0 : std::atan2(im, re);
    const std::int32_t entry = in.first + k;
    // Dividing by the frequency 2 pi (entry - 1) / n turns radians into a lead or lag in periods:
    // n = 100, entry 11 and phase pi / 2 give 25 / 10 = 2.5. Entry 1 has frequency zero and keeps
    // its phase in radians. The entry number is the input's, and n is the length of the range.
    if (periods && entry > 1) phase = phase * (n / (2.0 * std::numbers::pi)) / (entry - 1);
    *ComplexAt(phaseOut, outFirst + k) = {phase, 0.0};
  }
}

constexpr InstructionDeclaration kCxtDeclaration{
    kCodeCxtremum, "CXTREMUM", {typeid_::kSeriesComplex, typeid_::kEntryRange}, ZOLT_OPTION_ROWS(CXT_OPTIONS), {}};

void ExecuteCXT() {
  SERIES* s = ComplexSeriesField(1);
  EntryRange range = RangeFromParameters(2);
  range.ClipToSeries(s);
  // The range is checked after clipping, since the scan below reads its first entry
  // unconditionally.
  if (range.first < 1 || range.last < range.first) RaiseEmptyRange();
  s->MakeRangeAvailable({range.first, range.last}, "Using");
  const int part = OptionChoice(kSpectralShapePart);
  const auto value = [&](std::int32_t t) {
    const Complex v = *ComplexAt(s, t);
    return ComplexPart(v, part);
  };
  // Both extremes start from the first entry, and the strict comparisons below keep the earliest
  // entry when values tie.
  double low = value(range.first), high = low;
  std::int32_t lowAt = range.first, highAt = range.first;
  for (std::int32_t t = range.first + 1; t <= range.last; ++t) {
    const double v = value(t);
    if (v > high) high = v, highAt = t;
    if (v < low) low = v, lowAt = t;
  }
  // The results are published whether or not the report is printed.
  Publish("%MAXENT", highAt);
  Publish("%MAXIMUM", high);
  Publish("%MINENT", lowAt);
  Publish("%MINIMUM", low);
  if (OptionSwitch(kSpectralShapePrint)) WriteExtremesReport(s, part, low, lowAt, high, highAt);
}

constexpr InstructionDeclaration kCmaDeclaration{kCodeCmask,
                                                 "CMASK",
                                                 {typeid_::kSeriesComplexByAddress, typeid_::kEntryRange,
                                                  typeid_::kEntryNumber, typeid_::kEntryNumber, typeid_::kEntryNumber},
                                                 {},
                                                 {}};

void ExecuteCMA() {
  ComplexRanges r = ComplexTargetRange();
  const std::int32_t periodGiven = IntegerParameter(4, -1);
  // The period is the distance in entries between seasonal frequencies. By default it is the grid
  // length over the calendar's periods: 480 entries with monthly data give 480 / 12 = 40. A
  // negative value also selects the default, but an explicit 0 is refused.
  const std::int32_t b = periodGiven >= 0 ? periodGiven : FrequencyLength() / CalendarPeriods();
  if (b < 1) RaiseError(1502, "CMA period", static_cast<long>(b), ">0");
  const std::int32_t widthGiven = IntegerParameter(5, -1);
  std::int32_t v = widthGiven;
  if (v < 0) {
    // The default band is about a sixth of the period, made odd so that it has a centre: 40 / 6 =
    // 6 becomes 7. A width that was given is used as it stands.
    v = b / 6;
    if (v % 2 == 0) ++v;
  }
  const std::int32_t c = IntegerParameter(6, 1);
  // The ends stay open when the mask is centred away from entry 1.
  const bool keepEnds = r.in.first == 1 && c > 1 && c > v;
  const std::int32_t n = r.Count();
  for (std::int32_t k = 0; k < n; ++k) {
    r.y[k] = {1.0, 0.0};
    if (keepEnds && (k < v || k >= n - v)) continue;
    const std::int32_t i = r.in.first + k;
    // Shifting by half the width puts the band's first entry at remainder 0. With b = 40, v = 7
    // and c = 1, entries 38 to 44 give remainders 0 to 6 and are zeroed around 41, while 45 gives
    // 7 and stays 1. The same test zeroes entries 1 to 4 at the start.
    if ((i + v / 2 - c % b) % b < v) r.y[k] = {0.0, 0.0};
  }
}
