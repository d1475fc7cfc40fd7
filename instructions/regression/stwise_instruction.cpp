// STWISE: chooses regressors from the candidates of the card by F tests
// (stepwise, forward, backward or elimination from the end of the list)
// on one cross-product matrix, then fits the chosen model.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/least_squares/stepwise_sweep.h"
#include "estimation/least_squares/weighted_fit.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/entry_map.h"
#include "instructions/fields/lag_window_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/regression_terms.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "numerics/matrix/sym_packed.h"

namespace {

#define STWISE_OPTIONS(X) \
  X(kStwiseEntries, "ENT", typeid_::kInteger, 0) \
  X(kStwisePrint, "PRI", kSwitchOption, 1) \
  X(kStwiseVcv, "VCV", kSwitchOption, 0) \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kStwiseSmpl, kStwiseSpread, kStwiseWeight) \
  X(kStwiseDfc, "DFC", typeid_::kInteger, 0) \
  X(kStwiseDefine, "DEF", typeid_::kEquationByAddress, 0) \
  X(kStwiseFrml, "FRM", typeid_::kVarFrmlReal, 0) \
  X(kStwiseForce, "FOR", typeid_::kInteger, 0) \
  X(kStwiseSlenter, "SLE", typeid_::kReal, 0) \
  X(kStwiseSlstay, "SLS", typeid_::kReal, 0) \
  X(kStwiseMethod, "MET", kChoiceOption, 1, "STE FOR BAC GTO") \
  X(kStwiseUnravel, "UNR", kSwitchOption, 0) \
  X(kStwiseTitle, "TIT", typeid_::kString, 0) \
  X(kStwiseRobust, "ROB", kSwitchOption, 0) \
  X(kStwiseLags, "LAG", typeid_::kReal, 0) \
  X(kStwiseLwindow, "LWI", kChoiceOption, 0, "NEW BAR DAM PAR QUA FLA PAN WHI DM1 DM2") \
  X(kStwiseLwform, "LWF", typeid_::kVectorReal, 0) \
  X(kStwiseDamp, "DAM", typeid_::kReal, 0) \
  X(kStwiseForm, "FOR", kChoiceOption, 0, "F CHI") \
  X(kStwiseCluster, "CLU", typeid_::kFormulaReal, 0)
ZOLT_OPTION_ENUM(StwiseOption, STWISE_OPTIONS);

// Both enums count from 1 in the order of the words in their options, so a word moved there needs
// its value moved here.
enum StwiseMethod : int { kStepwise = 1, kForward = 2, kBackward = 3, kFromEnd = 4 };
enum TestForm : int { kFormF = 1, kFormChi = 2 };

constexpr std::int32_t kStwiseCapabilities = 63;
constexpr std::int32_t kStwisePublish = 0x6f;
constexpr double kDefaultLevel = 0.2;

// The two options keyed FOR: the first one written lands in the FORCE
// slot, so a word there (F or CHI) is the test form.
void ReadForOptions(std::int32_t& forced, std::int32_t& form) {
  forced = 0;
  // A form of 0 means that no test form was asked for.
  form = OptionWritten(kStwiseForm) ? OptionChoice(kStwiseForm) : 0;
  if (!OptionWritten(kStwiseForce)) return;
  // The word is put in capitals first, so lower case works too. CHI is matched as a prefix, which
  // lets longer spellings through. Anything else is read as the FORCE count, so FOR=3 forces three
  // candidates and leaves form as it was.
  std::string word = OptionWord(kStwiseForce);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (word == "F") {
    form = kFormF;
  } else if (word.rfind("CHI", 0) == 0) {
    form = kFormChi;
  } else {
    forced = OptionInteger(kStwiseForce);
  }
}

// Row source over the dependent (column 0) and the candidates.
ObsRowSource SystemRows(const double** columns, std::int32_t count, const EntryRange& range) {
  // Masked entries are skipped by the source itself, so the cross products cover usable rows only.
  ObsRowSource rows = StandardRowSource(columns, count);
  InstallMaskSkip(rows, range);
  return rows;
}

}  // namespace

constexpr InstructionDeclaration kStwiseDeclaration{
    kCodeStwise,
    "STWISE",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(STWISE_OPTIONS),
    {},
    {"FOR"},
    {"UNR"}};

