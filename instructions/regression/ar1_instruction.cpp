// AR1: linear regression with first-order autoregressive errors, rho by
// Cochrane-Orcutt, Hildreth-Lu, Beach-MacKinnon, a likelihood or
// Prais-Winsten grid, or given; the stored equation is the unravelled
// y(t) = rho y(t-1) + b'x(t) - rho b'x(t-1).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/report/output_report.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/least_squares/ar1_regression.h"
#include "estimation/least_squares/composite_regressors.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "estimation/output/regressor_labels.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/equation_value.h"
#include "language/values/frml_value.h"
#include "language/values/instrument_list.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/term_list.h"

namespace {

// The table is expanded twice, into the enum below and into the option rows of kAr1Declaration, so
// a row added or moved here changes both. The words of MET stand in the order of the texts in
// MethodText.
#define AR1_OPTIONS(X) \
  X(kAr1Dfc, "DFC", typeid_::kInteger, 0) \
  X(kAr1Define, "DEF", typeid_::kEquationByAddress, 0) \
  X(kAr1Method, "MET", kChoiceOption, 2, "COR HIL MAX SEA PW") \
  X(kAr1Print, "PRI", kSwitchOption, 1) \
  X(kAr1Vcv, "VCV", kSwitchOption, 0) \
  X(kAr1Entries, "ENT", typeid_::kInteger, 0) \
  X(kAr1Smpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kAr1Spread, "SPR", typeid_::kFormulaReal, 0) \
  X(kAr1Equation, "EQU", typeid_::kEquation, 0) \
  X(kAr1Frml, "FRM", typeid_::kVarFrmlReal, 0) \
  X(kAr1Unravel, "UNR", kSwitchOption, 0) \
  X(kAr1Instruments, "INS", kSwitchOption, 0) \
  X(kAr1Wmatrix, "WMA", typeid_::kSymmetricReal, 0) \
  X(kAr1Iwmatrix, "IWM", typeid_::kSymmetricReal, 0) \
  X(kAr1Cvcrit, "CVC", typeid_::kReal, 0) \
  X(kAr1Het, "HET", kSwitchOption, 0) \
  X(kAr1Rho, "RHO", typeid_::kReal, 0) \
  X(kAr1Prh, "PRH", typeid_::kSeriesRealByAddress, 0) \
  X(kAr1Title, "TIT", typeid_::kString, 0)
ZOLT_OPTION_ENUM(Ar1Option, AR1_OPTIONS);

constexpr std::int32_t kAr1Capabilities = 15;
constexpr std::int32_t kAr1Publish = 0x6f;
// CVCRIT below the second value is raised to it: a request of 1e-12, zero or a negative number
// works as 1e-8.
constexpr double kDefaultCriterion = 1e-5, kSmallestCriterion = 1e-8;

using namespace ar1method;

// An included entry after an excluded one that follows an included one.
bool HasInnerGap(const EntryRange& r) {
  // gapOpen turns on only at an exclusion that comes after an included entry, so exclusions at
  // either end do not count. Flags 1 0 1 give true at the third entry; 0 1 1 0 give false, as
  // nothing included follows the last 0.
  bool seenIncluded = false, gapOpen = false;
  for (std::int32_t t = r.first; t <= r.last; ++t) {
    if (r.Flag(t) == 0) {
      gapOpen = seenIncluded;
    } else {
      if (gapOpen) return true;
      seenIncluded = true;
    }
  }
  return false;
}

const char* MethodText(std::int32_t method, bool instruments) {
  if (instruments) return "Instrumental Variables";
  static constexpr const char* kTexts[] = {"Cochrane-Orcutt",           "Hildreth-Lu Search", "Beach-MacKinnon",
                                           "Maximum Likelihood Search", "Prais-Winsten",      "Input Value of Rho"};
  // Codes count from 1, so the method must lie between 1 and 6 to stay inside the table.
  return kTexts[method - 1];
}

// The output range: without the first entry of the range (or of every
// individual in panel data) when the regression does not keep it.
EntryRange OutputRange(const Ar1Work& w) {
  EntryRange out = w.range;
  if (w.keepFirst) return out;
  // For a single time series the start moves past leading excluded entries and then past the first
  // included one. With entries 1 to 4 and flags 0 1 1 1 it goes to 2, then to 3.
  if (w.panelMode == 0) {
    while (out.first < out.last && out.mask && out.Flag(out.first) == 0) ++out.first;
    ++out.first;
    return out;
  }
  // The copied range still shares the mask of w.range, so a new mask is made and filled from the
  // old flags. Clearing entries in the shared one would take them out of the estimation range too.
  const std::int32_t* source = w.range.mask;
  const std::int32_t base = w.range.maskBase;
  out.mask = nullptr;
  out.CreateMask();
  for (std::int32_t t = out.first; t <= out.last; ++t) out.Flag(t) = source[t - base];
  std::int64_t individual = -1;
  for (std::int32_t t = out.first; t <= out.last; ++t) {
    if (out.Flag(t) == 0) continue;
    // Entries count from 1, so with 10 periods entry 10 belongs to individual 0 and entry 11 to
    // individual 1. Only included entries get this far, so if 11 is excluded, 12 is the one
    // dropped. Starting from -1 makes the first individual lose its entry as well.
    const std::int64_t i = (static_cast<std::int64_t>(t) - 1) / w.period;
    if (i != individual) out.Flag(t) = 0;
    individual = i;
  }
  return out;
}

// The unravelled equation: rho on the dependent at lag 1, each regressor
// at its lag with b and one lag further with -rho b (the constant's terms
// add up to b (1 - rho)).
EQUATION* UnravelledEquation(const Ar1Work& w, SERIES* dependent, double rho, bool withRho, EQUATION* target) {
  // With rho 0.5 and b 2, a regressor at lag 0 enters as 2 at lag 0 and -1 at lag 1. Without a
  // single rho the list holds just the b'x part.
  TermList list;
  list.Init(nullptr);
  if (withRho) list.AddTerm(rho, dependent, 1);
  for (std::int32_t i = 0; i < w.fit.regressorCount; ++i) {
    const RegressorTerm& term = w.fit.terms[i];
    const double b = w.fit.coefficients[i];
    list.AddTerm(b, term.variable, term.lag);
    if (withRho) list.AddTerm(-rho * b, term.variable, term.lag + 1);
  }
  list.dependent = dependent;
  return list.StoreInEquation(target, true);
}

}  // namespace

