// INQUIRE: a range as two integers: the entries of a series' data, the
// dimensions of a matrix, the sample, the calendar's periods, the last
// regression's range, where a regressor list, an equation or a model is
// defined, a series on the data file open for editing.
#include <cstdint>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "dataio/dedit_file.h"
#include "estimation/output/last_regression.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/dedit_workspace_series.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/interpreter/entry_range.h"
#include "language/interpreter/field_text.h"
#include "language/interpreter/smpl_state.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

// The limit handed to ReadRegressorCard for the card that REGRESSORS reads.
constexpr std::int32_t kMostRegressorTokens = 50;

// VALID is not a source of its own: it names a series to be filled alongside the range that one of
// the other options finds.
#define INQUIRE_OPTIONS(X) \
  X(kInquireSeries, "SER", typeid_::kSeriesReal, 0) \
  X(kInquireMatrix, "MAT", typeid_::kMatrixAny, 0) \
  X(kInquireSample, "SMP", kSwitchOption, 0) \
  X(kInquireSeasonal, "SEA", kSwitchOption, 0) \
  X(kInquireDataSeries, "DSE", typeid_::kLabelWord, 0) \
  X(kInquireRegressors, "REG", kSwitchOption, 0) \
  X(kInquireLast, "LAS", kSwitchOption, 0) \
  X(kInquireValid, "VAL", typeid_::kSeriesRealByAddress, 0) \
  X(kInquireEquation, "EQU", typeid_::kEquation, 0) \
  X(kInquireModel, "MOD", typeid_::kModel, 0)
ZOLT_OPTION_ENUM(InquireOption, INQUIRE_OPTIONS);

// The value attached to parameter k, kEntryNotGiven when none.
std::int32_t AttachedValue(int k) {
  // Three cases count as no value: a parameter beyond those given, one that is empty or has
  // nothing attached, and an attached text whose evaluation returns a negative code.
  if (k > Interpreter().parameterCount) return kEntryNotGiven;
  const ParameterRecord& record = Parameter(k);
  if (record.type == 0 || record.modifierType == 0) return kEntryNotGiven;
  if (EvaluateFieldText(record.modifierType, record.modifier.pointer) < 0) return kEntryNotGiven;
  const ValueCell& result = EvaluationResult();
  // A real result is cut toward zero, so 10.7 becomes 10. Any other type is read as an integer.
  return result.typeId == typeid_::kReal ? static_cast<std::int32_t>(result.value.real) : result.value.integer;
}

// VAL: 1 for each included entry of the range, 0 for an excluded one.
void FillValid(SERIES* valid, const SampleRange& range) {
  // Does nothing without a series, a mask or a non-empty range, so callers need not test for
  // these. The series then keeps its old contents.
  if (!valid || !range.mask || range.first > range.last) return;
  auto* data = reinterpret_cast<double*>(valid->PrepareForWrite({range.first, range.last}));
  // The data is indexed by entry number, not from 0: for the range 5 to 7 with entry 6 excluded,
  // data[5], data[6] and data[7] become 1, 0 and 1.
  for (std::int32_t t = range.first; t <= range.last; ++t) data[t] = range.Flag(t) ? 1.0 : 0.0;
}

// The range over which every term is defined; with VAL the entries where
// one has no value are masked and VAL filled.
void RangeOfTerms(const std::vector<RegressorTerm>& terms, SERIES* valid, std::int32_t& first, std::int32_t& last) {
  EntryRange range;
  range.Init();
  const auto n = static_cast<std::int32_t>(terms.size());
  DefaultRangeOfTerms(range, terms.data(), n);
  // first and last are left alone when the terms share no range, so the caller's empty markers
  // stay and end up as zeros.
  if (range.first == kEntryNotGiven || range.last == kEntryNotGiven || range.IsMarkedEmpty()) return;
  first = range.first;
  last = range.last;
  if (!valid || first > last) return;
  // The range was already copied out, so this masking only affects the VALID series: missing
  // values inside the range do not narrow what is reported.
  MaskMissingOfTerms(range, terms.data(), n);
  FillValid(valid, range);
}

// An equation's terms and, as a term at lag 0, its dependent variable.
void AddEquationTerms(const EQUATION* equation, std::vector<RegressorTerm>& terms) {
  // A null equation adds nothing. The dependent variable goes in like any other term, so its
  // missing entries also limit the range: with two regressors the list grows by three.
  if (!equation) return;
  if (equation->dependent) terms.push_back(RegressorTerm{equation->dependent, 0});
  for (std::int32_t i = 0; i < equation->termCount; ++i) terms.push_back(equation->terms[i]);
}

}  // namespace

