// MAKE: a data matrix from a regressor list, an equation or the last
// regression, one row per observation (or transposed, or by panel period),
// each observation optionally weighted.
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/calendar/calendar_scheme.h"
#include "core/messages/errors.h"
#include "core/messages/range_errors.h"
#include "core/text/na_value.h"
#include "estimation/output/last_regression.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/matrices/matrix_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/symbols.h"
#include "language/values/workspace_calendar.h"

namespace {

#define MAKE_OPTIONS(X) \
  X(kMakeEntries, "ENT", typeid_::kInteger, 0) \
  X(kMakeSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kMakeSpread, "SPR", typeid_::kFormulaReal, 0) \
  X(kMakeMultiplier, "MUL", typeid_::kFormulaReal, 0) \
  X(kMakeEquation, "EQU", typeid_::kEquation, 0) \
  X(kMakeScale, "SCA", typeid_::kReal, 0) \
  X(kMakeTranspose, "TRA", kSwitchOption, 0) \
  X(kMakeLastReg, "LAS", kSwitchOption, 0) \
  X(kMakeDependent, "DEP", kSwitchOption, 0) \
  X(kMakePanel, "PAN", kSwitchOption, 0)
ZOLT_OPTION_ENUM(MakeOption, MAKE_OPTIONS);

// The weight of each admitted entry (indexed by entry); entries whose
// weight cannot be formed are masked out.
std::vector<double> ObservationWeights(EntryRange& range) {
  // The weights are held relative to the start of the range: for entries 5 to 8, entry 7 is at
  // index 2. The range must already have passed its check, so that the length is positive.
  const auto length = static_cast<std::size_t>(range.last - range.first + 1);
  std::vector<double> w(length, 1.0);
  const auto at = [&](std::int32_t t) -> double& { return w[static_cast<std::size_t>(t - range.first)]; };
  const auto drop = [&](std::int32_t t) {
    // The mask is made at the first entry dropped, so a range that loses nothing gets no mask
    // here.
    if (!range.mask) range.CreateMask();
    range.Flag(t) = 0;
  };
  // SPREAD is taken before MULTIPLIER, and SCALE counts only when both are absent. A spread acts
  // as a variance: 4 gives weight 1/sqrt(4) = 0.5. NA, zero and negative spreads have no such
  // weight and drop the entry.
  if (std::int32_t* words = CompileOption(kMakeSpread)) {
    const double* v = EvaluateOverRange(range, words, evalmode::kKeepAll);
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      const double x = v ? v[t] : NAValue;
      if (IsNA(x) || !(x > 0.0)) drop(t);
      else at(t) = 1.0 / std::sqrt(x);
    }
  } else if (std::int32_t* words = CompileOption(kMakeMultiplier)) {
    const double* m = EvaluateOverRange(range, words, evalmode::kKeepAll);
    for (std::int32_t t = range.first; t <= range.last; ++t) {
      const double x = m ? m[t] : NAValue;
      // Only NA drops an entry here. A zero or negative multiplier is used as it is, so zero gives
      // a row of zeros that still counts as an observation.
      if (IsNA(x)) drop(t);
      else at(t) = x;
    }
  } else {
    const double scale = OptionRealValue(kMakeScale, 1.0);
    for (double& x : w) x = scale;
  }
  return w;
}

}  // namespace

constexpr InstructionDeclaration kMakeDeclaration{
    kCodeMake,
    "MAKE",
    {typeid_::kVarRectangularReal, typeid_::kEntryRange, typeid_::kVarInteger, typeid_::kVarInteger},
    ZOLT_OPTION_ROWS(MAKE_OPTIONS),
    {}};

