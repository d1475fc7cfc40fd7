// SUR: a system of linear equations estimated jointly, by feasible
// generalised least squares iterated from equation-by-equation least
// squares, or with instruments by two- and three-stage least squares and
// systems GMM; coefficients may be shared across equations.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "core/text/range_vector.h"
#include "estimation/covariance/cov_work.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/optimization/nlpar_settings.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "estimation/systems/cross_moments.h"
#include "estimation/systems/system_work.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/entry_map.h"
#include "instructions/fields/lag_window_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/saved_cross_moments.h"
#include "instructions/fields/series_fields.h"
#include "instructions/systems/sur_equations.h"
#include "instructions/systems/system_gmm_weights.h"
#include "instructions/systems/system_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/instrument_list.h"
#include "language/values/list_numbers.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

// The enum and the declaration's option rows are both expanded from this one list, so an option
// added here reaches both in the same order.
#define SUR_OPTIONS(X) \
  X(kSurModel, "MOD", typeid_::kModel, 0) \
  X(kSurCv, "CV", typeid_::kSymmetricReal, 0) \
  ZOLT_SMPL_SPREAD_WEIGHT_OPTIONS(X, kSurSmpl, kSurSpread, kSurWeight) \
  X(kSurIters, "ITE", typeid_::kInteger, 1) \
  X(kSurTrace, "TRA", kSwitchOption, 0) \
  X(kSurCvcrit, "CVC", typeid_::kReal, 0) \
  SYSTEM_GMM_OPTIONS(X, kSur) \
  X(kSurOptimalWeights, "OPT", kSwitchOption, 0) \
  SYSTEM_WEIGHT_OUTPUT_OPTIONS(X, kSur) \
  X(kSurSigma, "SIG", kSwitchOption, 1) \
  X(kSurCvout, "CVO", typeid_::kVarSymmetricReal, 0) \
  X(kSurResiduals, "RES", typeid_::kVarVectorSeriesReal, 0) \
  X(kSurCoeffs, "COE", typeid_::kVarRectangularReal, 0) \
  X(kSurDfc, "DFC", typeid_::kInteger, 0) \
  X(kSurCmoment, "CMO", kSwitchOption, 0) \
  X(kSurSetup, "SET", kSwitchOption, 0) \
  X(kSurCreate, "CRE", kSwitchOption, 0) \
  X(kSurUnravel, "UNR", kSwitchOption, 0) \
  X(kSurZumean, "ZUM", typeid_::kVectorReal, 0) \
  X(kSurUpdate, "UPD", kChoiceOption, 0, "NON ONC CON") \
  X(kSurJrobust, "JRO", kChoiceOption, 0, "STA DIS") \
  X(kSurEquate, "EQU", typeid_::kVectorInteger, 0) \
  X(kSurShuffle, "SHU", typeid_::kSeriesInteger, 0)
ZOLT_OPTION_ENUM(SurOption, SUR_OPTIONS);

constexpr std::int32_t kSurCapabilities = 15;
constexpr std::int32_t kSurPublish = 0x7D;
constexpr std::int32_t kSetupPublish = publishbits::kCoefficients | publishbits::kCounts | publishbits::kSaveLast;
// Capabilities bit of an estimate that may start a system.
constexpr std::int32_t kSystemCapable = 0x02;

// Inverse of a packed matrix in place; `error` when its rank is below n.
void InvertOrRaise(double* packed, std::int32_t n, int error) {
  if (SymPackedFactor(packed, n, kPackedInverse, nullptr, nullptr) < n) RaiseError(error, "SUR");
}

// The shared positions asked for: parameters 5 onward, else EQU, else
// the first (fewest terms) positions; none without parameter 4 or EQU.
std::vector<std::int32_t> SharedPositions(std::int32_t fewest) {
  // Positions count from 1 here; PlaceSurCoefficients sorts them and drops duplicates and those
  // out of range, so the lists are passed on unchecked. An empty result gives every term its own
  // coefficient.
  const int count = Interpreter().parameterCount;
  std::vector<std::int32_t> items;
  for (int k = 5; k <= count; ++k)
    if (FieldGiven(k)) items.push_back(IntegerParameter(k, 0));
  if (!items.empty()) return ExpandNumberList(items.data(), static_cast<int>(items.size()));
  if (OptionWritten(kSurEquate)) {
    auto* v = static_cast<MATRIX*>(OptionField(kSurEquate));
    if (!v) RaiseError(615, "VECTOR of INTEGER for EQU");
    std::int32_t rows = 0, cols = 0;
    const auto* data = static_cast<const std::int32_t*>(v->GetData(&rows, &cols));
    return std::vector<std::int32_t>(data, data + v->ElementCount());
  }
  if (!FieldGiven(4)) return {};
  std::vector<std::int32_t> first;
  // Stopping at the shortest equation means every equation has a term at each shared position:
  // with term counts 4 and 2 the list is 1, 2.
  for (std::int32_t p = 1; p <= fewest; ++p) first.push_back(p);
  return first;
}

