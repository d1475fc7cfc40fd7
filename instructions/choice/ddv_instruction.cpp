// DDV: discrete dependent-variable models by maximum likelihood (binary,
// ordered, multinomial and conditional logit, Poisson).
#include <algorithm>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/covariance/lag_window.h"
#include "estimation/ldv/choice_models.h"
#include "estimation/ldv/ldv_work.h"
#include "estimation/output/publish.h"
#include "estimation/output/reg_work.h"
#include "estimation/output/regout.h"
#include "instructions/choice/choice_fit.h"
#include "instructions/choice/choice_instructions.h"
#include "estimation/optimization/constrained_step.h"
#include "instructions/choice/choice_support.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_groups.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "language/statements/instruction_declaration.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"

namespace {

// The one list yields both the slot enumeration and the option rows of the declaration, which
// keeps slot numbers and rows in step. Choice options count their words from 1, so the default 1
// means PRO for DIS and BIN for TYP.
#define DDV_OPTIONS(X) \
  ZOLT_CHOICE_ESTIMATION_OPTIONS(X, kOptEntries, kOptIters, kOptTrace, kOptPrint, kOptVcv, kOptSmpl, kOptInitial, \
      kOptUnravel, kOptCvcrit, kOptSubiters) \
  ZOLT_ROBUST_LAG_WINDOW_OPTIONS(X, kOptRobust, kOptLags, kOptLwindow, kOptLwform, kOptDamp) \
  X(kOptDistrib, "DIS", kChoiceOption, 1, "PRO LOG EXT") \
  X(kOptType, "TYP", kChoiceOption, 1, "BIN ORD MUL CON COU") \
  X(kOptGresids, "GRE", typeid_::kSeriesRealByAddress, 0) \
  X(kOptCuts, "CUT", typeid_::kVarVectorReal, 0) \
  X(kOptIndiv, "IND", typeid_::kSeriesReal, 0) \
  X(kOptModes, "MOD", typeid_::kSeriesReal, 0) \
  X(kOptTitle, "TIT", typeid_::kString, 0) \
  X(kOptCoeffs, "COE", typeid_::kVarRectangularReal, 0) \
  X(kOptEquation, "EQU", typeid_::kEquation, 0) \
  X(kOptCluster, "CLU", typeid_::kFormulaReal, 0) \
  X(kOptWeight, "WEI", typeid_::kFormulaReal, 0) \
  X(kOptSpread, "SPR", typeid_::kFormulaReal, 0) \
  X(kOptLikelihood, "LIK", typeid_::kSeriesRealByAddress, 0) \
  X(kOptDerives, "DER", typeid_::kVarRectangularSeriesReal, 0)
ZOLT_OPTION_ENUM(Option, DDV_OPTIONS);

// Initialised by position, so the order must follow the members of ChoiceSlots; swapping two slots
// would still compile and read the wrong option.
constexpr ChoiceSlots kSlots{kOptEntries, kOptIters, kOptTrace,   kOptSmpl,     kOptInitial, kOptCvcrit,
                             kOptSubiters, kOptRobust, kOptLags, kOptLwindow, kOptLwform, kOptDamp,
                             kOptEquation, kOptCluster, kOptWeight};

// The values follow the order of the words in the TYP option, starting at 1; a new word must be
// added at the same place in both.
enum Type : int { kBinary = 1, kOrdered, kMultinomial, kConditional, kCount };

constexpr std::int32_t kCapabilities = 0x1f;
constexpr std::int32_t kPublishFlags = 0x65;

// Takes the number of the word in DIS: 2 is the logit, 3 the extreme value, and anything else the
// probit.
ChoiceDistribution DistributionOf(std::int32_t choice) {
  return choice == 2 ? ChoiceDistribution::kLogit
                     : (choice == 3 ? ChoiceDistribution::kExtremeValue : ChoiceDistribution::kProbit);
}

// The distribution indexes the name arrays, so they must stay in the numeric order of
// ChoiceDistribution. The multinomial, conditional and count names do not depend on it.
const char* ModelName(std::int32_t type, ChoiceDistribution d) {
  static constexpr const char* kBinaryNames[] = {"Binary Probit", "Binary Logit", "Binary-Extreme Value"};
  static constexpr const char* kOrderedNames[] = {"Ordered Probit", "Ordered Logit", "Ordered Extreme Value"};
  switch (type) {
    case kOrdered: return kOrderedNames[static_cast<int>(d)];
    case kMultinomial: return "Multinomial Logit";
    case kConditional: return "Conditional Logit";
    case kCount: return "Poisson Regression";
    default: return kBinaryNames[static_cast<int>(d)];
  }
}

// The category of a prepared value in the sorted table.
std::int32_t CategoryOf(const std::vector<ChoiceCategory>& table, double value) {
  // The table must be sorted by value. With values 1, 3 and 7, the value 3 gives 1. A value not in
  // the table gives its insertion point, possibly the table size, so callers must look up values
  // the table was built from.
  const auto it = std::lower_bound(table.begin(), table.end(), value,
                                   [](const ChoiceCategory& c, double v) { return c.value < v; });
  return static_cast<std::int32_t>(it - table.begin());
}

// Warning 3480 for a two-valued regressor one of whose values goes with a
// single outcome that bounds its coefficient from one side only: either
// binary outcome, any multinomial category, the lowest or highest ordered
// category, a count of 0. Choice sets vary their regressors by
// alternative and are not checked.
void WarnDdvSeparation(const LdvWork& w, const RegWork& reg, std::int32_t type, const std::vector<ChoiceCategory>& table) {
  // Recodes the dependent values into classes, builds one text per class and leaves the scan to
  // WarnQuasiSeparation. It reads w.y as category numbers, or as counts for the count model, so
  // w.y must be filled first.
  if (type == kConditional) return;
  const auto J = static_cast<std::int32_t>(table.size());
  std::vector<std::string> texts;
  std::vector<int> outcome(w.y.size(), -1);
  for (std::size_t r = 0; r < w.y.size(); ++r) {
    const auto y = static_cast<std::int32_t>(w.y[r]);
    // With four ordered categories, 0 becomes class 0, 3 becomes class 1, and 1 and 2 become -1.
    // For counts, 0 becomes class 0 and the rest -1.
    if (type == kCount) outcome[r] = w.y[r] == 0.0 ? 0 : -1;
    else if (type == kOrdered) outcome[r] = y == 0 ? 0 : y == J - 1 ? 1 : -1;
    else outcome[r] = y;
  }
  if (type == kCount) {
    texts = {"0"};
  } else if (type == kOrdered) {
    char low[32], high[32];
    FormatToBuffer(low, sizeof low, "%lg", table.front().value);
    FormatToBuffer(high, sizeof high, "%lg", table.back().value);
    texts = {std::string(low) + ", the lowest category", std::string(high) + ", the highest category"};
  } else {
    for (const ChoiceCategory& c : table) {
      char text[32];
      FormatToBuffer(text, sizeof text, "%lg", c.value);
      texts.emplace_back(text);
    }
  }
  // The pointers refer to the strings in texts, so they are taken once that vector is complete;
  // adding to it later could move the strings.
  std::vector<const char*> names;
  for (const std::string& t : texts) names.push_back(t.c_str());
  WarnQuasiSeparation(w, reg, outcome, names.data());
}

}  // namespace

