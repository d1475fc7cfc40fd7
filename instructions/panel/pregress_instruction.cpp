// PREGRESS: linear regression on panel data by fixed effects, random
// effects, first differences, between groups or pooled least squares,
// with instruments where asked.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/least_squares/composite_regressors.h"
#include "estimation/least_squares/cross_products.h"
#include "estimation/optimization/nlpar_settings.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/panel/panel_filter.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/regression_terms.h"
#include "instructions/fields/series_fields.h"
#include "instructions/panel/panel_dimensions.h"
#include "instructions/panel/panel_instructions.h"
#include "instructions/panel/pregress_work.h"
#include "instructions/panel/variance_components.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/instrument_list.h"
#include "language/values/matrix_value.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "numerics/special/log_two_pi.h"

namespace {

// One list feeds both the option enum below and the option rows of the declaration, so an option's
// place here is also its slot number. A choice option's default counts its words from 1: METHOD
// defaults to 1, which is FIX, while LWINDOW defaults to 0, no choice made. Adding an option in
// the middle shifts the later slots, and ReadRegressionTerms depends on three of them.
#define PREGRESS_OPTIONS(X) \
  ZOLT_REGRESSION_LIST_OPTIONS(X, kPregressEntries, kEquation, kPregressLast, kPrint, kVcv) \
  X(kPregressSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kDefine, "DEF", typeid_::kEquationByAddress, 0) \
  X(kFrml, "FRM", typeid_::kVarFrmlReal, 0) \
  X(kPregressBlock, "BLO", typeid_::kInteger, 0) \
  X(kPregressOrg, "ORG", kChoiceOption, 1, "IND TIM") \
  X(kPregressGroup, "GRO", typeid_::kFormulaReal, 0) \
  X(kPregressEffects, "EFF", kChoiceOption, 1, "IND TIM BOT") \
  X(kMethod, "MET", kChoiceOption, 1, "FIX RAN FD SUR BET POO") \
  X(kInstruments, "INS", kSwitchOption, 0) \
  X(kPregressVrandom, "VRA", typeid_::kReal, 0) \
  X(kPregressVindiv, "VIN", typeid_::kReal, 0) \
  X(kPregressVtime, "VTI", typeid_::kReal, 0) \
  X(kVcomp, "VCO", kChoiceOption, 1, "WK FB WH SA ML GRE WOO NER") \
  X(kCorrect, "COR", kChoiceOption, 1, "FUL DEG NON") \
  X(kPregressUnravel, "UNR", kSwitchOption, 0) \
  X(kDfc, "DFC", typeid_::kInteger, 0) \
  X(kTitle, "TIT", typeid_::kString, 0) \
  X(kIndivOut, "IND", typeid_::kSeriesRealByAddress, 0) \
  X(kTimeOut, "TIM", typeid_::kSeriesRealByAddress, 0) \
  X(kIterations, "ITE", typeid_::kInteger, 1) \
  X(kCvcrit, "CVC", typeid_::kReal, 0) \
  X(kRobust, "ROB", kSwitchOption, 0) \
  X(kLags, "LAG", typeid_::kReal, 0) \
  X(kLwindow, "LWI", kChoiceOption, 0, "NEW BAR DAM PAR QUA FLA PAN WHI DM1 DM2") \
  X(kLwform, "LWF", typeid_::kVectorReal, 0) \
  X(kHausman, "HAU", kSwitchOption, 0) \
  X(kPregressAbsorb, "ABS", kChoiceOption, 0, "IND TIM BOT") \
  X(kCluster, "CLU", typeid_::kFormulaReal, 0) \
  X(kBy, "BY", typeid_::kFormulaReal, 0)
ZOLT_OPTION_ENUM(PregressOption, PREGRESS_OPTIONS);
static_assert(kPregressEntries == kTermsEntriesSlot && kEquation == kTermsEquationSlot && kPregressLast == kTermsLastSlot,
              "ReadRegressionTerms reads ENT, EQU and LAS at their slots");

// The values follow the order of the words in the MET option, since OptionChoice returns the
// position of the word: FD is the third word and so 3. The numbers are also passed as plain
// literals to PanelDirectRegression and index kMethodNames, so all of these must change together.
enum Method : std::int32_t { kFixed = 1, kRandom = 2, kFirstDifference = 3, kSur = 4, kBetween = 5, kPooled = 6 };

constexpr std::int32_t kCapabilities = 63;
constexpr std::int32_t kPublishFlags = 0x6f;

// Indexed by Method, which starts at 1; the empty string only fills place 0.
const char* const kMethodNames[] = {"", "Fixed Effects", "Random Effects", "First Difference", "Cross Individual SUR",
                                    "Between", "Pooled Sample"};

// A range without a mask uses every entry. The mask is created only when a first entry has to be
// left out, so it must be tested before Flag is read.
bool PregressUsable(const SampleRange& range, std::int32_t e) { return !range.mask || range.Flag(e) != 0; }

// Length of a packed symmetric matrix, one triangle with its diagonal: n = 3 gives 6. The factors
// are widened before the product so that a large n does not overflow 32 bits.
std::size_t PregressPackedSize(std::int32_t n) { return static_cast<std::size_t>(n) * static_cast<std::size_t>(n + 1) / 2; }

// The given variances when usable (VRANDOM given and positive, the effect
// variances not negative), with warnings for the unusable ones.
bool TakeGivenVarianceComponents(PanelWork& w, std::int32_t effects) {
  // VRANDOM decides whether variances count as given at all; VINDIV or VTIME without it are
  // ignored and the components are estimated.
  if (!OptionWritten(kPregressVrandom)) return false;
  w.vRandom = OptionReal(kPregressVrandom);
  w.vIndiv = OptionRealValue(kPregressVindiv, 0.0);
  w.vTime = OptionRealValue(kPregressVtime, 0.0);
  bool usable = true;
  if (effects == 2 && w.vTime < 0) {
    ReportWarning(1505, "VTIME", w.vTime, ">=0");
    usable = false;
  } else if (w.vIndiv < 0) {
    ReportWarning(1505, "VINDIV", w.vIndiv, ">=0");
    usable = false;
  }
  // Zero is refused here although a zero effect variance is allowed. On a false return the caller
  // estimates the components, so a bad value costs a warning and not the whole instruction.
  if (w.vRandom <= 0) {
    ReportWarning(1505, "VRANDOM", w.vRandom, ">0");
    usable = false;
  }
  return usable;
}

// Entries whose previous entry lies in another individual have no first
// difference.
void MaskIndividualStarts(EntryRange& range, PanelWork& w) {
  PANELGROUPING& individuals = w.byIndividual ? w.dim1 : w.dim2;
  for (std::int32_t e = range.first; e <= range.last; ++e) {
    if (!PregressUsable(range, e)) continue;
    // An entry is kept only if its predecessor exists and shares its individual. The last test is
    // needed because two entries of unknown group would otherwise compare equal. With individuals
    // of 10 entries each, entries 1, 11 and 21 are dropped.
    if (e - 1 >= 1 && individuals.GroupOf(e - 1) == individuals.GroupOf(e) && individuals.GroupOf(e) >= 0) continue;
    if (!range.mask) range.CreateMask();
    range.Flag(e) = 0;
  }
}

// Instruments that are not among the variables are appended; the places of
// all of them among the variables.
void SetupInstruments(PanelRegWork& p, std::vector<RegressorTerm>& terms) {
  const std::vector<RegressorTerm>& list = InstrumentList();
  if (list.empty()) RaiseError(1408);
  // Order condition: with fewer instruments than regressors the coefficients are not identified.
  if (static_cast<std::int32_t>(list.size()) < p.K)
    RaiseError(1409, static_cast<long>(p.K), static_cast<long>(list.size()));
  // The dependent already sits at place K, so new instruments start at K + 1. With regressors x1
  // and x2 and instruments x1 and z, the terms become x1, x2, y, z and instrumentAt holds 0 and 3.
  // An instrument listed twice is appended once, because the second search finds the first.
  for (const RegressorTerm& z : list) {
    std::int32_t at = -1;
    for (std::size_t i = 0; i < terms.size(); ++i)
      if (SameTerm(terms[i], z)) at = static_cast<std::int32_t>(i);
    if (at < 0) {
      at = static_cast<std::int32_t>(terms.size());
      terms.push_back(z);
    }
    p.instrumentAt.push_back(at);
  }
}

// The estimated effects of the dependent less beta' those of the
// regressors, at every entry of the range (NA where the group is unknown).
void WriteEffects(PanelRegWork& p, SERIES* target, bool individual) {
  if (!target) return;
  PanelWork& w = p.panel;
  // Weights for the combination y - beta'x over the first K + 1 variables. Instruments appended
  // after the dependent lie beyond these weights and take no part.
  std::vector<double> c(static_cast<std::size_t>(p.K) + 1);
  for (std::int32_t j = 0; j < p.K; ++j) c[static_cast<std::size_t>(j)] = -p.beta[static_cast<std::size_t>(j)];
  c[static_cast<std::size_t>(p.K)] = 1.0;
  auto* out = reinterpret_cast<double*>(target->PrepareForWrite({p.range.first, p.range.last}));
  for (std::int32_t e = p.range.first; e <= p.range.last; ++e) {
    std::int32_t effect = individual ? w.GroupOf1(e) : w.GroupOf2(e);
    // When both kinds of effect are present, the time effects are stored after the G1 individual
    // ones: with 20 individuals, period 3 is effect 23. With time effects alone they start at 0
    // and need no shift.
    if (effect >= 0 && !individual && p.effects == 3) effect += w.G1;
    out[e] = effect >= 0 ? CombinedEffect(w, c.data(), p.K + 1, effect) : NAValue;
  }
}

// Moves the fit from the panel work area to the one that reporting and publishing read. It must
// run after the estimator and before the robust covariance and UNRAVEL steps, which work on from
// these values.
void CopyFitToRegWork(PanelRegWork& p) {
  RegWork& w = *p.w;
  for (std::int32_t j = 0; j < p.K; ++j) w.coefficients[j] = p.beta[static_cast<std::size_t>(j)];
  for (std::size_t i = 0; i < p.inverse.size(); ++i) w.covariance[i] = p.inverse[i];
  w.rank = p.rank;
}

}  // namespace