// Selection and estimation are separate stages: the sweeps in s only decide which candidates are
// in, and the model is then fitted afresh from the data into w. Both use the same range, so the
// chosen model is estimated on the sample that selected it. Candidates are numbered from 1 in s,
// with 0 for the dependent, but from 0 in the candidates array.
void ExecuteSTWISE() {
  SERIES* dependent = SeriesField(1);
  if (!dependent) RaiseError(403, "STWISE", "depvar");
  std::int32_t q = 0;
  const std::int32_t limit = OptionWritten(kStwiseEntries) ? OptionInteger(kStwiseEntries) : 0;
  RegressorTerm* candidates = ReadRegressorCard(q, limit);

  std::int32_t forced = 0, form = 0;
  ReadForOptions(forced, form);
  const std::int32_t method = OptionWritten(kStwiseMethod) ? OptionChoice(kStwiseMethod) : kStepwise;
  const double enter = OptionWritten(kStwiseSlenter) ? OptionReal(kStwiseSlenter) : kDefaultLevel;
  double stay = OptionWritten(kStwiseSlstay) ? OptionReal(kStwiseSlstay) : kDefaultLevel;
  // Without this, a candidate could enter and be removed again without end: with an entry level of
  // 0.10 and a stay level of 0.05, one at 0.08 passes the first test and fails the second.
  if (method == kStepwise && stay < enter) stay = enter;

  // The range over the dependent and every candidate.
  EntryRange range = RangeFromParameters(2);
  // All candidates limit the range, so every F test compares models on the same observations, even
  // if the chosen terms alone would allow more.
  SetRegressionRange(range, dependent, candidates, q, kStwiseSmpl);
  ApplyRegressionSpreadAndWeights(range, kStwiseSpread, kStwiseWeight);
  double* clusters = nullptr;
  // Missing cluster values drop entries, so this has to come before the range is checked and the
  // cross products are taken.
  if (std::int32_t* words = CompileOption(kStwiseCluster)) clusters = EvaluateOverRange(range, words, evalmode::kDropMissing);
  range.Check();
  dependent->MakeRangeAvailable({range.first, range.last}, "Using");

  // One pass of cross products of the dependent and the candidates.
  std::vector<RegressorTerm> all(static_cast<std::size_t>(q) + 1);
  // The dependent takes position 0, so candidate i is at all[i] and at candidates[i - 1].
  all[0] = {dependent, 0};
  std::copy(candidates, candidates + q, all.begin() + 1);
  std::vector<const double*> columns(all.size());
  TermDataPointers(all.data(), q + 1, columns.data());
  const ObsRowSource systemRows = SystemRows(columns.data(), q + 1, range);
  std::vector<double> packed(static_cast<std::size_t>(PackedSize(q + 1))), row(all.size() + 1);
  const std::int64_t usable = AccumulateXX(packed.data(), nullptr, systemRows, q + 1, row.data(), range, 0);

  StepwiseState s;
  s.candidates = q;
  // The packed triangle is expanded to a full square for the sweeps: with q = 2, 6 stored values
  // become 9.
  s.matrix.assign(static_cast<std::size_t>(q + 1) * static_cast<std::size_t>(q + 1), 0.0);
  for (std::int32_t i = 0; i <= q; ++i)
    for (std::int32_t j = 0; j <= q; ++j)
      s.matrix[static_cast<std::size_t>(i) * static_cast<std::size_t>(q + 1) + static_cast<std::size_t>(j)] =
          packed[static_cast<std::size_t>(PackedIndex(i, j))];
  s.in.assign(static_cast<std::size_t>(q) + 1, 0);
  const std::int32_t dfc = OptionWritten(kStwiseDfc) ? OptionInteger(kStwiseDfc) : 0;
  // DFC lowers the number of observations that the tests count, not the rows that were summed.
  s.effective = static_cast<double>(usable) - dfc;
  // A FORCE count outside the list is brought back to between 0 and q.
  s.forced = std::clamp(forced, 0, q);
  s.enterLevel = enter;
  s.stayLevel = stay;
  s.print = OptionSwitch(kStwisePrint);
  const char* candidateLabels = MakeRegressorLabels(candidates, q, nullptr);
  s.labels = candidateLabels;
  // Stepwise and forward start from the forced candidates, the first ones on the card, while the
  // other two methods start from the full list. With q = 5 and two forced, that is candidates 1
  // and 2 against 1 to 5. The flag, the sweep and the count must change together, or s no longer
  // describes its own matrix.
  for (std::int32_t i = 1; i <= q; ++i) {
    if (i > s.forced && method != kBackward && method != kFromEnd) continue;
    s.in[static_cast<std::size_t>(i)] = 1;
    SweepCandidate(s, i);
    ++s.inModel;
  }
  // The starting model must leave at least one degree of freedom: 20 candidates in the model with
  // 20 effective observations is an error.
  if (s.inModel >= s.effective) RaiseError(1416, static_cast<long>(s.inModel), static_cast<long>(s.effective));

  if (method == kFromEnd) {
    EliminateFromEnd(s);
  } else {
    // Stepwise alternates an entry with a removal pass and stops when nothing more enters. Forward
    // skips the removals. Backward makes a single StepBackward call and leaves, so it relies on
    // that call for the whole elimination.
    for (;;) {
      if (method != kBackward && !StepForward(s)) break;
      if (method != kForward) StepBackward(s);
      if (method == kBackward) break;
    }
  }

  // The chosen model, in list order.
  RegWork w;
  InitRegWork(w);
  std::int32_t chosen = 0;
  // The flags are 0 or 1, so their sum is the number chosen. It must be in w.regressorCount before
  // AllocRegWork is called.
  for (std::int32_t i = 1; i <= q; ++i) chosen += s.in[static_cast<std::size_t>(i)];
  w.regressorCount = chosen;
  AllocRegWork(w, 0);
  // Chosen terms are packed without gaps: if candidates 1 and 3 are in, they become terms 0 and 1.
  for (std::int32_t i = 1, k = 0; i <= q; ++i)
    if (s.in[static_cast<std::size_t>(i)]) w.terms[k++] = candidates[i - 1];
  w.dependent = dependent;
  w.range = range;
  TermDataPointers(w.terms, chosen, w.columnData);
  // A new row source is needed because the earlier one has the dependent in column 0 and still
  // includes the rejected candidates.
  w.rows = StandardRowSource(w.columnData, chosen);
  InstallMaskSkip(w.rows, range);
  w.dependentData = dependent->RealData();
  // The chosen model is solved as LINREG solves it: the sweep that chose
  // it keeps too few digits for ill-conditioned regressors.
  auto* extended = static_cast<long double*>(MemAllocTemp(static_cast<std::size_t>(chosen) + 1, sizeof(long double)));
  const WeightedFitResult fit =
      FitWeightedLeastSquares(w.rows, range, w.dependentData, w.coefficients, w.covariance, extended);
  w.rank = fit.rank;
  const std::size_t length = static_cast<std::size_t>(range.last - range.first) + 1;
  // Shifted so that residuals can be indexed by entry number. It is valid only within the range.
  double* residuals = static_cast<double*>(MemAllocTemp(length, sizeof(double))) - range.first;
  // The residuals are taken from the long double coefficients when the fit used them, since
  // rounding to double first would lose the digits gained.
  if (fit.extended)
    ComputeResidualsExtended(residuals, w.dependentData, w.rows, extended, range);
  else
    ComputeResidualsOverRange(residuals, w.dependentData, w.rows, w.coefficients, chosen, row.data(), range);

  // With a spread and the chi-squared form, the variances are taken as known. The tests then use
  // the second distribution, and no parameter is counted for the variance: three regressors give 3
  // free parameters instead of 4.
  const bool knownVariance = range.spread && form == kFormChi;
  w.testDistribution = knownVariance ? 2 : 1;
  w.varianceKind = knownVariance ? 2 : 0;
  // CLUSTER asks for the clustered covariance by itself, as in LINREG.
  if (OptionSwitch(kStwiseRobust) || clusters) {
    SetupLagWindowFromOptions(w.lagWindow, {kStwiseLags, kStwiseDamp, kStwiseLwform, kStwiseLwindow}, 0, clusters, range);
    CovWork cov{};
    AllocCovWork(cov, chosen, chosen);
    cov.scores = w.rows;
    cov.spec = &w.lagWindow;
    // The inverse is copied because w.covariance is passed as the destination of the sandwich,
    // which still needs the original as its bread.
    std::vector<double> bread(w.covariance, w.covariance + PackedSize(chosen));
    cov.bread = bread.data();
    CovRobustSandwich(range, cov, w.covariance, residuals);
    // Replaces the distribution chosen above, so robust or clustered errors give the same kind of
    // test whatever FORM says.
    w.testDistribution = 2;
    w.robustRequested = 1;
  }
  w.residuals = residuals;
  w.capabilities = kStwiseCapabilities;
  // The DFC used in the selection is carried into the final model, so both count degrees of
  // freedom alike.
  w.dfCorrection = dfc;
  w.rankAdjustment = 0;
  w.leastSquaresFit = 1;
  w.hasCovariance = 1;
  w.freeParameters = chosen + (knownVariance ? 0 : 1);
  w.logLikelihood = NAValue;
  MakeRegressorLabels(w.terms, chosen, w.labels);

  const bool print = OptionSwitch(kStwisePrint);
  auto* report = new REGOUT(print ? 1 : 0);
  const std::string title = OptionWritten(kStwiseTitle) ? OptionText(kStwiseTitle) : "Stepwise Regression";
  report->WriteHeader(w, print ? 1 : 0, title.c_str(), nullptr);
  report->WriteStdErrorType(w);
  report->WriteDependentLine(w, 0);
  ComputeFitSums(w, residuals, w.dependentData, range);
  report->WriteObservationLines(w, range, degreesrow::kDegreesRow);
  report->WriteStatistics(w);
  report->WriteLogLikelihood(w);
  PublishReservedReal("%LOGL", w.logLikelihood);
  report->WriteDurbinWatson(residuals, range);
  FinishCoefficientReport(report, w, print);
  PublishRegressionResults(w, OptionSwitch(kStwiseVcv) ? 1 : 0, kStwisePublish);

  if (OptionWritten(kStwiseDefine)) StoreRegressionInEquation(w, static_cast<EQUATION*>(OptionField(kStwiseDefine)), residuals);
  if (OptionWritten(kStwiseFrml))
    if (auto* frml = static_cast<FRML*>(OptionField(kStwiseFrml))) StoreRegressionInFrml(w, frml);
  SetResidualSeries(w, SeriesField(4), residuals, range);
  // Coefficients are stored in the order of the chosen terms, with no places kept for rejected
  // candidates, so position j is the j-th chosen regressor, not the j-th on the card.
  StoreCoefficientSeries(SeriesField(5), w.coefficients, chosen);
}
