// Sampling every k-th entry, sorting and ranking, and resetting series.
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/output/publish.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "instructions/fields/series_lists.h"
#include "instructions/transforms/transform_instructions.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "numerics/order/ranks.h"
#include "numerics/order/value_sort.h"

namespace {

// Each option list is expanded twice, into the enum below and into the rows of the declaration. A
// new option belongs in the list, so that the indexes used by the code and the declared rows stay
// in step.
#define SAM_OPTIONS(X) \
  X(kOptInterval, "INT", typeid_::kInteger, 1) \
  X(kOptSampleSmpl, "SMP", typeid_::kFormulaReal, 0)
ZOLT_OPTION_ENUM(SampleOption, SAM_OPTIONS);
#define ORD_OPTIONS(X) \
  X(kOptDecreasing, "DEC", kSwitchOption, 0) \
  X(kOptRanks, "RAN", typeid_::kSeriesRealByAddress, 0) \
  X(kOptAll, "ALL", kSwitchOption, 0) \
  X(kOptOrderSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kOptIndex, "IND", typeid_::kVarSeriesInteger, 0)
ZOLT_OPTION_ENUM(OrderOption, ORD_OPTIONS);
#define CLE_OPTIONS(X) \
  X(kOptClearAll, "ALL", kSwitchOption, 0) \
  X(kOptZeros, "ZER", kSwitchOption, 0) \
  X(kOptLength, "LEN", typeid_::kInteger, 0)
ZOLT_OPTION_ENUM(ClearOption, CLE_OPTIONS);

// Counts are kept in 64 bits while looping and narrowed here to the 32-bit integer handed over for
// %NOBS.
void PublishCount(std::int64_t count) {
  const auto n = static_cast<std::int32_t>(count);
  SetReservedScalar("%NOBS", &n);
}

// A series option's target, prepared over the range.
SERIES* OptionSeries(int index, int elementType, const char* name) {
  // Only finds and checks the series: a missing one or one of another element type raises 403. The
  // callers prepare the storage themselves, since RANKS and INDEX write different spans.
  auto* s = static_cast<SERIES*>(OptionField(index));
  if (!s || s->elementType != elementType) RaiseError(403, name, "series");
  return s;
}

// The series listed from parameter k on (TO ranges expanded), or with
// `all` (or none listed) every series but the constant.
std::vector<SERIES*> SeriesOfList(int k, bool all) {
  // A position past the last parameter means that nothing is listed, which is how ALL is passed
  // on.
  return ResolveSeriesList(all ? Interpreter().parameterCount + 1 : k);
}

}  // namespace

constexpr InstructionDeclaration kSamDeclaration{
    kCodeSample,
    "SAMPLE",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kEntryNumber},
    ZOLT_OPTION_ROWS(SAM_OPTIONS),
    {}};

// The entry range takes two parameters, so the result series is parameter 4 and its first entry
// parameter 5. Without them the sample is written back into the source from the start of the
// range.
void ExecuteSAM() {
  SERIES* source = SeriesField(1);
  EntryRange range = RangeFromParameters(2);
  range.DefaultFromSeries(source, 0);
  range.SetSmplMask(Interpreter().optionValues[kOptSampleSmpl]);
  range.Check();
  source->MakeRangeAvailable({range.first, range.last}, "Using");
  std::int32_t k = OptionChoice(kOptInterval);
  // An interval of zero or below would keep the loop from advancing, so anything under 2 means
  // every entry.
  if (k < 2) k = 1;
  const double* data = source->RealData();
  // A copy is needed because the result may be the source, and preparing it for writing can move
  // its storage.
  const std::vector<double> held(data + range.first, data + range.last + 1);
  SERIES* result = FieldGiven(4) ? SeriesField(4) : source;
  if (!result) RaiseError(506);
  const std::int32_t start = IntegerParameter(5, range.first);
  // Room for the unmasked case: range 1 to 10 with interval 3 takes entries 1, 4, 7 and 10, which
  // is 9 / 3 + 1 = 4 values. A mask can leave fewer, and the end of this span is then not written.
  double* out = reinterpret_cast<double*>(result->PrepareForWrite({start, start + (range.last - range.first) / k}));
  std::int64_t written = 0;
  // Counted in 64 bits so that the last step cannot overflow. The mask is tested only at the
  // sampled entries and does not shift the sampling; values that pass are packed without gaps.
  for (std::int64_t t = range.first; t <= range.last; t += k) {
    if (range.mask && !range.Flag(static_cast<std::int32_t>(t))) continue;
    out[start + written] = held[static_cast<std::size_t>(t - range.first)];
    ++written;
  }
  PublishCount(written);
}

constexpr InstructionDeclaration kOrdDeclaration{
    kCodeOrder,
    "ORDER",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kListOf, typeid_::kElementArraySeriesReal},
    ZOLT_OPTION_ROWS(ORD_OPTIONS),
    {}};