// Everything of one estimate besides the equations.
struct SurRun {
  // The system record and the work areas hold raw pointers into the vectors of this struct. Once
  // ExecuteSUR has wired them, the vectors must not be resized and the struct must not be moved.
  SurSystem eq;
  std::vector<SystemEquationRecord> records;
  std::vector<const double*> termData;
  std::vector<double> termCross;
  SystemRecord system;
  SystemWork s;
  EntryRange range;
  bool instruments = false;
  std::vector<RegressorTerm> instrumentTerms;
  CovWork zcov{};    // the instruments' own weight matrix
  CovWork cov{};     // the moments of the system
  std::int32_t M = 0;
  std::int32_t weightRank = 0;  // of an inverted ISW, else M
  // With instruments, true means that the weighting comes from Sigma, so SystemPass inverts Sigma
  // on each pass; false lets it re-estimate the weights from the scores.
  bool plain = true;
  bool weightGiven = false;
  // 1 keeps the input weights, 2 re-estimates them on pass 1 only, 3 does so on every pass.
  std::int32_t update = 3;
};

// The T x T cross products of the term table: from the data, or from
// those CMOM saved (1405 for a term it does not hold).
void TermCrossProducts(SurRun& r) {
  // One matrix over the distinct terms of all equations serves every block of the system, so it is
  // formed once and reused by each pass; only Sigma changes between passes.
  const std::int32_t T = r.eq.table.Count();
  r.termCross.assign(static_cast<std::size_t>(PackedSize(T)) + 1, 0.0);
  if (!OptionSwitch(kSurCmoment)) {
    ObsRowSource source = StandardRowSource(r.termData.data(), T);
    InstallMaskSkip(source, r.range);
    std::vector<double> row(static_cast<std::size_t>(T) + 1);
    AccumulateXX(r.termCross.data(), nullptr, source, T, row.data(), r.range, 0);
    return;
  }
  const SavedCrossMoments& store = CrossMomentStore();
  if (!store.valid || !store.matrix) RaiseError(1402);
  // Maps each term of the table to its index in the saved matrix; -1 marks a term not found yet,
  // and the search stops at the first match.
  std::vector<std::int32_t> at(static_cast<std::size_t>(T), -1);
  for (std::int32_t t = 0; t < T; ++t) {
    for (std::int32_t i = 0; i < store.n && at[static_cast<std::size_t>(t)] < 0; ++i)
      if (SameTerm(store.terms[i], r.eq.table[t])) at[static_cast<std::size_t>(t)] = i;
    if (at[static_cast<std::size_t>(t)] < 0) {
      char label[kLabelBytes] = {};
      MakeRegressorLabels(&r.eq.table[t], 1, label);
      RaiseError(1405, label);
    }
  }
  // The saved matrix can hold its terms in another order and hold more of them, so each pair is
  // fetched through the index map rather than copied as a block.
  for (std::int32_t a = 0; a < T; ++a)
    for (std::int32_t b = 0; b <= a; ++b)
      r.termCross[static_cast<std::size_t>(PackedIndex(a, b))] =
          store.matrix[PackedIndex(at[static_cast<std::size_t>(a)], at[static_cast<std::size_t>(b)])];
}