// The entry range takes up two parameter places, start and end. That is why the range is read from
// parameter 2 and the two output series, residuals and coefficients, are fields 4 and 5.
constexpr InstructionDeclaration kPregressDeclaration{
    kCodePregress,
    "PREGRESS",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(PREGRESS_OPTIONS),
    {},
    {},
    {"ABS"}};

// Reads the terms, settles which entries are usable, fits by the chosen method into p, copies the
// fit to w, then reports and publishes from w. The order matters: the range and mask must be final
// before the row sources, group sums and cross products are built, because all of these run over
// p.range. Residuals stay in p, and w only points at them.
void ExecutePREGRESS() {
  RegWork w;
  InitRegWork(w);
  // The cross-individual SUR has no instrumental-variables form.
  const bool instruments = OptionSwitch(kInstruments) && OptionChoice(kMethod) != kSur;
  if (instruments && InstrumentList().empty()) RaiseError(1408);
  EntryRange range = RangeFromParameters(2);
  ReadRegressionTerms(w, range, "PREGRESS");
  const std::int32_t K = w.regressorCount;
  const std::int32_t method = OptionChoice(kMethod);
  // Giving a window, a lag or a cluster series asks for the robust covariance even without ROBUST.
  const bool robust = OptionSwitch(kRobust) || OptionWritten(kLwindow) || OptionWritten(kLags) ||
                      OptionWritten(kCluster);

  PanelRegWork p;
  p.w = &w;
  p.K = K;
  p.effects = OptionChoice(kPregressEffects);
  // Regressors take places 0 to K - 1 and the dependent place K. Later code relies on this layout,
  // taking column K as the dependent and the first K columns as the regressors.
  std::vector<RegressorTerm> terms(w.terms, w.terms + K);
  terms.push_back({w.dependent, 0});
  if (instruments) SetupInstruments(p, terms);
  p.vars = static_cast<std::int32_t>(terms.size());

  // The range: ends from the data, SMPL, entries with a missing term (one
  // lag further back too for first differences).
  range.defaultsPending = 1;
  range.mask = nullptr;
  range.DefaultFromSeries(w.dependent, 0);
  DefaultRangeOfTerms(range, terms.data(), p.vars);
  range.SetSmplMask(Interpreter().optionValues[kPregressSmpl]);
  // Appended instruments are among the terms by now, so an entry with a missing instrument is
  // dropped as well.
  MaskMissingOfTerms(range, terms.data(), p.vars);
  if (method == kFirstDifference) {
    // The constant (no data) has no value one lag back to miss.
    std::vector<const double*> data(terms.size());
    TermDataPointers(terms.data(), p.vars, data.data());
    // A difference needs x(t) and x(t-1), so each term is also checked one lag deeper: a term at
    // lag 2 must be present at lag 3 too.
    for (std::size_t i = 0; i < terms.size(); ++i)
      if (data[i]) range.MaskMissing(terms[i].variable, terms[i].lag + 1);
  }
  double* clusters = nullptr;
  // Evaluated before the range is checked and counted, since entries whose cluster value is
  // missing are dropped as well.
  if (std::int32_t* words = CompileOption(kCluster)) clusters = EvaluateOverRange(range, words, evalmode::kDropMissing);
  range.Check();
  SetupPanelDimensions(p.panel, range, {kPregressOrg, kPregressBlock, kPregressGroup, kBy}, "PREGRESS", "BLOCK or GROUP or panel CALENDAR");
  // Has to wait for the panel dimensions, which tell where each individual starts.
  if (method == kFirstDifference) MaskIndividualStarts(range, p.panel);
  if (method == kSur) {
    // SUR pairs the individuals period by period, so it cannot run without a time dimension.
    if (p.panel.G2 == 0) RaiseError(210, "PREGRESS(METHOD=SUR)", "BLOCK or panel CALENDAR");
    MakeBalancedMask(p.panel, range);
  }
  // Counted again because the first difference and SUR steps may have masked further entries. This
  // N enters the likelihood and the degrees of freedom.
  p.N = range.Check();
  p.range = range;
  w.range = range;

  p.columns.resize(static_cast<std::size_t>(p.vars));
  TermDataPointers(terms.data(), p.vars, p.columns.data());
  p.rows = StandardRowSource(p.columns.data(), p.vars);
  InstallMaskSkip(p.rows, p.range);
  // A second source over the same columns, limited to the regressors, so that the cross products
  // leave out the dependent and the instruments.
  p.regressors = StandardRowSource(p.columns.data(), K);
  InstallMaskSkip(p.regressors, p.range);
  w.dependent->MakeRangeAvailable({range.first, range.last}, "Using");
  w.dependentData = w.dependent->RealData();
  // Indexed directly by entry number, hence last + 1 places. Entries outside the sample stay NA.
  p.residualStore.assign(static_cast<std::size_t>(range.last) + 1, NAValue);

  AccumulatePanelGroupSums(p.columns[static_cast<std::size_t>(K)], p.panel, p.range);
  SizePanelEffects(p.vars, p.panel, p.effects, nullptr, 3);
  p.rawXX.assign(PregressPackedSize(K), 0.0);
  {
    std::vector<double> row(static_cast<std::size_t>(K) + 1);
    AccumulateXX(p.rawXX.data(), nullptr, p.regressors, K, row.data(), p.range, 0);
  }
  // Keeps the untransformed cross products as a scale; CrossIndividualSUR hands them to the
  // factorization that finds the rank.
  p.reference = p.rawXX;

  const double* dependentData = w.dependentData;
  bool randomEffects = false;
  switch (method) {
    case kFixed:
      PanelFilterRegression(p, 1);
      ComputePanelResiduals(p);
      break;
    case kRandom: {
      randomEffects = true;
      const bool given = TakeGivenVarianceComponents(p.panel, p.effects);
      const std::int32_t vcomp = OptionChoice(kVcomp);
      bool hausman = OptionSwitch(kHausman);
      // Given variances and the choices WH and WOO do not need the fixed effects fit, so it is
      // made only for a requested Hausman test. Every other choice switches the test on, whether
      // or not HAUSMAN was written.
      if (given || vcomp == 3 || vcomp == 7) {
        if (hausman) PanelFilterRegression(p, 1);
        if (!given) EstimateVarianceComponents(p, vcomp, OptionChoice(kCorrect));
      } else {
        EstimateVarianceComponents(p, vcomp, OptionChoice(kCorrect));
        hausman = true;
      }
      // The fixed effects fit has to come before the random effects one: the Hausman test compares
      // the two, and the later fit is the one that residuals, likelihood and output should use.
      if (hausman && !p.haveFixed) PanelFilterRegression(p, 1);
      PanelFilterRegression(p, 2);
      ComputePanelResiduals(p);
      // Gaussian log likelihood. No variance divides p.rss here, so the sum must already be
      // weighted by the variance components, with sumLogF carrying the log determinant. For N =
      // 100 the constant term adds about 183.8 inside the parentheses.
      w.logLikelihood = -0.5 * (p.rss + p.N * kLogTwoPi + p.panel.sumLogF);
      if (hausman) PanelHausmanTest(p);
      p.diffuse = 0;
      break;
    }
    case kSur:
      // Without ITERATIONS there is one generalised step after the least squares start, and the
      // convergence test is then never reached.
      CrossIndividualSUR(p, OptionWritten(kIterations) ? OptionInteger(kIterations) : 1,
                         OptionWritten(kCvcrit) ? OptionReal(kCvcrit) : nlparSettings.cvCrit);
      break;
    case kFirstDifference:
      PanelDirectRegression(p, 3);
      // The fit statistics must compare the residuals with the differenced dependent, not with its
      // levels.
      dependentData = p.differenced.data();
      break;
    case kBetween:
      PanelBetweenRegression(p, p.effects == 2 ? 2 : 1);
      // Each entry shows its group's mean residual.
      AccumulatePanelGroupSums(p.Residuals(), p.panel, p.range);
      for (std::int32_t e = range.first; e <= range.last; ++e) {
        if (!PregressUsable(range, e)) continue;
        const std::int32_t g = p.effects == 2 ? p.panel.GroupOf2(e) : p.panel.GroupOf1(e);
        // Means of the second dimension follow the G1 means of the first: with G1 = 20, period 3
        // is at 23. The slot is used only when the group is known.
        const std::size_t slot = (p.effects == 2 ? static_cast<std::size_t>(p.panel.G1) : 0) + static_cast<std::size_t>(g);
        p.Residuals()[e] = g >= 0 ? p.panel.means[slot] : NAValue;
      }
      break;
    default:
      PanelDirectRegression(p, 6);
      break;
  }
  CopyFitToRegWork(p);
  if (robust) {
    PanelCovarianceRequest& c = p.covariance;
    c.lagGiven = OptionWritten(kLags);
    c.lag = c.lagGiven ? OptionReal(kLags) : 0.0;
    c.windowType = OptionWritten(kLwindow) ? OptionChoice(kLwindow) : 0;
    c.userGiven = OptionWritten(kLwform) && OptionField(kLwform);
    // A user window borrows the matrix's own storage together with its element count; nothing is
    // copied here.
    if (c.userGiven) {
      auto* m = static_cast<MATRIX*>(OptionField(kLwform));
      std::int32_t rows = 0, cols = 0;
      c.user.data = static_cast<const double*>(m->GetData(&rows, &cols));
      c.user.length = m->ElementCount();
    }
    SetupLagWindowSpec(w.lagWindow, c.lagGiven ? &c.lag : nullptr, c.windowType, c.userGiven ? &c.user : nullptr,
                       nullptr, clusters, range);
    w.robustRequested = 1;
    PanelRobustCovariance(p, method == kFixed ? 1 : method == kRandom ? 2 : method);
  }
  // The same fit restated in the series the encoded regressors were made
  // of; the degrees of freedom stay those of the fit.
  const std::int32_t shown = OptionSwitch(kPregressUnravel) && ExpandCompositeRegressors(w) ? w.regressorCount : K;
  const double* residuals = p.Residuals();
  w.residuals = p.Residuals();

  // Between groups: degrees of freedom over the non-empty groups.
  std::int32_t groups = 0;
  if (method == kBetween) {
    const std::int32_t d = p.effects == 2 ? 2 : 1;
    groups = d == 1 ? p.panel.nonEmpty1 : p.panel.nonEmpty2;
    // Takes the repeated entries out of the degrees of freedom: 200 entries in 20 groups give 180,
    // and with rank 3 there remain 200 - 180 - 3 = 17, which is 20 - 3.
    p.diffuse = p.N - groups;
  }

  MakeRegressorLabels(w.terms, shown, w.labels);
  w.capabilities = kCapabilities;
  w.dfCorrection = OptionWritten(kDfc) ? OptionInteger(kDfc) : 0;
  // Chosen so that shown plus the adjustment is always rank plus p.diffuse. With rank 3 and 9
  // absorbed, 3 shown coefficients give 9 and 5 unravelled ones give 7; both sum to 12.
  w.rankAdjustment = w.rank + p.diffuse - shown;
  w.freeParameters = w.rank + p.diffuse + (method == kSur ? p.equations * (p.equations + 1) / 2 : 1);
  w.varianceKind = 0;
  w.hasCovariance = 1;
  w.testDistribution = randomEffects || robust || method == kSur ? 2 : 1;
  w.leastSquaresFit = !instruments && (method == kFixed || method == kFirstDifference || method == kPooled) ? 1 : 0;
  // Tells the report why a coefficient may have no estimate: a regressor constant within its group
  // vanishes under fixed effects, and one constant over time vanishes in differences.
  w.zeroRowReason = method == kFixed             ? zerorow::kAbsorbed
                    : method == kFirstDifference ? zerorow::kDifferenced
                                                 : zerorow::kCollinear;
  w.observations = p.N;
  if (instruments) {
    w.criterion = w.jStatistic = p.jStatistic;
    w.jDegrees = p.jDegrees;
    // An exactly identified model has no overidentifying restrictions, so there is no J test to
    // show.
    w.jKind = p.jDegrees != 0 ? -1 : 0;
  }

  const bool print = OptionSwitch(kPrint);
  auto* report = new REGOUT(print ? 1 : 0);
  std::string name = kMethodNames[method];
  if (instruments) name += "-IV";
  // A TITLE replaces the whole name, the -IV ending included.
  if (OptionWritten(kTitle)) name = OptionText(kTitle);
  report->WriteHeader(w, print ? 1 : 0, "Panel Regression", name.c_str());
  report->WriteStdErrorType(w);
  if (print && robust && (method == kFixed || method == kRandom))
    report->AddTitleRow(method == kFixed ? "Formed on the Within-Transformed Rows" : "Formed on the Quasi-Demeaned Rows");
  const bool summaryOnly = method == kBetween || method == kSur;
  std::int32_t flags = summaryOnly ? 0x103 : 0x10f;
  if (instruments) flags = summaryOnly ? 0x43 : 0x4f;
  // Must come before the summary, and it also sets the sum of squares that the between groups
  // variance is formed from below.
  if (summaryOnly) ComputeFitSums(w, residuals, dependentData, w.range);
  report->WriteSummary(w, residuals, dependentData, flags);
  if (method == kBetween) {
    // SEESQ over the groups left after the coefficients; none when no
    // group is left.
    w.degreesOfFreedom = groups - w.rank - w.dfCorrection;
    w.seesq = groups - w.rank > 0 ? w.rss / (groups - w.rank) : NAValue;
  }
  if (randomEffects) {
    report->AddStatLineWithFormat(std::sqrt(p.panel.vRandom), "S.D. (eta_it)", "%12.4lg");
    // Only the components that belong to the chosen effects are shown, though all three are
    // published later.
    if (p.effects != 2) report->AddStatLineWithFormat(std::sqrt(p.panel.vIndiv), "S.D. (mu_i)", "%12.4lg");
    if (p.effects != 1) report->AddStatLineWithFormat(std::sqrt(p.panel.vTime), "S.D. (lambda_t)", "%12.4lg");
  }
  if (p.hausmanDegrees > 0) report->WriteHausmanTest(p.hausman, p.hausmanDegrees);
  FinishCoefficientReport(report, w, print);
  PublishRegressionResults(w, OptionSwitch(kVcv) ? 1 : 0, kPublishFlags);
  PublishReservedInteger("%NGROUP", p.panel.G1);
  if (randomEffects) {
    PublishReservedReal("%VRANDOM", p.panel.vRandom);
    PublishReservedReal("%VTIME", p.panel.vTime);
    PublishReservedReal("%VINDIV", p.panel.vIndiv);
  }

  auto* equation = OptionWritten(kEquation) ? static_cast<EQUATION*>(OptionField(kEquation)) : nullptr;
  auto* define = OptionWritten(kDefine) ? static_cast<EQUATION*>(OptionField(kDefine)) : nullptr;
  // When both are written, DEFINE wins over EQUATION.
  StoreRegressionInEquation(w, define ? define : equation, residuals);
  if (OptionWritten(kFrml))
    if (auto* frml = static_cast<FRML*>(OptionField(kFrml))) StoreRegressionInFrml(w, frml);
  SetResidualSeries(w, SeriesField(4), residuals, w.range);
  StoreCoefficientSeries(SeriesField(5), w.coefficients, shown);
  // Other methods estimate no effects, so INDIV and TIME are left untouched for them, as is the
  // series of a dimension that EFFECTS leaves out.
  if (method == kFixed || method == kRandom) {
    if (p.effects != 2) WriteEffects(p, OptionSeries(kIndivOut), true);
    if (p.effects != 1) WriteEffects(p, OptionSeries(kTimeOut), false);
  }
}