constexpr InstructionDeclaration kInquireDeclaration{
    kCodeInquire,
    "INQUIRE",
    {typeid_::kListWithModifiers, typeid_::kVarInteger, typeid_::kInteger},
    ZOLT_OPTION_ROWS(INQUIRE_OPTIONS),
    {}};

// The options are tried in the order below and the first one written wins. Each branch sets first
// and last or leaves the empty markers, and the steps after the chain apply attached values and
// store the result.
void ExecuteINQUIRE() {
  std::int32_t first = kEmptyRangeMarker, last = kEmptyRangeMarker;
  SERIES* valid = OptionWritten(kInquireValid) ? OptionSeries(kInquireValid) : nullptr;
  if (OptionWritten(kInquireSeries)) {
    SERIES* series = OptionSeries(kInquireSeries);
    EntrySpan span{0, 0};
    // A series without storage or defined entries leaves the markers, so the answer is 0 and 0.
    if (series && series->HasStorage() && series->DefinedRange(span) != kEntryEmpty) {
      first = span.first;
      last = span.last;
      if (valid) {
        EntryRange range;
        range.Init();
        // With VALID the range is worked out again under the SMPL exclusions, and if not empty it
        // replaces the plain one, so the reported range and the filled series agree.
        range.ApplySmplExclusion();
        range.DefaultFromSeries(series, 0);
        if (range.first <= range.last) {
          first = range.first;
          last = range.last;
          FillValid(valid, range);
        }
      }
    }
  } else if (OptionWritten(kInquireMatrix)) {
    auto* m = static_cast<MATRIX*>(OptionField(kInquireMatrix));
    // Here the pair is rows and columns, not a range; a matrix without data gives 0 and 0.
    first = m && m->Data() ? m->Rows() : 0;
    last = m && m->Data() ? m->Cols() : 0;
  } else if (OptionSwitchWritten(kInquireSample)) {
    const SmplState& smpl = Smpl();
    // With no SMPL in force both stay at kEntryNotGiven rather than at the empty marker.
    first = last = kEntryNotGiven;
    if (smpl.smplGiven && smpl.start != kEntryNotGiven) {
      first = smpl.start;
      last = smpl.end;
      // VALID is filled only when the SMPL has an exclusion list; a plain start and end leave that
      // series as it was.
      if (valid && smpl.exclusions) {
        SampleRange range;
        range.first = first;
        range.last = last;
        range.ApplyExclusionList(smpl.exclusions);
        FillValid(valid, range);
      }
    }
  } else if (OptionSwitchWritten(kInquireSeasonal)) {
    // The number of periods goes into the first parameter, and the second is set to 0.
    first = CalendarPeriods();
    last = 0;
  } else if (OptionWritten(kInquireDataSeries)) {
    SeriesRangeInWorkspace(RequireDedit(), OptionWord(kInquireDataSeries), first, last);
  } else if (OptionSwitchWritten(kInquireRegressors)) {
    std::int32_t count = 0;
    const RegressorTerm* card = ReadRegressorCard(count, kMostRegressorTokens);
    RangeOfTerms(std::vector<RegressorTerm>(card, card + count), valid, first, last);
  } else if (OptionSwitchWritten(kInquireLast)) {
    SampleRange range;
    // Without a last regression the markers stay and both results become 0.
    if (LastRegressionRange(range)) {
      first = range.first;
      last = range.last;
      FillValid(valid, range);
    }
  } else if (OptionWritten(kInquireEquation)) {
    std::vector<RegressorTerm> terms;
    AddEquationTerms(static_cast<EQUATION*>(OptionField(kInquireEquation)), terms);
    RangeOfTerms(terms, valid, first, last);
  } else if (OptionWritten(kInquireModel)) {
    std::vector<RegressorTerm> terms;
    if (const auto* model = static_cast<MODEL*>(OptionField(kInquireModel)))
      for (std::int32_t k = 0; k < model->EquationCount(); ++k) AddEquationTerms(model->GetEquation(k), terms);
    RangeOfTerms(terms, valid, first, last);
  } else {
    RaiseError(210, "INQUIRE", "SERIES. If using a procedure, you may have incorrect syntax");
  }
  // A value attached to a parameter replaces what was found: 3 to 100 with 10 attached to the
  // first gives 10 to 100. VALID has been filled by then and still follows the range found.
  if (const std::int32_t v = AttachedValue(1); v != kEntryNotGiven) first = v;
  if (const std::int32_t v = AttachedValue(2); v != kEntryNotGiven) last = v;
  // One marker is enough to clear both. If nothing was found and a value is attached to the first
  // parameter only, last is still the marker and the result is 0 and 0.
  if (first == kEmptyRangeMarker || last == kEmptyRangeMarker) first = last = 0;
  StoreIntegerParameter(1, first);
  StoreIntegerParameter(2, last);
}
