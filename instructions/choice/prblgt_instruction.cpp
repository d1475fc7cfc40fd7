// PRB.. and LGT..: binary probit and logit by maximum likelihood, with
// resampled entries (SHU) and per-coefficient score series (DER).
#include <cmath>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/ldv/choice_models.h"
#include "estimation/ldv/ldv_work.h"
#include "estimation/optimization/constrained_step.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "estimation/output/regression_targets.h"
#include "instructions/choice/choice_instructions.h"
#include "instructions/choice/choice_support.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/entry_map.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/series_fields.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "numerics/distributions/logistic.h"
#include "numerics/special/normal_distribution.h"

namespace {

// PROBIT and LOGIT.
#define PRBLGT_OPTIONS(X)                                                                            \
  ZOLT_CHOICE_ESTIMATION_OPTIONS(X, kPrblgtEntries, kPrblgtIters, kPrblgtTrace, kPrblgtPrint, kPrblgtVcv, kPrblgtSmpl, \
                                 kPrblgtInitial, kPrblgtUnravel, kPrblgtCvcrit, kPrblgtSubiters)                 \
  ZOLT_ROBUST_LAG_WINDOW_OPTIONS(X, kPrblgtRobust, kPrblgtLags, kPrblgtLwindow, kPrblgtLwform, kPrblgtDamp)         \
  X(kPrblgtEquation, "EQU", typeid_::kEquation, 0)                                                      \
  X(kPrblgtCluster, "CLU", typeid_::kFormulaReal, 0)                                                    \
  X(kPrblgtLikelihood, "LIK", typeid_::kSeriesRealByAddress, 0)                                         \
  X(kPrblgtDerives, "DER", typeid_::kVarVectorSeriesReal, 0)                                            \
  X(kPrblgtShuffle, "SHU", typeid_::kSeriesInteger, 0)
ZOLT_OPTION_ENUM(PrblgtOption, PRBLGT_OPTIONS);

// The last slot is the weight option, which these instructions don't have; -1 marks it as absent.
constexpr ChoiceSlots kPrblgtSlots{kPrblgtEntries, kPrblgtIters, kPrblgtTrace,   kPrblgtSmpl,     kPrblgtInitial, kPrblgtCvcrit,
                             kPrblgtSubiters, kPrblgtRobust, kPrblgtLags, kPrblgtLwindow, kPrblgtLwform, kPrblgtDamp,
                             kPrblgtEquation, kPrblgtCluster, -1};

constexpr std::int32_t kPrblgtCapabilities = 0x1f;
constexpr std::int32_t kPrblgtPublishFlags = 0x65;

// The fit rows at the final coefficients; the probability of the observed
// outcome by entry into `fitted`.
void WriteBinaryChoiceFit(REGOUT* report, RegWork& reg, const LdvWork& w, bool logit, double* fitted) {
  const std::int32_t a = w.Rows();
  std::int32_t correct = 0;
  double c = 0.0, L = 0.0;
  for (std::int32_t r = 0; r < a; ++r) {
    const double* xr = w.Regressors(r);
    double t = 0.0;
    // The index x'beta of this row at the final coefficients.
    for (std::int32_t j = 0; j < w.k; ++j) t += xr[j] * reg.coefficients[j];
    const bool one = w.y[static_cast<std::size_t>(r)] != 0.0;
    // Both distributions are symmetric, so the probability of a zero is F(-t), and one sign change
    // covers both outcomes. In a logit with t = 0.8 and y = 0, q is -0.8 and p is about 0.31.
    const double q = one ? t : -t;
    c += one ? 1.0 : 0.0;
    const double p = BinaryProbability(logit ? ChoiceDistribution::kLogit : ChoiceDistribution::kProbit, q);
    // Taken from a log function instead of log(p), which would become minus infinity once p
    // underflows to zero.
    L += logit ? LogLogisticCdf(q) : LogNormalCdf(q);
    // p belongs to the outcome that was observed, so 0.5 or more means the model favours it; an
    // exact tie counts as correct.
    if (p >= 0.5) ++correct;
    // Stored by entry number, not by row, so `fitted` must be a pointer shifted by the start of
    // the range.
    fitted[w.entries[static_cast<std::size_t>(r)]] = p;
  }
  const double share = c / a;
  // The log likelihood of a model with only a constant. With 40 ones in 100 rows it is 40 log 0.4
  // + 60 log 0.6, about -67.3. Both outcomes must occur, or one of the logs is taken of zero;
  // ExecutePRBLGT checks that first.
  const double L0 = c * std::log(share) + (a - c) * std::log(1.0 - share);
  // Zero when the regressors add nothing (L equals L0) and rising as L nears zero. With L0 =
  // -67.3, L = -50 and 100 rows, the ratio 1.346 to the power -1.346 is about 0.67, so the result
  // is about 0.33.
  const double r2 = 1.0 - std::pow(L0 / L, 2.0 * L0 / a);
  report->AddIntegerLine(correct, "Cases Correct");
  report->AddStatLine(L, "Log Likelihood", 0);
  // The geometric mean of the probabilities of the observed outcomes.
  report->AddStatLine(std::exp(L / a), "Average Likelihood", 1);
  report->AddStatLine(r2, "Pseudo-R^2", 1);
  // The record gets its log likelihood here, so this function has to run before the regression
  // results are published.
  reg.logLikelihood = L;
  PublishReservedReal("%LOGL", L);
  PublishReservedInteger("%NCORRECT", correct);
  PublishReservedReal("%RSQUARED", r2);
}

}  // namespace