constexpr InstructionDeclaration kDdvDeclaration{
    kCodeDdv,
    "DDV",
    {typeid_::kSeriesReal, typeid_::kEntryRange, typeid_::kSeriesRealByAddress, typeid_::kSeriesRealByAddress},
    ZOLT_OPTION_ROWS(DDV_OPTIONS),
    {},
    {},
    {"UNR", "SPR", "LIK", "DER"}};

// Runs one estimation from options to published results. The dependent values are first reduced to
// sorted categories, because their number J fixes the number of parameters and so the size of the
// record. Next come the model and its starting values, the iterations, and last the report and the
// output variables.
void ExecuteDDV() {
  const std::int32_t type = OptionChoice(kOptType);
  const ChoiceDistribution dist = DistributionOf(OptionChoice(kOptDistrib));
  const ChoiceTerms terms = ReadChoiceTerms(kSlots, "DDV");
  SERIES* individuals = OptionSeries(kOptIndiv);
  // The conditional model groups its rows into choice sets by this series, so it cannot run
  // without it.
  if (type == kConditional && !individuals) RaiseError(506);
  SERIES* modes = type == kConditional ? OptionSeries(kOptModes) : nullptr;

  EntryRange range = ChoiceRange(terms, kSlots);
  // Evaluated before Check because it can drop further entries, which must be gone before the rows
  // are loaded.
  double* clusters = ChoiceClusters(range, kSlots);
  range.Check();

  LdvWork w;
  LoadChoiceRows(w, terms, range);
  const std::vector<double> raw = ValuesOfRows(w, terms.dependent, range);
  const std::int32_t rows = w.Rows();
  const std::int32_t k = terms.count;

  // Prepared values: 0/1 for binary choice and for choice sets without
  // modes; the mode of each chosen entry with modes.
  std::vector<double> prepared(raw);
  const std::vector<double> modeOfRow = modes ? ValuesOfRows(w, modes, range) : std::vector<double>();
  std::vector<double> distinct;
  // The type test in the loop condition means the loop runs for counts alone; a negative count
  // stops the instruction.
  for (std::int32_t r = 0; r < rows && type == kCount; ++r)
    if (raw[static_cast<std::size_t>(r)] < 0.0) RaiseError(1441, terms.dependent->Name(), raw[static_cast<std::size_t>(r)]);
  if (type == kBinary) WarnNonBinaryValues(raw, terms.dependent, "DDV");
  for (std::int32_t r = 0; r < rows; ++r) {
    double& p = prepared[static_cast<std::size_t>(r)];
    if (type == kBinary || (type == kConditional && !modes)) p = p != 0.0 ? 1.0 : 0.0;
    if (modes) {
      // With modes, an entry that was not chosen adds no category. Dependent values 0, 1, 0 with
      // modes 1, 2, 3 contribute just the category 2.
      if (p == 0.0) continue;
      p = modeOfRow[static_cast<std::size_t>(r)];
    }
    distinct.push_back(p);
  }
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  // With a single distinct value there is no variation to explain, so the estimation stops here.
  // The test covers the count model too, where a constant positive count is reported as NonZero.
  if (distinct.size() == 1) RaiseError(1415, terms.dependent->Name(), distinct[0] == 0.0 ? "Zero" : "NonZero");
  std::vector<ChoiceCategory> table;
  for (double value : distinct) table.push_back({value, 0.0});
  const auto J = static_cast<std::int32_t>(table.size());

  // Parameters beyond the first k: an ordered model adds J - 1 cut points, a multinomial one J - 2
  // further blocks of k. With J = 4 and k = 3 that makes n = 6 and n = 9.
  std::int32_t extra = 0;
  if (type == kOrdered) extra = J - 1;
  if (type == kMultinomial) extra = (J - 2) * k;
  RegWork reg;
  InitRegWork(reg);
  SetupChoiceRecord(reg, terms, extra);
  const std::int32_t n = k + extra;
  // The first cut point sits right after the regressors, at position k, and is labelled Cut(1).
  for (std::int32_t j = 1; type == kOrdered && j < J; ++j)
    FormatToBuffer(LabelAt(reg, k + j - 1), kLabelBytes, "Cut(%ld)", j);
  // Each further block repeats the regressors' labels, since the blocks differ in category and not
  // in regressors.
  for (std::int32_t b = 1; type == kMultinomial && b < J - 1; ++b)
    for (std::int32_t i = 0; i < k; ++i) std::copy(LabelAt(reg, i), LabelAt(reg, i) + kLabelBytes, LabelAt(reg, b * k + i));

  // Dependent values of the likelihood and the categories' weights.
  w.y.resize(static_cast<std::size_t>(rows));
  for (std::int32_t r = 0; r < rows; ++r) {
    const double value = raw[static_cast<std::size_t>(r)];
    const double p = prepared[static_cast<std::size_t>(r)];
    double& y = w.y[static_cast<std::size_t>(r)];
    // The likelihood sees the counts themselves, 0 or 1 for choice sets, and otherwise the
    // category number from 0 to J - 1, so original values 1, 3 and 7 enter as 0, 1 and 2.
    if (type == kCount) y = value;
    else if (type == kConditional) y = value != 0.0 ? 1.0 : 0.0;
    else y = CategoryOf(table, p);
    // An entry that was not chosen has no mode in prepared, so it must be skipped before the table
    // is looked up; the weights then count chosen modes.
    if (modes && value == 0.0) continue;
    table[static_cast<std::size_t>(CategoryOf(table, p))].weight += w.WeightOf(r);
  }

  SERIES* gre = OptionSeries(kOptGresids);
  // The record gets its range before the lag window is set up and the robust covariance is
  // computed, since StoreChoiceEstimate reads it from there.
  reg.range = range;
  const bool robust = ChoiceRobustRequested(reg, kSlots, clusters, range);
  // A choice set is the conditional model's observation: its scores are
  // kept one per set, so lags between entries mean nothing there. Refused
  // before the GRESIDS series is touched.
  if (type == kConditional && robust && !(reg.lagWindow.methodFlags & covmethod::kClustered) &&
      reg.lagWindow.lagCount > 0)
    RaiseError(3201);
  if (gre) gre->FillWithMissing();
  w.generalized = PrepareForWriteOrTemp(gre, {range.first, range.last});

  // The sizes and the request for scores must be in the record before PrepareLdvWork prepares it;
  // the model is attached afterwards.
  w.n = n;
  w.categories = J;
  w.keepScores = robust;
  PrepareLdvWork(w);
  std::vector<double> start(static_cast<std::size_t>(n), 0.0);
  // The limit keeps user values within the regressor coefficients: J - 1 blocks of k for the
  // multinomial model, k for the others. Cut points are not read from the array.
  ApplyInitialValues(kSlots, start.data(), type == kMultinomial ? (J - 1) * k : k);
  switch (type) {
    case kOrdered:
      UseOrderedModel(w, dist);
      // Evenly spaced, increasing cut points give each middle category a positive probability at
      // the start. With J = 4 they are 0, 0.75 and 1.5.
      for (std::int32_t j = 0; j <= J - 2; ++j) start[static_cast<std::size_t>(k + j)] = 3.0 * j / J;
      break;
    case kMultinomial: UseMultinomialLogit(w); break;
    case kConditional: {
      UseConditionalLogit(w);
      // The set of each row must be in the record before the iterations start, because the
      // conditional likelihood is formed per set.
      w.sets = ValuesOfRows(w, individuals, range);
      break;
    }
    case kCount: UsePoissonModel(w); break;
    default: UseBinaryModel(w, dist);
  }

  // Copies of the result go into the record next, but w is still needed further down for the
  // residuals, the convergence report and the fit.
  const LdvEstimate estimate = RunLdvNewton(w, start.data(), ChoiceIterationSettings(kSlots));
  StoreChoiceEstimate(reg, w, estimate, robust);
  WarnDdvSeparation(w, reg, type, table);
  // The optimizer works on the negative log likelihood, so the sign is turned back here; NA is
  // passed on without being negated.
  const double logL = IsNA(estimate.functionValue) ? NAValue : -estimate.functionValue;
  reg.capabilities = kCapabilities;
  reg.testDistribution = 2;
  if (type == kBinary || type == kOrdered)
    reg.indexDistribution = dist == ChoiceDistribution::kLogit          ? indexdist::kLogistic
                            : dist == ChoiceDistribution::kExtremeValue ? indexdist::kExtremeValue
                                                                        : indexdist::kNormal;
  reg.varianceKind = 2;
  reg.leastSquaresFit = 0;
  // The multinomial logit fits J - 1 blocks of k coefficients; the
  // residual degrees of freedom count all of them.
  reg.dfCorrection = type == kMultinomial ? extra : 0;
  reg.rankAdjustment = 0;
  reg.freeParameters = reg.rank = n;
  // For the count model this value still lacks the log(y!) terms, which WriteCountModelFit adds
  // later.
  reg.logLikelihood = reg.functionValue = logL;

  // Residuals of the binary and count models; NA for the others.
  std::vector<double> residualBlock(static_cast<std::size_t>(range.last - range.first) + 1, NAValue);
  // Shifted so that entry numbers can be used as indexes: with range.first = 5, residuals[5] is
  // the first element of the block. The block must outlive the pointer, which is used again at the
  // end.
  double* residuals = residualBlock.data() - range.first;
  if (w.residual && w.loop == ObservationLoglik) EvaluateObservationResiduals(residuals, w.state.x, w);

  const bool print = OptionSwitch(kOptPrint);
  const std::string title = OptionWritten(kOptTitle) ? OptionText(kOptTitle) : ModelName(type, dist);
  auto* report = new REGOUT(print ? 1 : 0);
  // The ordered and multinomial models take their curvature from the outer
  // product of the score rows, so their standard errors are of that kind.
  const bool outerProduct = type == kOrdered || type == kMultinomial;
  WriteChoiceHeader(report, reg, w.state, print, title.c_str(),
                    outerProduct ? "With Outer Product of Gradients (BHHH) Standard Errors" : nullptr);
  report->WriteDependentLine(reg, 0);
  // The fit statistics need the total weight of the observations: that of the used choice sets for
  // the conditional model, and the sum over the rows otherwise.
  double totalWeight = 0.0;
  if (type == kConditional) {
    WriteChoiceSetObservationLines(report, w, reg);
    totalWeight = w.setWeight;
  } else {
    report->WriteObservationLines(reg, range, degreesrow::kDegreesRow);
    for (std::int32_t r = 0; r < rows; ++r) totalWeight += w.WeightOf(r);
  }
  if (type == kCount) {
    WriteCountModelFit(report, reg, w, totalWeight);
  } else {
    // Passing J = 0 for choice sets without modes drops the comparison with a base model, as there
    // are no category shares to build one from. Ordered and conditional models count all k
    // regressors in the test. A multinomial model with J = 4 and k = 5 that has a constant in each
    // block tests 3 * 4 = 12 coefficients.
    WriteDiscreteChoiceFit(report, reg, table, type == kConditional && !modes ? 0 : J,
                           type == kOrdered || type == kConditional, type == kMultinomial ? J - 1 : 1, totalWeight);
  }
  if (type == kMultinomial) {
    // One table per block, starting at coefficient b * k. Only the last call shows the report, so
    // the blocks appear together.
    for (std::int32_t b = 0; b < J - 1; ++b) WriteChoiceTable(report, reg, b * k, k, b == J - 2, print);
  } else {
    WriteChoiceTable(report, reg, 0, n, true, print);
  }

  // Publishing follows the fit rows because WriteCountModelFit changes the log likelihood in the
  // record; published earlier, %LOGL and %FUNCVAL would lack the log(y!) terms.
  PublishRegressionResults(reg, OptionSwitch(kOptVcv) ? 1 : 0, kPublishFlags);
  PublishOptimizerResults(&w.state, nullptr);
  PublishReservedReal("%FUNCVAL", reg.logLikelihood);
  PublishReservedReal("%LOGL", reg.logLikelihood);
  if (type == kOrdered && OptionWritten(kOptCuts)) {
    auto* cuts = static_cast<MATRIX*>(OptionField(kOptCuts));
    if (!cuts) RaiseMissingObject();
    // The array is resized to one row per cut point, and the values come from the coefficients
    // stored after the k regressors.
    auto* out = static_cast<double*>(cuts->Dimension(J - 1, 1));
    for (std::int32_t j = 0; j < J - 1; ++j) out[j] = reg.coefficients[k + j];
  }
  if (type == kMultinomial && OptionWritten(kOptCoeffs)) {
    auto* coeffs = static_cast<MATRIX*>(OptionField(kOptCoeffs));
    if (!coeffs) RaiseMissingObject();
    // One column per block and one row per regressor. The matrix is filled column by column, so
    // block b starts at b * k, just as in the coefficient vector.
    auto* out = static_cast<double*>(coeffs->Dimension(k, J - 1));
    for (std::int32_t b = 0; b < J - 1; ++b)
      for (std::int32_t i = 0; i < k; ++i)
        out[static_cast<std::size_t>(b) * k + i] = reg.coefficients[b * k + i];
  }
  // Entries that were not used are written as NA. For models without these residuals the block
  // still holds its initial NA, so the whole series is NA.
  if (SERIES* target = SeriesField(4)) WriteChoiceSeries(target, residuals, range);
}
