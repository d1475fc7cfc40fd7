// ENCODE: series that are weighted sums of a list of series and lags (the
// weights in the rows of a matrix), each keeping its combination so that a
// regression on it can be restated in the underlying terms.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/text/na_value.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/fields/series_lists.h"
#include "instructions/transforms/transform_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_encoding.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

// Forms weighted sums of regression terms, one per row of a weight matrix, and stores each with
// the terms and weights that produced it. Old encodings are cleared first unless switched off,
// then the terms are read, the range is settled over them, and the targets are found or created.
// All sums are built in a buffer before any target is written. The flag for series created here is
// stored with the encoding, and a later clearing uses it to decide between releasing the series
// and only dropping its encoding.
#define ENCODE_OPTIONS(X) \
  X(kOptEntries, "ENT", typeid_::kInteger, 0) \
  X(kOptClear, "CLE", kSwitchOption, 1) \
  X(kOptScratch, "SCR", typeid_::kVarVectorInteger, 0) \
  X(kOptResults, "RES", typeid_::kVarVectorSeriesReal, 0)
ZOLT_OPTION_ENUM(EncodeOption, ENCODE_OPTIONS);
// Parameters 2 and 3 hold the entry range, so the target list starts at 4.
constexpr int kFirstTargetParameter = 4;

// Every encoding is dropped; series that an encoding made go altogether.
void ClearEncodings() {
  const std::int32_t count = SeriesTableCount();
  if (count == 0) {
    ReportWarning(501);
    return;
  }
  for (std::int32_t i = 1; i < count; ++i) {
    SERIES* s = SeriesByNumber(i);
    if (!s || !s->encoding) continue;
    // createdHere is the flag ExecuteENCODE stored with the encoding. Only numbered scratch series
    // carry it as true; a series the program supplied stays and loses just its encoding.
    if (s->encoding->createdHere) s->Release();
    else DropSeriesEncoding(s);
  }
}

// The range over the terms: given ends, else SMPL or the terms' data; the
// entries where SMPL excludes or a term is missing masked out.
EntryRange EncodingRange(const RegressorTerm* terms, std::int32_t k) {
  EntryRange range = RangeFromParameters(2);
  // Must be noted before the defaults fill open ends, because afterwards given and defaulted ends
  // look alike and the choice of error below depends on it.
  const bool bothGiven = range.first != kEntryNotGiven && range.last != kEntryNotGiven;
  DefaultRangeOfTerms(range, terms, k);
  // SMPL is consulted only for an end still open after the terms have supplied their defaults.
  if (!range.IsMarkedEmpty() && (range.first == kEntryNotGiven || range.last == kEntryNotGiven))
    range.ApplySmplDefaults();
  if (range.IsMarkedEmpty()) RaiseEmptyRange();
  if (range.last < range.first) {
    // Reversed ends are reported as such only if the program gave both; otherwise the range counts
    // as empty.
    if (bothGiven) RaiseReversedRange(range.first, range.last);
    RaiseEmptyRange();
  }
  range.ApplySmplExclusion();
  MaskMissingOfTerms(range, terms, k);
  // Runs after both masks, so a range whose entries are all excluded or missing is refused too.
  if (range.CountIncluded() == 0) RaiseEmptyRange();
  return range;
}

}  // namespace

constexpr InstructionDeclaration kEncodeDeclaration{
    kCodeEncode,
    "ENCODE",
    {typeid_::kRectangularReal, typeid_::kEntryRange, typeid_::kListOf, typeid_::kElementArraySeriesRealByAddress},
    ZOLT_OPTION_ROWS(ENCODE_OPTIONS),
    {}};