constexpr InstructionDeclaration kProbitDeclaration{
    kCodePrbit,
    "PRBIT",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(PRBLGT_OPTIONS),
    {},
    {},
    {"UNR", "LIK"}};
// Uses the same option list as the probit declaration, which lets one handler read both
// instructions with the same option ids.
constexpr InstructionDeclaration kLogitDeclaration{
    kCodeLgt,
    "LGT",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(PRBLGT_OPTIONS),
    {},
    {},
    {"UNR", "LIK"}};

// Runs both instructions: a nonzero `logit` selects the logistic distribution, zero the normal
// one. The two differ only in that choice and in the names shown.
void ExecutePRBLGT(int logit) {
  const ChoiceTerms terms = ReadChoiceTerms(kPrblgtSlots, "Lgt/Prbit");
  EntryRange range = ChoiceRange(terms, kPrblgtSlots);
  double* clusters = ChoiceClusters(range, kPrblgtSlots);
  range.Check();
  // The SHU map is applied to the range before the rows are loaded, so the estimation works on the
  // resampled entries.
  ApplyRegressionEntryMap(range, kPrblgtShuffle);

  LdvWork w;
  LoadChoiceRows(w, terms, range);
  w.y = ValuesOfRows(w, terms.dependent, range);
  // Has to see the values as they were read, because the loop below turns every nonzero value into
  // 1 and would hide what the warning is about.
  WarnNonBinaryValues(w.y, terms.dependent, logit ? "LGT" : "PRBIT");
  std::int32_t ones = 0;
  for (double& y : w.y) {
    // Any nonzero value counts as a one, so 2 and -3 both become 1. Later steps rely on y being
    // exactly 0 or 1.
    y = y != 0.0 ? 1.0 : 0.0;
    if (y != 0.0) ++ones;
  }
  // With a single outcome there is nothing to separate, and the constant-only likelihood of the
  // fit rows would take the log of zero. The message says "NonZero" when all rows are ones and
  // "Zero" when none is.
  if (ones == 0 || ones == w.Rows()) RaiseError(1415, terms.dependent->Name(), ones > 0 ? "NonZero" : "Zero");

  const std::int32_t k = terms.count;
  RegWork reg;
  InitRegWork(reg);
  // No extra parameter slot, unlike LDV with its sigma: neither model has a free scale.
  SetupChoiceRecord(reg, terms, 0);
  reg.range = range;
  const bool robust = ChoiceRobustRequested(reg, kPrblgtSlots, clusters, range);
  const bool derives = OptionWritten(kPrblgtDerives);

  std::vector<double> generalized(static_cast<std::size_t>(range.last - range.first) + 1, NAValue);
  // Shifted so that it is indexed by entry number: with a range starting at 5, w.generalized[5] is
  // the first element.
  w.generalized = generalized.data() - range.first;
  w.n = k;
  // Set before PrepareLdvWork, which sees the request for robust errors only through w.
  w.keepScores = robust;
  PrepareLdvWork(w);
  UseBinaryModel(w, logit ? ChoiceDistribution::kLogit : ChoiceDistribution::kProbit);
  std::vector<double> start(static_cast<std::size_t>(k), 0.0);
  ApplyInitialValues(kPrblgtSlots, start.data(), k);

  const LdvEstimate estimate = RunLdvNewton(w, start.data(), ChoiceIterationSettings(kPrblgtSlots));
  StoreChoiceEstimate(reg, w, estimate, robust);
  static constexpr const char* kOutcomes[] = {"0", "1"};
  // The recoded y serves directly as the outcome number, and so as the index into kOutcomes.
  WarnQuasiSeparation(w, reg, std::vector<int>(w.y.begin(), w.y.end()), kOutcomes);
  reg.capabilities = kPrblgtCapabilities;
  reg.testDistribution = 2;
  reg.indexDistribution = logit ? indexdist::kLogistic : indexdist::kNormal;
  reg.varianceKind = 2;
  reg.dfCorrection = reg.rankAdjustment = 0;
  reg.freeParameters = reg.rank = k;

  const bool print = OptionSwitch(kPrblgtPrint);
  auto* report = new REGOUT(print ? 1 : 0);
  WriteChoiceHeader(report, reg, w.state, print, logit ? "Logit" : "Probit");
  report->WriteDependentLine(reg, 0);
  report->WriteObservationLines(reg, range, degreesrow::kDegreesRow);
  // Filled with missing values, so entries in the range that have no row in the estimation stay
  // missing in the output series.
  std::vector<double> fittedBlock(generalized.size(), NAValue);
  double* fitted = fittedBlock.data() - range.first;
  // Needs the coefficients from StoreChoiceEstimate, and fills in the log likelihood that the
  // record carries into PublishRegressionResults.
  WriteBinaryChoiceFit(report, reg, w, logit != 0, fitted);
  WriteChoiceTable(report, reg, 0, k, true, print);

  PublishRegressionResults(reg, OptionSwitch(kPrblgtVcv) ? 1 : 0, kPrblgtPublishFlags);
  PublishOptimizerResults(&w.state, nullptr);
  if (SERIES* target = SeriesField(4)) WriteChoiceSeries(target, fitted, range);
  if (derives) {
    auto* list = static_cast<MATRIX*>(OptionField(kPrblgtDerives));
    if (!list) RaiseMissingObject();
    // One series per coefficient; the elements are numbered from 1, hence j + 1 below.
    list->Dimension(k, 1);
    // One block serves all coefficients: each pass overwrites the same entries, so nothing carries
    // over from the one before.
    std::vector<double> scoreBlock(generalized.size(), NAValue);
    double* score = scoreBlock.data() - range.first;
    for (std::int32_t j = 0; j < k; ++j) {
      auto* series = static_cast<SERIES*>(list->VectorElement(j + 1));
      if (!series) continue;
      for (std::int32_t r = 0; r < w.Rows(); ++r) {
        const std::int32_t t = w.entries[static_cast<std::size_t>(r)];
        // By the chain rule, the derivative for coefficient j is the derivative with respect to
        // the index times the regressor: -0.2 with a regressor of 3 gives -0.6.
        score[t] = w.Regressors(r)[j] * w.generalized[t];
      }
      WriteChoiceSeries(series, score, range);
    }
  }
  StoreCoefficientSeries(SeriesField(5), reg.coefficients, k);
}
