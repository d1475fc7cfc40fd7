// FRE, RTO, CTO and CCL: making the complex series, copying real series
// into them and back, and clearing them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/field_values_text.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/spectral/complex_forms.h"
#include "instructions/spectral/spectral_instructions.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"
#include "language/values/series_table.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"

namespace {

// The list is expanded twice, by ZOLT_OPTION_ENUM into constants and by ZOLT_OPTION_ROWS into the
// declaration's rows, so adding or moving an option here changes both together.
#define RTO_OPTIONS(X) \
  X(kFrequencySeriesPad, "PAD", kSwitchOption, 1) \
  X(kFrequencySeriesLabel, "LAB", kSwitchOption, 1) \
  X(kFrequencySeriesEven, "EVE", kSwitchOption, 0)
ZOLT_OPTION_ENUM(FrequencySeriesRtoOption, RTO_OPTIONS);
#define CTO_OPTIONS(X) \
  X(kFrequencySeriesPart, "PAR", kChoiceOption, 1, "REA IMA ABS") \
  X(kFrequencySeriesInterval, "INT", typeid_::kInteger, 0)
ZOLT_OPTION_ENUM(FrequencySeriesCtoOption, CTO_OPTIONS);

// The series of the next card, resolved by number; `wanted` 0 reads all.
std::vector<SERIES*> CardSeries(std::int32_t wanted, bool complex) {
  // The list reader sets the count. The series are returned in the order of the numbers read,
  // which is what lets the callers pair two lists by index.
  std::int32_t count = 0;
  const std::int32_t* numbers =
      ReadCardNumberList(wanted, count, complex ? typeid_::kSeriesComplex : typeid_::kSeriesReal, wanted == 0);
  std::vector<SERIES*> out;
  for (std::int32_t i = 0; i < count; ++i)
    out.push_back(complex ? ComplexSeriesByNumber(numbers[i]) : SeriesByNumber(numbers[i]));
  return out;
}

// Every stored entry (0, 0); no data. Storage 1 .. the frequency length
// when there is none.
void ClearComplex(SERIES* z) {
  if (!z) RaiseError(506);
  // A series that already has storage keeps its size, so only the entries it holds are cleared.
  if (!z->HasStorage()) z->MakeRangeAvailable({1, FrequencyLength()}, "Writing");
  // The end of a fill is exclusive, hence the + 1 past the last stored entry.
  std::fill(ComplexAt(z, z->storedFirst), ComplexAt(z, z->storedLast) + 1, Complex{0.0, 0.0});
  z->definedFirst = z->definedLast = 0;
}

// One real series into one complex series.
std::int32_t RealToComplex(SERIES* x, SERIES* z) {
  if (!x || !z) RaiseError(506);
  EntryRange range = RangeFromParameters(1);
  range.DefaultFromSeries(x, 0);
  x->MakeRangeAvailable({range.first, range.last}, "Using");
  const std::int32_t length = FrequencyLength();
  const bool even = OptionSwitch(kFrequencySeriesEven);
  // Without a third parameter the output keeps the input's entry numbers: input 5..10 goes to
  // 5..10, while an output start of 1 moves it to 1..6.
  const std::int32_t outFirst = IntegerParameter(3, range.first);
  // The mirroring below takes entry 1 as lag 0, so a shifted output would be reflected about the
  // wrong entry.
  if (even && outFirst != 1) RaiseError(1502, "RTO(EVEN) output start", static_cast<long>(outFirst), "1");
  // EVEN implies padding, since the gap between the lags and their mirror images must hold zeros.
  // The range is made available first because ClearComplex fills only what is stored; the data
  // must follow, or the clearing would wipe it.
  if (even || OptionSwitch(kFrequencySeriesPad)) {
    z->MakeRangeAvailable({1, length}, "Writing");
    ClearComplex(z);
  }
  const std::int32_t count = range.last - range.first + 1;
  z->PrepareForWrite({outFirst, outFirst + count - 1});
  // The pointer is moved by the entry number itself, so in[0] is the first entry of the range.
  const double* in = x->RealData() + range.first;
  Complex* out = ComplexAt(z, outFirst);
  // A missing value becomes (0, 0) and still counts as an entry.
  for (std::int32_t i = 0; i < count; ++i) out[i] = IsNA(in[i]) ? Complex{0.0, 0.0} : Complex{in[i], 0.0};
  if (even) {
    // Entry k is lag k - 1: the lags copied to the top end make the
    // sequence symmetric around lag 0 in the circular sense.
    std::int32_t k = 2;
    // With length 8, entries 2, 3 and 4 go to 8, 7 and 6, and the loop stops at k = 5, which is
    // its own mirror image. With length 7 they go to 7, 6 and 5. Input that reaches into the upper
    // half is overwritten there.
    for (; length + 2 - k > k; ++k) *ComplexAt(z, length + 2 - k) = *ComplexAt(z, k);
    // The mirrored entries start at length + 3 - k, 6 in the case of length 8. When k is still 2
    // nothing was copied, and the range would be empty.
    if (k > 2) z->PrepareForWrite({length + 3 - k, length});
  }
  if (OptionSwitch(kFrequencySeriesLabel)) z->SetName(x->Name());
  return count;
}

// Takes one part of every interval-th ordinate and writes the results to consecutive entries of
// the real series, so the output is shorter than the input when the interval exceeds 1.
void ComplexToReal(SERIES* z, SERIES* y) {
  if (!z || !y) RaiseError(506);
  EntryRange range = RangeFromParameters(1);
  range.ClipToSeries(z);
  z->MakeRangeAvailable({range.first, range.last}, "Using");
  // A zero or negative interval counts as 1, which also keeps the division below valid.
  const std::int32_t interval = std::max(OptionInteger(kFrequencySeriesInterval), 1);
  // Both ends count when the step lands on them: range 1..10 with interval 3 gives 9 / 3 + 1 = 4
  // values, from entries 1, 4, 7 and 10.
  const std::int32_t count = (range.last - range.first) / interval + 1;
  const std::int32_t outFirst = IntegerParameter(3, range.first);
  // The returned pointer is indexed by entry number, not from the start of the range, so the loop
  // adds outFirst.
  double* out = reinterpret_cast<double*>(y->PrepareForWrite({outFirst, outFirst + count - 1}));
  const int part = OptionChoice(kFrequencySeriesPart);
  for (std::int32_t i = 0; i < count; ++i)
    out[outFirst + i] = ComplexPart(*ComplexAt(z, range.first + i * interval), part);
}

// Points the global %Z at the given block without copying it. If %Z is not defined or has no
// object, nothing happens.
void AttachFrequencyArray(Complex* block, std::int32_t number, std::int32_t length) {
  SymbolEntry entry{};
  if (!LookupSymbol("%Z", &entry, symbolscope::kGlobal) || !entry.object) return;
  static_cast<MATRIX*>(entry.object)->AttachData(length, number, block);
}

}  // namespace