// The instruments' cross products with the terms, the moments and their
// weighting: the flag word of the window, the system weight matrix and
// the update mode.
void SetupInstruments(SurRun& r, RegWork& w, bool sigmaGiven) {
  // Needs the term data pointers, q, K and the residual vectors in place, so ExecuteSUR calls it
  // only after the system record is filled. It is skipped under CREATE.
  const auto m = static_cast<std::int32_t>(r.instrumentTerms.size());
  const std::int32_t T = r.eq.table.Count(), q = r.s.q;
  AllocCovWork(r.zcov, m, T);
  TermDataPointers(r.instrumentTerms.data(), m, r.zcov.columnData);
  // IWMATRIX takes precedence: WMATRIX is looked up only when no inverse matrix was given.
  const double* IW = SymmetricOption(kSurIwmatrix, m);
  const double* W = IW ? nullptr : SymmetricOption(kSurWmatrix, m);
  PrepareInverseCrossProducts(r.zcov, W, IW, r.range);
  std::vector<double> cross(static_cast<std::size_t>(m) * T + 1);
  ObsRowSource terms = StandardRowSource(r.termData.data(), T);
  InstallMaskSkip(terms, r.range);
  std::vector<double> termRow(static_cast<std::size_t>(T) + 1);
  AccumulateSystemXy(cross.data(), r.zcov.scores, m, r.zcov.row, terms, T, termRow.data(), r.range);
  r.system.m = m;
  // The system record keeps this pointer for the passes that follow, while the local vector ends
  // with this function; hence the copy into temporary memory.
  r.system.instrumentCross = static_cast<double*>(MemAllocTemp(cross.size(), sizeof(double)));
  std::copy(cross.begin(), cross.end(), const_cast<double*>(r.system.instrumentCross));

  const double* pattern = nullptr;
  if (OptionWritten(kSurMask))
    if (auto* p = static_cast<MATRIX*>(OptionField(kSurMask))) pattern = static_cast<const double*>(p->GetDataChecked(m, q));
  for (std::int32_t i = 0; i < m; ++i) r.s.momentData[i] = r.zcov.columnData[i];
  r.cov.spec = &w.lagWindow;
  AllocSystemCovWork(r.s, r.cov, r.system.K, pattern);
  r.M = r.cov.n;
  // The instruments' weight matrix is attached before the instrument blocks are built from the
  // system and this work area.
  r.cov.instrumentMatrix = r.zcov.weight;
  BuildSystemInstrumentBlocks(r.system, r.cov);
  const SystemGmmSlots slots{kSurCenter, kSurZumean, kSurZudep, kSurIsw, kSurSw, kSurUpdate};
  const SystemGmmWeights weights =
      SetUpSystemGmmWeights(r.cov, w.lagWindow, r.M, pattern, IW ? m * q : 0, r.range, slots, sigmaGiven);
  r.weightRank = weights.rank;
  r.plain = weights.plain;
  r.weightGiven = weights.given;
  r.update = weights.update;
  // Set to 1, this says the weight matrix is implied by Sigma and the instruments' matrix and does
  // not stand in cov.weight; the SWOUT step in ExecuteSUR then has to form it first. A weight
  // matrix that was given starts at 0.
  r.s.factored = weights.given ? 0 : 1;
}

// One step of iterative refinement of the instrumental solution: b +=
// A^-1 G'W g with g the moments of the residuals at b summed from the
// data. Forming G'WG and inverting it loses as many digits as its
// condition has; the step gives them back.
void RefineInstrumentalSolution(SurRun& r, const double* inverse, double* b) {
  // Here `inverse` must already be the inverse of the system matrix, so SystemPass calls this
  // after InvertOrRaise and the multiplication.
  const std::int32_t K = r.system.K;
  r.system.coefficients = b;
  ComputeSystemResiduals(r.system, r.range);
  std::vector<double> moments(static_cast<std::size_t>(r.M)), gradient(static_cast<std::size_t>(K)),
      step(static_cast<std::size_t>(K));
  SystemMomentSums(r.s, r.cov, r.range, moments.data());
  SystemCovWeightedMoments(r.cov, moments.data(), gradient.data());
  SymPackedTimesVector(inverse, gradient.data(), step.data(), K);
  // The residuals were computed before this step and no longer match b afterwards;
  // ResidualsAndSigma recomputes them before anything else reads them.
  for (std::int32_t k = 0; k < K; ++k) b[k] += step[static_cast<std::size_t>(k)];
}

// One pass: the system matrix and vector by the current Sigma or weight
// matrix, inverted, and the coefficients.
void SystemPass(SurRun& r, std::int32_t i, double* A, double* c, double* b) {
  // On return A holds the inverse of the system matrix, not the matrix itself. ExecuteSUR passes
  // w.covariance as A, so this inverse is also the coefficient covariance matrix of the latest
  // pass.
  const std::int32_t q = r.s.q, K = r.system.K;
  if (!r.instruments || r.plain) {
    // The inversion works in place, so it is done on a copy: Sigma itself is still needed for the
    // likelihood, the reports and the published results.
    std::copy(r.s.sigma, r.s.sigma + PackedSize(q), r.s.second);
    InvertOrRaise(r.s.second, q, 1412);
  }
  if (!r.instruments) {
    r.system.sigmaInverse = r.s.second;
    BuildSystemCrossProducts(r.system, A, c);
  } else {
    // Mode 2 updates on pass 1 because that is the first pass able to use the residuals of pass 0.
    // Mode 1 never enters this branch and keeps the weights set up at the start.
    const bool update = r.update == 3 || (r.update == 2 && i == 1);
    if (update) {
      // Pass 0 has no residuals behind it from which scores could be formed, so it takes the
      // factored weighting even when later passes re-estimate the weights.
      if (i == 0 || r.plain) {
        r.s.factored = 1;
      } else {
        r.s.factored = 0;
        SystemAccumulateScores(r.s, r.cov, r.range);
        SystemCovBuildMiddle(r.cov, SystemMiddleMode(*r.cov.spec), r.range);
        // The moment matrix S is kept and its copy inverted, since the factorisation overwrites
        // its input.
        std::copy(r.cov.S, r.cov.S + PackedSize(r.M), r.cov.weight);
        SymPackedFactor(r.cov.weight, r.M, kPackedInverse, nullptr, nullptr);
      }
    }
    SystemCovQuadraticForms(r.cov, A, c);
  }
  // A separate message number tells a singular system matrix, such as one from collinear
  // regressors, from the singular residual covariance reported above by 1412.
  InvertOrRaise(A, K, 1413);
  SymPackedTimesVector(A, c, b, K);
  if (r.instruments) RefineInstrumentalSolution(r, A, b);
}