void ExecuteENCODE() {
  // Clearing precedes the reading of terms and targets, so no pointer collected below refers to a
  // series released here. With no weight matrix given, the instruction ends after this step.
  if (OptionSwitch(kOptClear)) ClearEncodings();
  if (!FieldGiven(1)) return;
  auto* weights = static_cast<MATRIX*>(ObjectField(1));
  if (!weights) RaiseMissingObject();
  std::int32_t m = 0, cols = 0;
  weights->GetData(&m, &cols);

  const std::int32_t entryLimit = OptionWritten(kOptEntries) ? OptionInteger(kOptEntries) : 0;
  std::int32_t k = 0;
  const RegressorTerm* terms = ReadRegressorCard(k, entryLimit);
  EntryRange range = EncodingRange(terms, k);

  std::vector<SERIES*> targets;
  bool createdHere = false;
  if (Interpreter().parameterCount >= kFirstTargetParameter) {
    targets = ResolveSeriesList(kFirstTargetParameter);
    // An explicit target list fixes the number of rows, one per target, with one column per term.
    // The two branches below take the row count m from the matrix itself.
    weights->GetDataChecked(static_cast<std::int32_t>(targets.size()), k);
  } else if (auto* results = static_cast<MATRIX*>(OptionField(kOptResults))) {
    weights->GetDataChecked(m, k);
    results->Dimension(m, 1);
    for (std::int32_t j = 1; j <= m; ++j) targets.push_back(static_cast<SERIES*>(results->VectorElement(j)));
  } else if (auto* numbers = static_cast<MATRIX*>(OptionField(kOptScratch))) {
    weights->GetDataChecked(m, k);
    // The m new series have consecutive numbers starting at first. The program gets the numbers
    // back in the SCRATCH vector, and each series is named after its own, such as Encode(12).
    const std::int32_t first = CreateNumberedSeries(m, typeid_::kReal);
    auto* out = static_cast<std::int32_t*>(numbers->Dimension(m, 1));
    char name[24];
    for (std::int32_t j = 0; j < m; ++j) {
      SERIES* s = SeriesByNumber(first + j);
      std::snprintf(name, sizeof name, "Encode(%ld)", static_cast<long>(first + j));
      s->SetName(name);
      out[j] = first + j;
      targets.push_back(s);
    }
    createdHere = true;
  } else {
    ReportWarning(1417);
    return;
  }

  // The extra element here, and in w and row below, keeps the buffers non-empty even when there
  // are no terms.
  std::vector<const double*> pointers(static_cast<std::size_t>(k) + 1);
  TermDataPointers(terms, k, pointers.data());
  ObsRowSource source = StandardRowSource(pointers.data(), k);
  // Masked entries are then refused by FetchObsRow, which is how they stay NA in the results.
  InstallMaskSkip(source, range);
  // Every value is formed before any target is written: a target may also
  // be one of the terms.
  const auto length = static_cast<std::size_t>(range.last - range.first + 1);
  const std::size_t u = targets.size();
  // values holds one block of length entries per target, prefilled with NA. w holds the weights
  // row by row: with k = 3, the first weight of the second target is w[3].
  std::vector<double> values(u * length, NAValue), w(u * static_cast<std::size_t>(k) + 1);
  for (std::size_t j = 0; j < u; ++j)
    for (std::int32_t i = 0; i < k; ++i)
      w[j * static_cast<std::size_t>(k) + static_cast<std::size_t>(i)] =
          *static_cast<const double*>(weights->RectElement(static_cast<std::int32_t>(j) + 1, i + 1));
  std::vector<double> row(static_cast<std::size_t>(k) + 1);
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (!FetchObsRow(source, t, row.data())) continue;
    const auto at = static_cast<std::size_t>(t - range.first);
    for (std::size_t j = 0; j < u; ++j) {
      const double* wj = w.data() + j * static_cast<std::size_t>(k);
      double sum = 0.0;
      // Weights 0.5 and 0.5 on terms valued 4 and 6 give 5.
      for (std::int32_t i = 0; i < k; ++i) sum += wj[i] * row[static_cast<std::size_t>(i)];
      values[j * length + at] = sum;
    }
  }
  for (std::size_t j = 0; j < u; ++j) {
    SERIES* target = targets[j];
    if (!target) RaiseError(506);
    auto* x = reinterpret_cast<double*>(target->PrepareForWrite({range.first, range.last}));
    // The buffer counts from 0 and the target by entry number, hence the shift by range.first. NA
    // entries are copied too, replacing what the target held there.
    for (std::size_t i = 0; i < length; ++i) x[range.first + static_cast<std::int32_t>(i)] = values[j * length + i];
    // Passes the target's own row of k weights, starting at j * k, so the combination matches the
    // values just written.
    SetSeriesEncoding(target, terms, w.data() + j * static_cast<std::size_t>(k), k, createdHere);
  }
}