constexpr InstructionDeclaration kAr1Declaration{
    kCodeAr1,
    "AR1",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(AR1_OPTIONS),
    {{"DIF", "HET"}},
    {},
    {"SPR"}};

// Settles the terms, the range and the method in that order, since gaps in the range, panel data
// and instruments can all change the method. The estimates then feed the record, the report, the
// unravelled equation and the reserved variables.
void ExecuteAR1() {
  Ar1Work w;
  InitRegWork(w.fit);
  RegWork& fit = w.fit;
  const bool instruments = OptionSwitch(kAr1Instruments);
  const std::vector<RegressorTerm> instrumentTerms = instruments ? InstrumentList() : std::vector<RegressorTerm>{};
  if (instruments && instrumentTerms.empty()) RaiseError(1408);

  auto* equation = OptionWritten(kAr1Equation) ? static_cast<EQUATION*>(OptionField(kAr1Equation)) : nullptr;
  std::int32_t n = 0;
  const std::int32_t limit = OptionWritten(kAr1Entries) ? OptionInteger(kAr1Entries) : 0;
  RegressorTerm* terms = GetRegressorTerms(equation, false, limit, n);
  fit.regressorCount = n;
  // Rho is stored and labelled as one more coefficient at index n, behind the regressors, so the
  // work area needs room for n + 1.
  AllocRegWork(fit, 1);
  for (std::int32_t i = 0; i < n; ++i) fit.terms[i] = terms[i];
  SERIES* dependent = SeriesField(1);
  if (!dependent && equation) dependent = equation->dependent;
  if (!dependent) RaiseError(1422, "AR1");
  fit.dependent = dependent;

  if (OptionWritten(kAr1Cvcrit)) w.criterion = std::max(OptionReal(kAr1Cvcrit), kSmallestCriterion);
  else w.criterion = kDefaultCriterion;
  double givenRho = NAValue;
  if (OptionWritten(kAr1Rho)) givenRho = OptionReal(kAr1Rho);
  // A missing RHO means that rho is to be estimated. The bounds themselves are refused, and the
  // negated comparison also turns down a NaN, for which a plain test for 1 or more would be false.
  if (!IsNA(givenRho) && !(std::fabs(givenRho) < 1.0)) RaiseError(1505, "RHO", givenRho, "in (-1,1)");

  // The range.
  EntryRange& range = w.range;
  range = RangeFromParameters(2);
  range.defaultsPending = 1;
  range.mask = nullptr;
  // Open ends are settled from the series involved before SMPL and missing values exclude entries,
  // so that the mask covers the final span. Check comes last, on the combined result.
  range.DefaultFromSeries(dependent, 0);
  DefaultRangeOfTerms(range, fit.terms, n);
  const auto m = static_cast<std::int32_t>(instrumentTerms.size());
  if (instruments) DefaultRangeOfTerms(range, instrumentTerms.data(), m);
  range.SetSmplMask(Interpreter().optionValues[kAr1Smpl]);
  range.MaskMissing(dependent, 0);
  MaskMissingOfTerms(range, fit.terms, n);
  if (instruments) MaskMissingOfTerms(range, instrumentTerms.data(), m);
  range.Check();

  w.method = OptionWritten(kAr1Method) ? OptionChoice(kAr1Method) : kHildrethLu;
  w.period = PanelPeriods();
  SERIES* rhoSeries = OptionSeries(kAr1Prh);
  if (w.period > 0) {
    // OutputRange reads the flags of this mask directly for panel data, so there must be one even
    // when nothing is excluded.
    if (!range.mask) range.CreateMask();
    if (OptionSwitch(kAr1Het)) {
      w.panelMode = 1;
      w.method = kCochraneOrcutt;
      if (rhoSeries) {
        rhoSeries->FillWithMissing();
        w.rhoByEntry = reinterpret_cast<double*>(rhoSeries->PrepareForWrite({range.first, range.last}));
      } else {
        const std::size_t length = static_cast<std::size_t>(range.last - range.first) + 1;
        // Shifted down by the first entry so that it is indexed by entry number: for 101 to 200
        // the block has 100 elements and rhoByEntry[101] is its first.
        w.rhoByEntry = static_cast<double*>(MemAllocTemp(length, sizeof(double))) - range.first;
      }
      for (std::int32_t t = range.first; t <= range.last; ++t) w.rhoByEntry[t] = 0.0;
    } else {
      w.panelMode = 2;
      // With one rho for the whole panel, each iterative method gives way to a grid search of its
      // own kind, least squares or likelihood. Unlike the replacement for gaps below, this gives
      // no warning.
      if (w.method == kCochraneOrcutt) w.method = kHildrethLu;
      if (w.method == kBeachMacKinnon) w.method = kMaximumLikelihood;
    }
  } else if ((w.method == kCochraneOrcutt || w.method == kBeachMacKinnon) && range.mask && HasInnerGap(range)) {
    ReportWarning(1418);
    w.method = w.method == kCochraneOrcutt ? kHildrethLu : kMaximumLikelihood;
  }

  TermDataPointers(fit.terms, n, fit.columnData);
  fit.rows = StandardRowSource(fit.columnData, n);
  InstallMaskSkip(fit.rows, range);
  dependent->MakeRangeAvailable({range.first, range.last}, "Using");
  fit.dependentData = dependent->RealData();

  if (instruments) {
    w.useInstruments = 1;
    // These replacements leave likelihood and keepFirst at 0 below. They come after the gap test
    // on purpose of order: Beach-MacKinnon with an inner gap is by now the likelihood search, and
    // so ends at Hildreth-Lu instead of the iteration.
    if (w.method == kBeachMacKinnon) w.method = kCochraneOrcutt;
    if (w.method == kMaximumLikelihood || w.method == kPraisWinsten) w.method = kHildrethLu;
    // Rho counts as a parameter beside the n coefficients: 3 regressors need at least 4
    // instruments.
    if (n + 1 > m) RaiseError(1409, static_cast<long>(n + 1), static_cast<long>(m));
    AllocCovWork(w.instruments, m, n + 1);
    TermDataPointers(instrumentTerms.data(), m, w.instruments.columnData);
    const double* IW = SymmetricOption(kAr1Iwmatrix, m);
    const double* W = IW ? nullptr : SymmetricOption(kAr1Wmatrix, m);
    PrepareInverseCrossProducts(w.instruments, W, IW, range);
  }
  w.likelihood = (w.method == kBeachMacKinnon || w.method == kMaximumLikelihood) ? 1 : 0;
  // Fixed before a given RHO replaces the method code, so without instruments MET=PW together with
  // RHO still keeps the first entry.
  w.keepFirst = (w.likelihood || w.method == kPraisWinsten) ? 1 : 0;
  AllocAr1Buffers(w);

  // Estimation.
  double rho = 0.0;
  std::int32_t estimatedRhos = 1;
  if (w.panelMode == 1) {
    Ar1IndividualRhos(w);
    estimatedRhos = w.individuals;
    rho = 1.0;  // any nonzero value selects the per-entry rhos
  } else {
    if (!IsNA(givenRho)) {
      w.method = kInputRho;
      rho = givenRho;
      // A given rho is not an estimate, so the parameter counts below leave it out.
      estimatedRhos = 0;
    } else if (w.method == kCochraneOrcutt || w.method == kBeachMacKinnon) {
      rho = Ar1IterateRho(w);
    } else {
      rho = Ar1GridSearch(w);
    }
    // The rho row of the covariance: the regression augmented by the lagged
    // structural residual at rho, those residuals taken at rho too.
    Ar1TransformedRegression(w, rho, false, true);
    Ar1TransformedRegression(w, rho, true, false);
  }
  // The final regression rewrites the leading n x n block of the inverse;
  // rho's row stays that of the augmented regression.
  const double objective = Ar1Objective(w, rho);
  // Stored after the final regression and before the expansion, which carries it along. With a rho
  // per individual the local value is just a marker and is not stored.
  if (w.panelMode != 1) fit.coefficients[n] = rho;
  const double functionValue = objective;
  // Restated in the series the encoded regressors were made of, rho
  // carried along; the counts of estimated parameters stay those of the fit.
  const std::int32_t fitted = n;
  if (OptionSwitch(kAr1Unravel) && ExpandCompositeRegressors(fit)) n = fit.regressorCount;

  // The record and the report.
  const EntryRange output = OutputRange(w);
  fit.range = output;
  fit.capabilities = kAr1Capabilities;
  fit.freeParameters = fitted + estimatedRhos + 1;
  // Chosen so that n + rankAdjustment is the number of estimated coefficients and rhos. Three
  // regressors and one rho give 1; if they are restated as five, 1 + 3 - 5 = -1, and 5 - 1 is
  // still 4.
  fit.rankAdjustment = estimatedRhos + fitted - n;
  fit.dfCorrection = OptionWritten(kAr1Dfc) ? OptionInteger(kAr1Dfc) : 0;
  fit.testDistribution = 1;
  fit.varianceKind = 0;
  fit.leastSquaresFit = instruments ? 0 : 1;
  fit.hasCovariance = 1;
  // For the likelihood methods the objective is the negative of the log likelihood; the others get
  // a missing value, also in %LOGL.
  fit.logLikelihood = w.likelihood ? -objective : NAValue;
  fit.residuals = w.ar1Residuals;
  MakeRegressorLabels(fit.terms, n, fit.labels);
  std::strcpy(LabelAt(fit, n), "RHO");

  const bool print = OptionSwitch(kAr1Print);
  auto* report = new REGOUT(print ? 1 : 0);
  const std::string method =
      OptionWritten(kAr1Title) ? OptionText(kAr1Title) : std::string(MethodText(w.method, instruments));
  report->WriteHeader(fit, print ? 1 : 0, "Regression with AR1", method.c_str());
  report->WriteDependentLine(fit, 0);
  ComputeFitSums(fit, w.ar1Residuals, fit.dependentData, output);
  report->WriteObservationLines(fit, output, degreesrow::kDegreesRow);
  report->WriteStatistics(fit);
  report->WriteLogLikelihood(fit);
  PublishReservedReal("%LOGL", fit.logLikelihood);
  report->WriteDurbinWatson(w.ar1Residuals, output);
  report->WriteLjungBoxQ(w.ar1Residuals, output, 1);
  REGTABLEOUTPUT table;
  FillRegTableOutput(fit, table);
  if (w.panelMode != 1) {
    // Adds the row for rho under the regressors. With a rho per individual, their smallest and
    // largest values are printed after the table instead.
    table.rowCount = n + 1;
    table.trailingRows = 1;
  }
  report->WriteCoefficientTable(table);
  if (print) {
    report->FitColumns(0, 5);
    OutputReport(report, report->Title());
    if (w.panelMode == 1) PrintOutput("RHO estimates range from %10.7lf to %10.7lf\n\n", w.rhoMin, w.rhoMax);
  }

  // The unravelled equation, its formula and the results.
  const bool singleRho = w.panelMode != 1;
  auto* define = OptionWritten(kAr1Define) ? static_cast<EQUATION*>(OptionField(kAr1Define)) : nullptr;
  // Built even without DEFINE, because FRML and SaveLastCoefficients read it too.
  EQUATION* stored = UnravelledEquation(w, dependent, rho, singleRho, define);
  if (define) {
    define->variance = fit.seesq;
    define->dependent = dependent;
    define->identity = 0;
    if (define->series) FillSeriesOverMaskedRange(define->series, w.ar1Residuals, output);
    if (define->frml) {
      define->frml->BuildLinear(define->termCount, define->terms, define->Coefficients(), nullptr, nullptr);
      define->frml->dependent = dependent;
      define->frml->identity = 0;
    }
  }
  if (OptionWritten(kAr1Frml))
    if (auto* frml = static_cast<FRML*>(OptionField(kAr1Frml))) {
      frml->BuildLinear(stored->termCount, stored->terms, stored->Coefficients(), nullptr, nullptr);
      frml->identity = 0;
      frml->dependent = dependent;
      frml->variance = fit.seesq;
    }

  PublishRegressionResults(fit, OptionSwitch(kAr1Vcv) ? 1 : 0, kAr1Publish);
  if (instruments) SetReservedScalar("%UZWZU", &functionValue);
  SetReservedScalar("%FUNCVAL", &functionValue);
  // With a rho per individual the variable rho holds the marker 1.0, so a missing value is
  // published in its place.
  const double publishedRho = singleRho ? rho : NAValue;
  SetReservedScalar("%RHO", &publishedRho);
  SetResidualSeries(fit, SeriesField(4), w.ar1Residuals, output);
  StoreCoefficientSeries(SeriesField(5), fit.coefficients, n);
  SaveLastCoefficients(*stored);
}