// Residuals at the coefficients and Sigma = their cross products over the
// total weight.
void ResidualsAndSigma(SurRun& r, const double* b) {
  // Must follow every change of b: the next SystemPass weights by this Sigma and these residuals,
  // and the final reports read them too. The record keeps the pointer to b, not a copy.
  r.system.coefficients = b;
  ComputeSystemResiduals(r.system, r.range);
  // The residuals are kept by entry, so an entry map must not move them.
  std::vector<double> weights, spread;
  const EntryRange byEntry = SystemEntryView(r.range, weights, spread);
  r.s.rows = AccumulateXX(r.s.sigma, nullptr, r.s.residualRows, r.s.q, r.s.residualRow, byEntry, xxflags::kDivideWeight);
}

std::string MethodText(const SurRun& r, std::int16_t flags) {
  // The order of the tests matters: a weight matrix that is fixed or estimated once is named by
  // its update mode, and only a continuously updated one is named by the lag window flags.
  if (!r.instruments) return "Seemingly Unrelated Regressions";
  if (r.update == 1) return "GMM-Input Weight Matrix";
  if (r.update == 2) return "GMM-Single Weight Matrix";
  if (flags & covmethod::kLagProducts) return "GMM-No ZU Dependence";
  if (flags & covmethod::kClustered) return "GMM-Grouped Weight Matrix";
  if (flags & covmethod::kScores) return "GMM-Continuously Updated Weight Matrix";
  return "GMM-Factored Weight Matrix (3SLS)";
}

// The J statistic of the fit into the record.
void JBlock(SurRun& r, RegWork& w) {
  // The scores are accumulated again because the residuals have changed since the last weight
  // matrix was built; the criterion is then taken at the final coefficients.
  SystemAccumulateScores(r.s, r.cov, r.range);
  const double criterion = SystemCovApplyWeights(r.cov);
  w.criterion = criterion;
  w.jDegrees = std::max(0, r.weightRank - r.eq.totalTerms);
  w.jStatistic = criterion;
  w.jKind = -1;
  if (!OptionWritten(kSurJrobust)) return;
  const std::int32_t K = r.system.K;
  std::vector<double> bread(w.covariance, w.covariance + PackedSize(K)), sandwich(static_cast<std::size_t>(PackedSize(K)));
  SystemCovSandwich(r.cov, r.range, bread.data(), sandwich.data());
  // The first form replaces the statistic and the second keeps it but supplies its own
  // significance level. In both cases w.criterion stays the unadjusted value.
  if (OptionChoice(kSurJrobust) == 1) {
    w.jStatistic = RobustJStatistic(r.cov);
    w.jKind = 1;
  } else {
    w.jSignificance = JSignificanceByEigenvalues(r.cov, criterion);
    w.jKind = 2;
  }
}

