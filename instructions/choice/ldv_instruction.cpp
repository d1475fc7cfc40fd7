// LDV: censored, truncated and interval regression with normal errors by
// maximum likelihood (plain least squares without limits).
#include <cmath>
#include <string>
#include <vector>

#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/ldv/ldv_work.h"
#include "estimation/ldv/limited_models.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/statistics/moments.h"
#include "instructions/choice/choice_instructions.h"
#include "estimation/optimization/constrained_step.h"
#include "instructions/choice/choice_support.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/series_evaluate.h"
#include "language/values/series_value.h"
#include "estimation/output/regression_targets.h"

namespace {

// One list feeds both the enum below and the option rows of kLdvDeclaration, so the ids and the
// rows can't drift apart when an option is added.
#define LDV_OPTIONS(X) \
  ZOLT_CHOICE_ESTIMATION_OPTIONS(X, kLdvEntries, kLdvIters, kLdvTrace, kLdvPrint, kLdvVcv, kLdvSmpl, kLdvInitial, \
      kLdvUnravel, kLdvCvcrit, kLdvSubiters) \
  ZOLT_ROBUST_LAG_WINDOW_OPTIONS(X, kLdvRobust, kLdvLags, kLdvLwindow, kLdvLwform, kLdvDamp) \
  X(kLdvUpper, "UPP", typeid_::kFormulaReal, 0) \
  X(kLdvLower, "LOW", typeid_::kFormulaReal, 0) \
  X(kLdvTruncate, "TRU", kChoiceOption, 1, "NEI LOW UPP BOT") \
  X(kLdvCensor, "CEN", kChoiceOption, 1, "NEI LOW UPP BOT") \
  X(kLdvInterval, "INT", kSwitchOption, 0) \
  X(kLdvSigma, "SIG", typeid_::kReal, 0) \
  X(kLdvGresids, "GRE", typeid_::kSeriesRealByAddress, 0) \
  X(kLdvTitle, "TIT", typeid_::kString, 0) \
  X(kLdvEquation, "EQU", typeid_::kEquation, 0) \
  X(kLdvCluster, "CLU", typeid_::kFormulaReal, 0) \
  X(kLdvWeight, "WEI", typeid_::kFormulaReal, 0) \
  X(kLdvSpread, "SPR", typeid_::kFormulaReal, 0) \
  X(kLdvLikelihood, "LIK", typeid_::kSeriesRealByAddress, 0) \
  X(kLdvDerives, "DER", typeid_::kVarRectangularSeriesReal, 0)
ZOLT_OPTION_ENUM(LdvOption, LDV_OPTIONS);

// The ids are matched by position, so a swapped pair would still compile and make the shared
// choice code read the wrong option.
constexpr ChoiceSlots kLdvSlots{kLdvEntries, kLdvIters, kLdvTrace,   kLdvSmpl,     kLdvInitial, kLdvCvcrit,
                             kLdvSubiters, kLdvRobust, kLdvLags, kLdvLwindow, kLdvLwform, kLdvDamp,
                             kLdvEquation, kLdvCluster, kLdvWeight};

constexpr std::int32_t kLdvCapabilities = 0x1f;
constexpr std::int32_t kLdvPublishFlags = 0x65;

// NEI, LOW, UPP, BOT as limit bits.
std::int32_t LimitBits(int slot) { return OptionChoice(slot) - 1; }

// INT wins over truncation, and truncation over censoring. The limit bits index kSides directly:
// TRU=UPP is the third choice, so LimitBits gives 2 and the name is "ML-Truncated Above".
std::string ModelName(const LdvWork& w) {
  static constexpr const char* kSides[] = {"", "Below", "Above", "Above and Below"};
  if (w.interval) return "ML-Interval Regression";
  if (w.truncation != 0) return std::string("ML-Truncated ") + kSides[w.truncation];
  if (w.censoring != 0) return std::string("ML-Censored ") + kSides[w.censoring];
  return "ML-Least Squares";
}

// A limit expression at each row, empty when not given.
std::vector<double> LimitOfRows(const LdvWork& w, EntryRange& range, int slot) {
  std::vector<double> out;
  std::int32_t* words = CompileOption(slot);
  if (!words) return out;
  // The evaluated values are indexed by entry number, while the result is indexed by row, in step
  // with w.entries.
  const double* values = EvaluateOverRange(range, words, evalmode::kKeepAll);
  out.reserve(w.entries.size());
  for (std::int32_t t : w.entries) out.push_back(values ? values[t] : NAValue);
  return out;
}

}  // namespace