void ExecuteMAKE() {
  std::int32_t k = 0;
  const RegressorTerm* terms = nullptr;
  // Declared outside the branch because terms points into it until the end of the instruction.
  std::vector<RegressorTerm> lastTerms;
  if (OptionSwitch(kMakeLastReg)) {
    // Bit 0x08: the saved estimate keeps its regressors for later use.
    if (!LastRegressionExists() || !(LastRegressionImage().capabilities & 0x08)) RaiseError(1401);
    const RegWork& last = LastRegressionImage();
    lastTerms.assign(last.terms, last.terms + last.regressorCount);
    if (OptionSwitch(kMakeDependent) && last.dependent) lastTerms.push_back({last.dependent, 0});
    // Taken only after the dependent variable has been appended, since push_back may move the
    // elements.
    terms = lastTerms.data();
    k = static_cast<std::int32_t>(lastTerms.size());
  } else {
    auto* equation = static_cast<EQUATION*>(OptionField(kMakeEquation));
    const std::int32_t entryLimit = OptionWritten(kMakeEntries) ? OptionInteger(kMakeEntries) : 0;
    terms = GetRegressorTerms(equation, equation && OptionSwitch(kMakeDependent), entryLimit, k);
  }

  // The bounds are settled first: those given, then those the terms allow, then the SMPL defaults.
  // Only then are entries masked, by the SMPL option, by missing data and last by the weights,
  // whose array is sized from the final bounds.
  EntryRange range = RangeFromParameters(2);
  DefaultRangeOfTerms(range, terms, k);
  if (!range.IsMarkedEmpty() && (range.first == kEntryNotGiven || range.last == kEntryNotGiven))
    range.ApplySmplDefaults();
  range.Check();
  range.SetSmplMask(Interpreter().optionValues[kMakeSmpl]);
  MaskMissingOfTerms(range, terms, k);
  const std::vector<double> weights = ObservationWeights(range);

  auto* matrix = static_cast<MATRIX*>(ObjectField(1));
  if (!matrix) RaiseError(403, "MAKE", "matrix");

  std::vector<std::int32_t> entries;
  // Admitted entries are closed up: if 4 is masked in 3 to 6, the list is 3, 5, 6 and entry 5
  // becomes the second observation.
  for (std::int32_t t = range.first; t <= range.last; ++t)
    if (!range.mask || range.Flag(t)) entries.push_back(t);
  const auto n = static_cast<std::int32_t>(entries.size());
  if (n == 0) RaiseEmptyRange();

  const bool transpose = OptionSwitch(kMakeTranspose);
  const CalendarScheme& calendar = WorkspaceCalendar();
  // PANEL has an effect only when the workspace calendar is a panel of individuals; otherwise the
  // matrix is laid out as if it had not been given.
  const bool panel = OptionSwitch(kMakePanel) && calendar.panelKind == kPanelIndividuals;
  const std::int32_t periods = panel ? calendar.panelSize : 1;
  if (panel && n % periods != 0)
    RaiseError(1502, "MAKE(PANEL) observations", static_cast<long>(n), "a multiple of the periods per individual");
  const std::int32_t individuals = panel ? n / periods : 0;
  std::int32_t rows = n, cols = k;
  // PANEL goes before TRANSPOSE. With 12 observations, 4 periods and 2 regressors there are 3
  // individuals and the matrix is 4 x 6.
  if (panel) {
    rows = periods;
    cols = individuals * k;
  } else if (transpose) {
    rows = k;
    cols = n;
  }
  auto* out = static_cast<double*>(matrix->Dimension(rows, cols));

  std::vector<const double*> pointers(static_cast<std::size_t>(k) + 1);
  TermDataPointers(terms, k, pointers.data());
  const ObsRowSource source = StandardRowSource(pointers.data(), k);
  std::vector<double> row(static_cast<std::size_t>(k) + 1);
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t t = entries[static_cast<std::size_t>(i)];
    FetchObsRow(source, t, row.data());
    const double w = weights[static_cast<std::size_t>(t - range.first)];
    for (std::int32_t j = 0; j < k; ++j) {
      // A SCALE of NA masks nothing, so it arrives here and fills the matrix with NA.
      const double x = IsNA(w) ? NAValue : w * row[static_cast<std::size_t>(j)];
      std::int32_t r = i, c = j;
      if (panel) {
        // Columns are grouped by regressor, with the individuals side by side in each group. With
        // 4 periods and 3 individuals, observation i = 5 of regressor j = 1 goes to row 5 % 4 = 1
        // and column 5/4 + 1*3 = 4.
        r = i % periods;
        c = i / periods + j * individuals;
      } else if (transpose) {
        r = j;
        c = i;
      }
      // The array is held by columns, so a column step is rows cells. The casts keep the product
      // from overflowing 32 bits.
      out[static_cast<std::size_t>(c) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(r)] = x;
    }
  }

  // The entry range takes up fields 2 and 3, so the third and fourth declared parameters are
  // fields 4 and 5. Either may be left out; the reserved variables are set regardless.
  if (auto* nobs = static_cast<std::int32_t*>(ObjectField(4))) *nobs = n;
  if (auto* nvar = static_cast<std::int32_t*>(ObjectField(5))) *nvar = k;
  SetReservedScalar("%NVAR", &k);
  SetReservedScalar("%NOBS", &n);
}