// The per-equation part of the report and the write-back into each
// equation, its series and COE.
void EquationBlocks(SurRun& r, RegWork& w, REGOUT* report, MATRIX* coe) {
  // The shared record w is bent to one equation at a time, so the system's coefficient count is
  // saved here and put back after the loop. The caller restores the observation count.
  const std::int32_t K = w.regressorCount;
  double* coeData = nullptr;
  const std::int32_t rows = r.eq.mostTerms;
  if (coe) {
    coeData = static_cast<double*>(coe->Dimension(rows, static_cast<std::int32_t>(r.eq.equations.size())));
    // Columns are equations and rows are term positions. Shorter equations leave the tail of their
    // column at zero: with term counts 3 and 2, element (3,2) stays 0.
    std::fill(coeData, coeData + static_cast<std::size_t>(rows) * r.eq.equations.size(), 0.0);
  }
  std::int32_t first = 0;
  for (std::size_t j = 0; j < r.eq.equations.size(); ++j) {
    SurEquation& e = r.eq.equations[j];
    const std::int32_t k = e.termCount;
    report->AddRows(1);
    w.regressorCount = k;
    w.dependent = e.dependent;
    w.rankAdjustment = -k;
    const double* y = r.termData[static_cast<std::size_t>(e.dependentTerm)];
    report->WriteDependentLine(w, summarybits::kNoDegrees);
    ComputeFitSums(w, e.residuals, y, r.range);
    w.observations = r.range.CountIncluded();
    w.degreesOfFreedom = w.ComputeDegreesOfFreedom();
    // With as many terms as observations the equation fits exactly, and the report says so instead
    // of leaving the reader to infer it.
    if (w.observations == k) report->NoteNoDegreesOfFreedom(w.observations);
    report->WriteStatistics(w);
    report->WriteDurbinWatson(e.residuals, r.range);
    REGTABLEOUTPUT table;
    FillRegTableOutput(w, table);
    table.rowCount = k;
    // The coefficients and their covariance in w are in system order. The map picks this
    // equation's places, so a shared coefficient appears in the table of each equation that holds
    // it.
    table.indexMap = r.eq.position.data() + first;
    report->WriteCoefficientTable(table);

    // This is the equation's own coefficient storage, attached to the record in ExecuteSUR, in the
    // order of the equation's terms and not that of the system vector.
    const double* b = r.records[j].coefficients;
    StoreCoefficientSeries(e.coefficientSeries, b, k);
    if (coeData)
      for (std::int32_t a = 0; a < k; ++a) coeData[j * static_cast<std::size_t>(rows) + a] = b[a];
    // Residuals are written to the equation's own series and also to the one from RES or the card;
    // either may be null, and one does not exclude the other.
    if (e.equation->series) FillSeriesOverRange(e.equation->series, e.residuals, r.range);
    if (e.residualSeries) FillSeriesOverRange(e.residualSeries, e.residuals, r.range);
    e.equation->variance = w.seesq;
    // Only an equation with an attached FRML has it rebuilt, so that the formula carries the new
    // coefficients and variance.
    if (e.equation->frml) {
      e.equation->frml->BuildLinear(k, e.terms, b, nullptr, nullptr);
      e.equation->frml->dependent = e.dependent;
      e.equation->frml->variance = w.seesq;
    }
    // Advances in step with the flat position array, which holds the terms of equation after
    // equation.
    first += k;
  }
  // What follows in ExecuteSUR, from the covariance display to publishing, treats w as the whole
  // system again.
  w.regressorCount = K;
  w.dependent = nullptr;
  w.rankAdjustment = 0;
}

}  // namespace

// Parameter 1 is the number of equations and 2 the entry range; 4 and the elements from 5 on ask
// for shared coefficients, as SharedPositions reads them.
constexpr InstructionDeclaration kSurDeclaration{
    kCodeSur,
    "SUR",
    {typeid_::kInteger, typeid_::kEntryRange, typeid_::kLabelWord, typeid_::kListOf, typeid_::kElementArrayInteger},
    ZOLT_OPTION_ROWS(SUR_OPTIONS),
    {{"EPS", "CVC"}, {"OUT", "CVO"}, {"ISI", "CV"}},
    {},
    {"OPT", "SEC", "UNR"}};