void ExecuteORD() {
  SERIES* key = SeriesField(1);
  EntryRange range = RangeFromParameters(2);
  range.DefaultFromSeries(key, 0);
  range.SetSmplMask(Interpreter().optionValues[kOptOrderSmpl]);
  range.Check();
  key->MakeRangeAvailable({range.first, range.last}, "Using");
  const std::int64_t length = std::int64_t{range.last} - range.first + 1;
  const bool ranks = OptionWritten(kOptRanks), index = OptionWritten(kOptIndex);
  const bool all = OptionSwitch(kOptAll);
  const bool others = all || Interpreter().parameterCount >= 4;
  // The key alone over every entry of its range: its values sorted in
  // place, in the order the entry pointers would give them.
  if (!ranks && !index && !others && !range.mask) {
    double* values = reinterpret_cast<double*>(key->PrepareForWrite({range.first, range.last}));
    SortValuesKeepingTies(values + range.first, length, !OptionSwitch(kOptDecreasing));
    PublishCount(length);
    return;
  }
  // Sorted over a copy of the key: writing series below may move storage.
  const double* keyData = key->RealData();
  const std::vector<double> keyValues(keyData + range.first, keyData + range.last + 1);
  const double* base = keyValues.data() - range.first;
  std::int64_t included = 0, valid = 0;
  // The pointers point into the key's copy, so subtracting the base turns each into an entry
  // number. For a key of 30, 10, 20 at entries 5 to 7, rising order gives 6, 7, 5. The array
  // covers the whole range, while %NOBS gets only the included entries.
  const double** sorted = SortEntryPointers(base, range, OptionSwitch(kOptDecreasing) ? 0 : 1, &included, &valid);
  std::vector<std::int32_t> order(static_cast<std::size_t>(length));
  for (std::int64_t i = 0; i < length; ++i) order[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(sorted[i] - base);
  PublishCount(included);

  if (ranks) {
    // Starts as NA so that an entry given no rank reads as missing. Entries outside the mask are
    // not copied to the target and keep what it holds there.
    std::vector<double> rankValues(static_cast<std::size_t>(length), NAValue);
    double* rankBase = rankValues.data() - range.first;
    RanksFromSorted(rankBase, sorted, base, included, valid);
    SERIES* r = OptionSeries(kOptRanks, typeid_::kReal, "ORDER(RANKS)");
    double* out = reinterpret_cast<double*>(r->PrepareForWrite({range.first, range.last}));
    for (std::int32_t t = range.first; t <= range.last; ++t)
      if (!range.mask || range.Flag(t)) out[t] = rankBase[t];
  }
  // Entry numbers are packed from the start of the range, one for each included entry. With none
  // included the series is not touched, as its span would end before it begins.
  if (index && included > 0) {
    SERIES* x = OptionSeries(kOptIndex, typeid_::kInteger, "ORDER(INDEX)");
    const std::int32_t last = range.first + static_cast<std::int32_t>(included) - 1;
    auto* out = reinterpret_cast<std::int32_t*>(x->PrepareForWrite({range.first, last}));
    for (std::int64_t k = 0; k < included; ++k) out[range.first + k] = order[static_cast<std::size_t>(k)];
  }
  // Asking for RANKS or INDEX replaces the reordering: the key and the listed series stay as they
  // are.
  if (ranks || index) return;

  // The key leads the list and is skipped when met again, since a second pass would permute values
  // already in order. Series that are not REAL are passed over.
  std::vector<SERIES*> moved{key};
  if (others)
    for (SERIES* s : SeriesOfList(4, all))
      if (s != key && s->elementType == typeid_::kReal) moved.push_back(s);
  // Each series is copied before it is written, because the permutation reads entries that earlier
  // steps have overwritten. In the example above, the value at entry 6 goes to entry 5, that of 7
  // to 6 and that of 5 to 7.
  for (SERIES* s : moved) {
    s->MakeRangeAvailable({range.first, range.last}, "Using");
    const double* d = s->RealData();
    const std::vector<double> held(d + range.first, d + range.last + 1);
    double* out = reinterpret_cast<double*>(s->PrepareForWrite({range.first, range.last}));
    for (std::int64_t k = 0; k < length; ++k)
      out[range.first + k] = held[static_cast<std::size_t>(order[static_cast<std::size_t>(k)] - range.first)];
  }
}

constexpr InstructionDeclaration kCleDeclaration{kCodeClear,
                                                 "CLEAR",
                                                 {typeid_::kListOf, typeid_::kElementArraySeriesRealByAddress},
                                                 ZOLT_OPTION_ROWS(CLE_OPTIONS),
                                                 {}};

void ExecuteCLE() {
  const std::int32_t length = OptionChoice(kOptLength);
  const bool zeros = OptionSwitch(kOptZeros);
  const bool all = OptionSwitch(kOptClearAll);
  // Clearing everything leaves no estimate behind whose numbers no longer
  // belong to the data.
  if (all) ClearEstimationResults();
  for (SERIES* s : SeriesOfList(1, all)) {
    if (s->elementType != typeid_::kReal) continue;
    EntrySpan span;
    // LENGTH wins over the present storage, and the SMPL defaults serve only a series that has
    // none. Zeros are written over just this span.
    if (length >= 1) {
      span = {1, length};
    } else if (s->HasStorage()) {
      span = {s->storedFirst, s->storedLast};
    } else {
      EntryRange r;
      r.Init();
      r.ApplySmplDefaults();
      span = {r.first, r.last};
    }
    double* data = reinterpret_cast<double*>(s->PrepareForWrite(span));
    if (zeros) {
      for (std::int32_t t = span.first; t <= span.last; ++t) data[t] = 0.0;
    } else {
      s->FillWithMissing();
    }
  }
}