constexpr InstructionDeclaration kFreDeclaration{
    kCodeFrequency, "FREQUENCY", {typeid_::kInteger, typeid_::kInteger}, {}, {}};

void ExecuteFRE() {
  const std::int32_t number = IntegerParameter(1, 0);
  // An omitted length reads as 0 and is refused below, whereas a number of 0 is accepted.
  const std::int32_t length = IntegerParameter(2, 0);
  if (number < 0) RaiseError(1502, "number", static_cast<long>(number), ">=0");
  if (length < 1) RaiseError(1502, "length", static_cast<long>(length), ">0");
  // %Z lets go of the old block before it is freed.
  AttachFrequencyArray(nullptr, 0, 0);
  Complex* block = MakeFrequencySeries(number, length);
  AttachFrequencyArray(block, number, length);
}

constexpr InstructionDeclaration kRtoDeclaration{
    kCodeRtoc, "RTOC", {typeid_::kEntryRange, typeid_::kEntryNumber}, ZOLT_OPTION_ROWS(RTO_OPTIONS), {}};

void ExecuteRTO() {
  // The cards are read in this order: the first sets how many series there are, and its size is
  // the count asked of the second.
  const std::vector<SERIES*> real = CardSeries(0, false);
  const std::vector<SERIES*> complex = CardSeries(static_cast<std::int32_t>(real.size()), true);
  std::int32_t count = 0;
  // Each pair overwrites the count, so %NOBS describes the last pair, or is 0 when there were no
  // pairs.
  for (std::size_t i = 0; i < real.size() && i < complex.size(); ++i) count = RealToComplex(real[i], complex[i]);
  SetReservedScalar("%NOBS", &count);
}

constexpr InstructionDeclaration kCtoDeclaration{
    kCodeCtor, "CTOR", {typeid_::kEntryRange, typeid_::kEntryNumber}, ZOLT_OPTION_ROWS(CTO_OPTIONS), {}};

void ExecuteCTO() {
  // The source card comes first here too, so the complex list is read before the real one.
  const std::vector<SERIES*> complex = CardSeries(0, true);
  const std::vector<SERIES*> real = CardSeries(static_cast<std::int32_t>(complex.size()), false);
  for (std::size_t i = 0; i < real.size() && i < complex.size(); ++i) ComplexToReal(complex[i], real[i]);
}

constexpr InstructionDeclaration kCclDeclaration{
    kCodeCclear, "CCLEAR", {typeid_::kListOf, typeid_::kElementArraySeriesComplexByAddress}, {}, {}};

void ExecuteCCL() {
  std::vector<SERIES*> list = SeriesParameters(1);
  // Without a list, every complex series is cleared.
  if (list.empty()) list = AllComplexSeries();
  for (SERIES* z : list) ClearComplex(z);
}