constexpr InstructionDeclaration kLdvDeclaration{
    kCodeLdv,
    "LDV",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(LDV_OPTIONS),
    {},
    {},
    {"UNR", "SPR", "LIK", "DER"}};

// Estimates in the scaled parameters gamma = beta/sigma and theta = 1/sigma, then converts to beta
// and sigma for the report. The steps that need gamma and theta therefore come before ToBetaSigma,
// and those that need beta and sigma after it.
void ExecuteLDV() {
  const ChoiceTerms terms = ReadChoiceTerms(kLdvSlots, "LDV");
  EntryRange range = ChoiceRange(terms, kLdvSlots);
  double* clusters = ChoiceClusters(range, kLdvSlots);
  range.Check();

  LdvWork w;
  // Has to come before the dependent variable and the limits are read, since those follow the rows
  // listed in w.entries.
  LoadChoiceRows(w, terms, range);
  w.y = ValuesOfRows(w, terms.dependent, range);
  w.upper = LimitOfRows(w, range, kLdvUpper);
  w.lower = LimitOfRows(w, range, kLdvLower);
  w.interval = OptionSwitch(kLdvInterval);
  w.truncation = LimitBits(kLdvTruncate);
  w.censoring = LimitBits(kLdvCensor);

  const std::int32_t k = terms.count;
  const double sigmaGiven = OptionWritten(kLdvSigma) ? OptionReal(kLdvSigma) : NAValue;
  // A SIG value that is missing counts as not given, so sigma is then estimated.
  w.thetaFixed = !IsNA(sigmaGiven);
  // A free theta takes one more slot after the k coefficients. With 3 regressors n is 4 and theta
  // sits at index 3; with SIG given n stays 3.
  const std::int32_t n = w.thetaFixed ? k : k + 1;
  RegWork reg;
  InitRegWork(reg);
  SetupChoiceRecord(reg, terms, n - k);
  if (!w.thetaFixed) FormatToBuffer(LabelAt(reg, k), kLabelBytes, "SIGMA");
  reg.range = range;
  const bool robust = ChoiceRobustRequested(reg, kLdvSlots, clusters, range);

  SERIES* gre = OptionSeries(kLdvGresids);
  // Blanked before the estimation, so entries it doesn't reach can't keep values from an earlier
  // use of the series.
  if (gre) gre->FillWithMissing();
  // The model needs this storage even without GRE, so a temporary block stands in when no series
  // is given.
  w.generalized = PrepareForWriteOrTemp(gre, {range.first, range.last});
  w.n = n;
  w.keepScores = robust;
  // Gets nothing but w, so the parameter count, the limits and keepScores must already be set in
  // it.
  PrepareLdvWork(w);
  UseLimitedModel(w);

  std::vector<double> start(static_cast<std::size_t>(n), 0.0);
  ApplyInitialValues(kLdvSlots, start.data(), k);
  if (w.thetaFixed) {
    // The model works with the inverse: SIG=2 fixes theta at 0.5.
    w.theta = 1.0 / sigmaGiven;
  } else {
    double moments[3];
    ComputeMoments(range, terms.dependent->RealData(), 2, 1, moments);
    // Theta starts at one over the standard deviation of the dependent variable: a variance of 4
    // gives 0.5. The value comes after ApplyInitialValues, which is given only the first k slots.
    start[static_cast<std::size_t>(k)] = 1.0 / std::sqrt(moments[2]);
  }

  const LdvEstimate estimate = RunLdvNewton(w, start.data(), ChoiceIterationSettings(kLdvSlots));
  StoreChoiceEstimate(reg, w, estimate, robust);
  if (w.censoring != 0 && !w.interval) {
    // A censored value bounds the index from one side only.
    static constexpr const char* kLimits[] = {"at its lower limit", "at its upper limit"};
    // The outcome is 0 at the lower limit, 1 at the upper and -1 for a value at neither; 0 and 1
    // also index kLimits.
    std::vector<int> outcome(static_cast<std::size_t>(w.Rows()), -1);
    for (std::int32_t r = 0; r < w.Rows(); ++r) {
      const auto at = static_cast<std::size_t>(r);
      const auto atLimit = [&](std::int32_t side, const std::vector<double>& limit) {
        // A row counts as censored only when y equals its limit exactly. With a lower limit of 0,
        // y = 0 is at the limit and y = 2.5 is not; a missing limit never matches.
        return (w.censoring & side) && !limit.empty() && !IsNA(limit[at]) && w.y[at] == limit[at];
      };
      if (atLimit(kLimitLower, w.lower)) outcome[at] = 0;
      // Tested last, so a row whose two limits coincide counts as being at the upper one.
      if (atLimit(kLimitUpper, w.upper)) outcome[at] = 1;
    }
    WarnQuasiSeparation(w, reg, outcome, kLimits);
  }
  // Residuals y - x'beta while the parameters are still (gamma, theta).
  std::vector<double> residualBlock(static_cast<std::size_t>(range.last - range.first) + 1, NAValue);
  // Shifted so that residuals can be indexed by entry number: with a range starting at 11,
  // residuals[11] is the first element of the block.
  double* residuals = residualBlock.data() - range.first;
  EvaluateObservationResiduals(residuals, w.state.x, w);
  // Slot k still holds theta here. ToBetaSigma rewrites the coefficients in place, and the slot is
  // then reported under the label SIGMA.
  if (!w.thetaFixed) w.theta = reg.coefficients[k];
  ToBetaSigma(w, reg.coefficients, reg.covariance);

  const double f = estimate.functionValue;
  // The function value is the negative log likelihood, so 120.5 becomes -120.5, and a missing
  // value stays missing.
  const double logL = IsNA(f) ? NAValue : -f;
  // Undoes the inverse scale: theta = 0.5 gives a variance of 4.
  const double sigmaSq = 1.0 / (w.theta * w.theta);
  reg.capabilities = kLdvCapabilities;
  reg.testDistribution = 2;
  reg.varianceKind = 2;
  reg.dfCorrection = reg.rankAdjustment = 0;
  reg.freeParameters = reg.rank = n;
  reg.seesq = reg.sigmaSq = sigmaSq;
  reg.logLikelihood = logL;
  reg.functionValue = f;

  const bool print = OptionSwitch(kLdvPrint);
  const std::string title = OptionWritten(kLdvTitle) ? OptionText(kLdvTitle) : ModelName(w);
  auto* report = new REGOUT(print ? 1 : 0);
  WriteChoiceHeader(report, reg, w.state, print, title.c_str());
  report->WriteDependentLine(reg, 0);
  report->WriteObservationLines(reg, range, degreesrow::kDegreesRow);
  if (!IsNA(logL)) report->AddStatLine(logL, "Log Likelihood", 0);
  WriteChoiceTable(report, reg, 0, n, true, print);

  PublishReservedReal("%LOGL", logL);
  PublishRegressionResults(reg, OptionSwitch(kLdvVcv) ? 1 : 0, kLdvPublishFlags);
  PublishOptimizerResults(&w.state, nullptr);
  PublishReservedReal("%SEESQ", sigmaSq);
  PublishReservedReal("%SIGMASQ", sigmaSq);
  PublishReservedReal("%FUNCVAL", f);
  if (SERIES* target = SeriesField(4)) WriteChoiceSeries(target, residuals, range);
  // Only the first k coefficients are passed, so an estimated sigma is not part of the stored
  // series.
  StoreCoefficientSeries(SeriesField(5), reg.coefficients, k);
}