// Reads the equations, settles one range for the whole system, places the coefficients and wires
// the system record. It then either takes the coefficients of the last regression (CREATE) or
// alternates SystemPass with ResidualsAndSigma until convergence or the iteration limit. Robust
// covariance and J statistic come next, and last the report, the write-back into the equations and
// the published variables. SETUP leaves early, before any estimation.
void ExecuteSUR() {
  const bool instruments = OptionSwitch(kSurInstruments);
  if (instruments && InstrumentList().empty()) RaiseError(1408);
  auto* model = OptionWritten(kSurModel) ? static_cast<MODEL*>(OptionField(kSurModel)) : nullptr;
  std::int32_t count = 0;
  if (!model) {
    // A MODEL brings its own number of equations, so the count is required only without one.
    if (!FieldGiven(1)) RaiseError(403, "SUR", "equations");
    count = IntegerParameter(1, 0);
  }
  SurRun r;
  r.instruments = instruments;
  MATRIX* residualList = OptionWritten(kSurResiduals) ? static_cast<MATRIX*>(OptionField(kSurResiduals)) : nullptr;
  ReadSurEquations(r.eq, model, count, residualList);
  const auto q = static_cast<std::int32_t>(r.eq.equations.size());
  // Catches a count of zero or less as well as a MODEL without equations; the code below relies on
  // at least one record.
  if (q < 1) RaiseError(403, "SUR", "equations");
  if (instruments) r.instrumentTerms = InstrumentList();
  const std::int32_t T = r.eq.table.Count();
  const auto m = static_cast<std::int32_t>(r.instrumentTerms.size());

  // The range.
  EntryRange range = RangeFromParameters(2);
  range.defaultsPending = 1;
  range.mask = nullptr;
  // The table holds dependent variables and regressors of all equations, so the default range is
  // drawn from all of them and, with instruments, from those too.
  DefaultRangeOfTerms(range, r.eq.table.Terms(), T);
  if (instruments) DefaultRangeOfTerms(range, r.instrumentTerms.data(), m);
  range.SetSmplMask(Interpreter().optionValues[kSurSmpl]);
  ApplyRegressionSpreadAndWeights(range, kSurSpread, kSurWeight);
  // An entry missing for one term of one equation is dropped for the whole system, because the
  // cross products between equations need the same entries in each.
  MaskMissingOfTerms(range, r.eq.table.Terms(), T);
  if (instruments) MaskMissingOfTerms(range, r.instrumentTerms.data(), m);
  double* clusters = nullptr;
  if (std::int32_t* words = CompileOption(kSurCluster)) clusters = EvaluateOverRange(range, words, evalmode::kDropMissing);
  range.Check();
  // A mask that excludes nothing is removed, so later code sees a null mask and takes the range as
  // complete.
  if (range.mask && !range.HasExclusions()) range.mask = nullptr;
  ApplyRegressionEntryMap(range, kSurShuffle);
  r.range = range;

  // Must follow ReadSurEquations, which sets the fewest and most terms that bound the shared
  // positions.
  PlaceSurCoefficients(r.eq, SharedPositions(r.eq.fewestTerms));
  const std::int32_t K = r.eq.K;

  RegWork w;
  InitRegWork(w);
  w.regressorCount = K;
  AllocRegWork(w, 0);
  // A shared coefficient takes its label from the first equation that holds it, even if other
  // equations have a different term at that position.
  for (std::int32_t p = 0; p < K; ++p) w.terms[p] = r.eq.positionTerms[static_cast<std::size_t>(p)];
  MakeRegressorLabels(w.terms, K, w.labels);
  w.range = range;
  w.observations = range.CountIncluded();

  // Sharing is ignored here: equations of 3 and 2 terms with one shared position publish 5
  // coefficients, where estimation would use K = 4.
  if (OptionSwitch(kSurSetup)) {
    // The system as the last regression, every term with its own place.
    RegWork all;
    InitRegWork(all);
    all.regressorCount = r.eq.totalTerms;
    AllocRegWork(all, 0);
    std::int32_t at = 0;
    for (const SurEquation& e : r.eq.equations)
      for (std::int32_t a = 0; a < e.termCount; ++a) all.terms[at++] = e.terms[a];
    MakeRegressorLabels(all.terms, all.regressorCount, all.labels);
    all.range = range;
    all.observations = w.observations;
    all.capabilities = kSurCapabilities;
    all.freeParameters = all.regressorCount;
    PublishRegressionResults(all, 0, kSetupPublish);
    return;
  }

  // The system record.
  r.termData.assign(static_cast<std::size_t>(T) + 1, nullptr);
  TermDataPointers(r.eq.table.Terms(), T, r.termData.data());
  // Sized once before the loop, since the system record later takes the address of the first
  // element.
  r.records.resize(static_cast<std::size_t>(q));
  for (std::int32_t i = 0; i < q; ++i) {
    SurEquation& e = r.eq.equations[static_cast<std::size_t>(i)];
    // The equation and its system record point at the same residual vector, so what
    // ComputeSystemResiduals fills is what EquationBlocks reports and stores.
    e.residuals = NewTempVectorOverRange(range.first, range.last);
    SystemEquationRecord& rec = r.records[static_cast<std::size_t>(i)];
    rec.termCount = e.termCount;
    rec.dependentTerm = e.dependentTerm;
    rec.coefficients = e.equation->Coefficients();
    rec.dependentData = r.termData[static_cast<std::size_t>(e.dependentTerm)];
    rec.residuals = e.residuals;
  }
  r.system.q = q;
  r.system.equations = r.records.data();
  r.system.termCount = T;
  r.system.termData = r.termData.data();
  r.system.termIndex = r.eq.termIndex.data();
  r.system.position = r.eq.position.data();
  r.system.K = K;
  r.s.q = q;
  r.s.m = m;
  AllocSystemWork(r.s);
  // The work area gets the same residual vectors, which is how Sigma and the scores see the latest
  // fit without copying.
  for (std::int32_t i = 0; i < q; ++i) r.s.residualData[i] = r.records[static_cast<std::size_t>(i)].residuals;
  SystemInstallRowSource(r.s, &r.range);
  SetupLagWindowFromOptions(w.lagWindow, {kSurLags, kSurDamp, kSurLwform, kSurLwindow}, 0, clusters, range);

  const bool create = OptionSwitch(kSurCreate);
  const double* givenSigma = SymmetricOption(kSurCv, q);
  // CREATE does no estimation, so neither the cross products nor the weight matrices are prepared;
  // later steps that need them test `create` first.
  if (!create) {
    if (!instruments) {
      TermCrossProducts(r);
      r.system.termCrossProducts = r.termCross.data();
    } else {
      SetupInstruments(r, w, givenSigma != nullptr);
    }
  }

  std::vector<double> b(static_cast<std::size_t>(K) + 1), prev(static_cast<std::size_t>(K) + 1), c(static_cast<std::size_t>(K) + 1);
  std::int32_t firstIteration = 0;
  // A Sigma given by CV takes the place of the one pass 0 would have estimated, so the iterations
  // start at 1 and the first pass already weights by it.
  if (givenSigma) {
    std::copy(givenSigma, givenSigma + PackedSize(q), r.s.sigma);
    firstIteration = 1;
  }
  const std::int32_t lastIteration = OptionInteger(kSurIters);
  OptimizerState head;
  // The settings are copied into a local state, so a CVCRIT given here applies to this estimate
  // alone and leaves the global value as it was.
  static_cast<NLPARSettings&>(head) = nlparSettings;
  const double cvCrit = OptionRealValue(kSurCvcrit, NAValue);
  if (OptionWritten(kSurCvcrit) && !IsNA(cvCrit)) head.cvCrit = cvCrit;
  head.nParams = K;
  head.x = b.data();
  const bool trace = OptionSwitch(kSurTrace);
  std::int32_t iterations = firstIteration;

  if (create) {
    const RegWork& last = UsableLastRegression(kSystemCapable);
    // Only the number of coefficients is compared; their order is taken to be that of the system
    // vector.
    if (last.regressorCount != K) RaiseError(1403, "SUR(CREATE)");
    std::copy(last.coefficients, last.coefficients + K, b.begin());
    std::copy(last.covariance, last.covariance + PackedSize(K), w.covariance);
    ResidualsAndSigma(r, b.data());
  } else {
    // At least one pass always runs. With ITERS=1 and no CV, passes 0 and 1 run; with CV only pass
    // 1 does, even for ITERS=0.
    for (std::int32_t i = firstIteration; i <= std::max(lastIteration, firstIteration); ++i) {
      SystemPass(r, i, w.covariance, c.data(), b.data());
      ResidualsAndSigma(r, b.data());
      iterations = i;
      if (trace) {
        PrintOutput("\nLinear Systems Estimation, Iteration %ld\n", static_cast<long>(i));
        PrintCoefficients(&head);
      }
      // Pass 1 is the first that can weight by an estimated Sigma, so convergence is judged only
      // from pass 2 on, when `prev` holds the pass before.
      if (i >= 2) {
        double criterion = 0.0;
        for (std::int32_t k = 0; k < K; ++k) {
          const double d = b[static_cast<std::size_t>(k)] - prev[static_cast<std::size_t>(k)];
          const double p = prev[static_cast<std::size_t>(k)];
          // The change is relative for coefficients of size 1 or more and absolute below that,
          // which avoids dividing by values near zero: 4.0 to 4.2 counts as 0.05, 0.01 to 0.02 as
          // 0.01.
          criterion = std::max(criterion, std::fabs(p) >= 1.0 ? std::fabs(d / p) : std::fabs(d));
        }
        // Leaving here is consistent, since residuals and Sigma were already recomputed at the new
        // b.
        if (criterion < head.cvCrit) break;
      }
      prev = b;
    }
  }
  std::copy(b.begin(), b.begin() + K, w.coefficients);
  w.rank = K;

  // CLUSTER asks for the clustered sandwich by itself, as in LINREG, but
  // where the weight matrix is re-estimated from the clustered moments.
  if (!create && (OptionSwitch(kSurRobust) || (clusters && (!instruments || r.update == 1)))) {
    w.robustRequested = 1;
    // The sandwich is written over w.covariance, so the inverse it is built around must be copied
    // first.
    std::vector<double> bread(w.covariance, w.covariance + PackedSize(K));
    if (!instruments) SystemCovAccumulate(r.system, &w.lagWindow, range, bread.data(), w.covariance);
    else SystemCovSandwich(r.cov, range, bread.data(), w.covariance);
  }
  w.jKind = 0;
  if (instruments && !create) JBlock(r, w);
  if (instruments && !create && OptionWritten(kSurSwout)) {
    auto* out = static_cast<MATRIX*>(OptionField(kSurSwout));
    // With factored weighting the matrix has not been formed explicitly, so it is built now,
    // before the copy to SWOUT.
    if (r.s.factored) SystemCovPlainMiddle(r.cov, r.s, r.cov.weight);
    auto* data = static_cast<double*>(out->Dimension(r.M, r.M));
    std::copy(r.cov.weight, r.cov.weight + PackedSize(r.M), data);
  }

  w.capabilities = kSurCapabilities;
  w.testDistribution = 2;
  w.varianceKind = 2;
  w.leastSquaresFit = 0;
  w.dfCorrection = OptionWritten(kSurDfc) ? OptionInteger(kSurDfc) : 0;
  w.rankAdjustment = 0;
  w.hasCovariance = 1;
  // An equation fitted exactly leaves the likelihood unbounded (its
  // residual variance is rounding): NA.
  bool exactFit = false;
  for (const SurEquation& e : r.eq.equations) exactFit |= e.termCount == r.range.CountIncluded();
  // The likelihood belongs to the least squares system only; estimates with instruments minimise a
  // moment criterion instead and report NA.
  w.logLikelihood = instruments || exactFit ? NAValue : SystemLogLikelihood(r.s);

  // The report.
  const bool print = OptionSwitch(kSurPrint);
  auto* report = new REGOUT(print ? 1 : 0);
  const bool titled = OptionWritten(kSurTitle);
  const std::string title = titled ? OptionText(kSurTitle) : "Linear Systems";
  const std::string method = titled ? "" : MethodText(r, w.lagWindow.methodFlags);
  report->WriteHeader(w, print ? 1 : 0, title.c_str(), method.c_str());
  report->WriteStdErrorType(w);
  // This is the index of the last pass, so the initial pass 0 is not counted: passes 0 to 4 print
  // 4. The line is left out when no more than one iteration was allowed.
  if (print && lastIteration > 1) report->AddIntegerLine(iterations, "Iterations Taken");
  report->WriteObservationLines(w, range, degreesrow::kNoDegreesRow);
  if (!IsNA(w.logLikelihood)) report->AddStatLine(w.logLikelihood, "Log Likelihood", 0);
  // Published even when it is NA, so that %LOGL does not keep the value of an earlier estimate.
  PublishReservedReal("%LOGL", w.logLikelihood);
  report->WriteJSpecification(w);
  MATRIX* coe = OptionWritten(kSurCoeffs) ? static_cast<MATRIX*>(OptionField(kSurCoeffs)) : nullptr;
  // EquationBlocks overwrites the count for each equation, so the system's own is saved across the
  // call and the degrees of freedom are recomputed from it.
  const std::int32_t observations = w.observations;
  EquationBlocks(r, w, report, coe);
  w.observations = observations;
  w.degreesOfFreedom = w.ComputeDegreesOfFreedom();
  if (print) {
    report->FitColumns(0, 5);
    OutputReport(report, report->Title());
  }
  if (OptionSwitch(kSurVcv)) ShowCoefficientVCV(w);
  if (OptionSwitch(kSurSigma)) {
    // One fixed-width label slot per equation; names are cut to 16 characters.
    std::vector<char> labels(static_cast<std::size_t>(q) * kLabelBytes, '\0');
    for (std::int32_t i = 0; i < q; ++i)
      FormatToBuffer(labels.data() + static_cast<std::size_t>(i) * kLabelBytes, kLabelBytes, "%.16s",
                     r.eq.equations[static_cast<std::size_t>(i)].dependent->Name());
    ShowMatrixReport("Covariance\\Correlation Matrix of Residuals", labels.data(), r.s.sigma, q, 1);
  }
  if (OptionWritten(kSurCvout))
    if (auto* out = static_cast<MATRIX*>(OptionField(kSurCvout))) {
      auto* data = static_cast<double*>(out->Dimension(q, q));
      std::copy(r.s.sigma, r.s.sigma + PackedSize(q), data);
    }
  if (model) {
    model->SetCovarianceData(r.s.sigma, q);
    model->start = range.first;
    model->end = range.last;
  }

  // An estimated Sigma adds its distinct elements: with K = 4 and two equations the count is 4 + 3
  // = 7, while a Sigma given by CV leaves it at 4.
  w.freeParameters = K + (givenSigma ? 0 : q * (q + 1) / 2);
  PublishRegressionResults(w, 0, kSurPublish);
  PublishReservedSymmetric("%SIGMA", r.s.sigma, q);
  PublishReservedReal("%LOGDET", PackedLogDeterminant(r.s.sigma, q));
  PublishReservedInteger("%NVAR", q);
  PublishReservedInteger("%NREGSYSTEM", K);
}
