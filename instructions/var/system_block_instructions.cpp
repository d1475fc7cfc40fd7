// The SYSTEM ... END(SYSTEM) block: each instruction records a part of the
// process-wide system definition; END(SYSTEM) checks it and builds the
// equations (and the model).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "estimation/var/system_definition.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/fields/series_lists.h"
#include "instructions/var/prior_summary.h"
#include "instructions/var/var_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/interpreter/integer_parameter.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/equation_value.h"
#include "language/values/list_numbers.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_table.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_relations.h"

namespace {

// Collects a system of equations piece by piece and turns it into a usable one. SYSTEM clears the
// shared definition; VARIABLES, LAGS, DETERMINISTIC, SPECIFY, KFSET, TVARYING and ECT each fill in
// their own fields; END(SYSTEM) checks that the pieces agree and builds the regressor lists. The
// state field guards the order, so SPECIFY has to follow VARIABLES because its weights are sized
// by the number of variables. Work that depends on several pieces, such as expanding the
// deterministic terms or counting matrices, waits for END(SYSTEM).
#define SYSTEM_OPTIONS(X) \
  X(kSysKalman, "KAL", kSwitchOption, 0) \
  X(kSysCmoment, "CMO", kSwitchOption, 0) \
  X(kSysModel, "MOD", typeid_::kVarModel, 0)
ZOLT_OPTION_ENUM(SystemOption, SYSTEM_OPTIONS);
#define SPECIFY_OPTIONS(X) \
  X(kSpeType, "TYP", kChoiceOption, 1, "SYM GEN CIR") \
  X(kSpeMean, "MEA", typeid_::kReal, 0) \
  X(kSpeDecay, "DEC", typeid_::kReal, 0) \
  X(kSpeTight, "TIG", typeid_::kReal, 0) \
  X(kSpeFull, "FUL", typeid_::kRectangularReal, 0) \
  X(kSpeMatrix, "MAT", typeid_::kRectangularReal, 0) \
  X(kSpeLagType, "LAG", kChoiceOption, 1, "HAR GEO") \
  X(kSpeScale, "SCA", kSwitchOption, 0) \
  X(kSpeMvector, "MVE", typeid_::kVectorReal, 0) \
  X(kSpePrint, "PRI", kSwitchOption, 1)
ZOLT_OPTION_ENUM(SpecifyOption, SPECIFY_OPTIONS);
#define KFSET_OPTIONS(X) \
  X(kKfsName, "NAM", typeid_::kLabel, 0) \
  X(kKfsScale, "SCA", kSwitchOption, 1) \
  X(kKfsConstant, "CON", kSwitchOption, 1) \
  X(kKfsV, "V", typeid_::kVectorReal, 0) \
  X(kKfsLikelihood, "LIK", typeid_::kVarRectangularReal, 0) \
  X(kKfsVariance, "VAR", kChoiceOption, 1, "CON KNO")
ZOLT_OPTION_ENUM(KfsetOption, KFSET_OPTIONS);
#define TVARYING_OPTIONS(X) \
  X(kTvaName, "NAM", typeid_::kLabel, 0)
ZOLT_OPTION_ENUM(TvaryingOption, TVARYING_OPTIONS);

SystemDefinition& System() { return ProcessSystem(); }

void RequireOpen() {
  if (System().state < systemstate::kOpen) RaiseError(1101);
}

// The equations of the list parameters: names, numbers and TO ranges.
std::vector<EQUATION*> EquationListParameters() {
  // Everything is first reduced to numbers so that TO ranges can run across names and literals
  // alike: 2, the TO mark and 5 expand to 2, 3, 4, 5. Only then are the numbers looked up as
  // equations.
  std::vector<std::int32_t> numbers;
  const int count = Interpreter().parameterCount;
  for (int k = 1; k <= count; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.type == 0) continue;
    // A positive type is a literal whose integer can be taken as it stands; a negative one is an
    // expression that has to be evaluated first.
    if (record.type > 0) {
      numbers.push_back(record.value.integer);
      continue;
    }
    const int type = DereferenceType(EvaluateFieldText(record.type, record.value.pointer));
    const ValueCell& cell = EvaluationResult();
    if (type == typeid_::kEquation) {
      // TO reads as an equation reference without an equation.
      auto* equation = static_cast<EQUATION*>(cell.value.object);
      if (!equation) {
        numbers.push_back(kNumberListTo);
        continue;
      }
      // Registered before its number is read, since the equation is found again by that number at
      // the end.
      equation->Register();
      numbers.push_back(equation->Number());
    } else {
      numbers.push_back(cell.value.integer);
    }
  }
  std::vector<EQUATION*> out;
  for (std::int32_t n : ExpandNumberList(numbers.data(), static_cast<int>(numbers.size())))
    out.push_back(EquationByNumber(n));
  return out;
}

// KFSET and TVARYING: the named matrices label1..labeln, else the
// parameters (at most n).
std::vector<MATRIX*> MatrixList(int nameOption, std::int32_t n) {
  std::vector<MATRIX*> out;
  // The label S with n = 3 gives S1, S2 and S3, created as symmetric matrices where they do not
  // exist yet. Trailing blanks go first, or they would end up between the label and the number.
  if (OptionWritten(nameOption)) {
    std::string label = OptionText(nameOption);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    if (label.size() > 16) label.resize(16);
    for (std::int32_t i = 1; i <= n; ++i) {
      std::string name = label + std::to_string(i);
      if (name.size() > 16) name.resize(16);
      out.push_back(static_cast<MATRIX*>(FindOrCreateVariable(name.c_str(), typeid_::kSymmetricReal)));
    }
    return out;
  }
  // Empty parameters are skipped and fewer than n matrices may come back. END(SYSTEM) compares the
  // count, because the number needed is not settled before then.
  const int count = Interpreter().parameterCount;
  for (int k = 1; k <= count && static_cast<std::int32_t>(out.size()) < n; ++k) {
    if (Parameter(k).type == 0) continue;
    out.push_back(static_cast<MATRIX*>(ObjectField(k)));
  }
  return out;
}

// A REAL vector option of n rows (601 without data, 605 for other sizes).
const double* VectorOption(int index, std::int32_t n) {
  auto* m = static_cast<MATRIX*>(OptionField(index));
  return static_cast<const double*>(RequireMatrix(m).GetDataChecked(n, 1));
}

void SetCircularWeights(SystemDefinition& s) {
  const std::int32_t nv = s.VariableCount();
  std::int32_t count = 0;
  // Three cards are read in a fixed order: the weights a, b and c, the series on the circle, and
  // the weights by distance.
  const auto* abc = static_cast<const double*>(ReadSupplementaryCard(3, count, typeid_::kReal, false));
  const double a = abc[0], b = abc[1], c = abc[2];
  std::int32_t m = 0;
  const std::int32_t* circle = ReadCardNumberList(0, m, typeid_::kSeriesReal, true);
  // Copied before the next card is read, so the list does not depend on the reader's storage.
  std::vector<std::int32_t> circleNumbers(circle, circle + m);
  // The largest distance on the circle is m / 2: a shorter card would be
  // read past its end.
  const std::int32_t wanted = m / 2;
  std::int32_t found = 0;
  const auto* d = static_cast<const double*>(ReadSupplementaryCard(0, found, typeid_::kReal, true));
  if (found < wanted) RaiseError(703, wanted, found);
  std::vector<double> distances(d, d + found);
  auto position = [&](std::int32_t v) -> std::int32_t {
    const std::int32_t number = SeriesNumber(s.variables[static_cast<std::size_t>(v)]);
    for (std::int32_t p = 0; p < m; ++p)
      if (circleNumbers[static_cast<std::size_t>(p)] == number) return p;
    // A variable that is not on the circle gets -1, which the loops below test for.
    return -1;
  };
  // For equation i and variable j, a applies when only i is on the circle, c when only j is, and b
  // when neither is. A variable's weight in its own equation is 1 wherever it stands.
  for (std::int32_t i = 0; i < nv; ++i) {
    const std::int32_t p = position(i);
    for (std::int32_t j = 0; j < nv; ++j) {
      const std::int32_t q = position(j);
      double f;
      if (i == j) f = 1.0;
      else if (p < 0) f = q < 0 ? b : c;
      else if (q < 0) f = a;
      else {
        // The shorter way round counts. With six places, positions 0 and 5 are 5 apart one way and
        // 1 the other, so distances[0] is used; positions 1 and 4 are 3 apart either way and use
        // distances[2].
        const std::int32_t delta = std::abs(p - q);
        f = distances[static_cast<std::size_t>(std::min(delta, m - delta)) - 1];
      }
      s.priorWeights[static_cast<std::size_t>(i) * static_cast<std::size_t>(nv + 1) + static_cast<std::size_t>(j)] = f;
    }
  }
}

// The Kalman matrices END(SYSTEM) makes when KFSET named none.
MATRIX* NewKalmanMatrix() {
  MATRIX* m = MATRIX::Create(-1);
  m->InitFromType(typeid_::kSymmetricReal);
  return m;
}

}  // namespace

constexpr InstructionDeclaration kSystemDeclaration{
    kCodeSystem, "SYSTEM", {typeid_::kListOf, typeid_::kElementArrayEquation}, ZOLT_OPTION_ROWS(SYSTEM_OPTIONS), {},
    {},          {"KAL"}};

void ExecuteSYSTEM() {
  // Reset comes first so that nothing of an earlier system, such as its prior or Kalman matrices,
  // mixes with the new one.
  SystemDefinition& s = System();
  s.Reset();
  // With MODEL the equations are made by END(SYSTEM), so a list of equations is ignored with a
  // warning.
  if (OptionWritten(kSysModel)) {
    auto* model = static_cast<MODEL*>(OptionField(kSysModel));
    if (!model) RaiseMissingObject();
    s.model = model;
    if (Interpreter().parameterCount > 0 && Parameter(1).type != 0)
      ReportWarning(209, "MODEL", "parameter list of equations");
  } else {
    s.model = nullptr;
    s.equations = EquationListParameters();
  }
  s.crossProductsOnce = OptionSwitch(kSysCmoment) ? 1 : 0;
}

constexpr InstructionDeclaration kVariablesDeclaration{
    kCodeVariables, "VARIABLES", {typeid_::kListOf, typeid_::kElementArraySeriesReal}, {}, {}};

void ExecuteVARIABLES() {
  RequireOpen();
  SystemDefinition& s = System();
  // A repeated VARIABLES replaces the list. The new state is what opens SPECIFY and tells
  // END(SYSTEM) that it has a VAR to build.
  s.variables.clear();
  for (const RequestedSeries& r : BuildRequestedSeriesList(1)) s.variables.push_back(r.series);
  s.isVar = 1;
  s.state = systemstate::kVariables;
}

constexpr InstructionDeclaration kLagsDeclaration{
    kCodeLags, "LAGS", {typeid_::kListOf, typeid_::kElementArrayInteger}, {}, {}};

void ExecuteLAGS() {
  RequireOpen();
  std::vector<std::int32_t> items;
  const int count = Interpreter().parameterCount;
  for (int k = 1; k <= count; ++k) items.push_back(IntegerParameter(k, 0));
  // The length is checked from the unexpanded items, so a list that is too long is refused before
  // it is built.
  CheckLagCount(NumberListLength(items.data(), static_cast<int>(items.size())));
  System().lags = ExpandNumberList(items.data(), static_cast<int>(items.size()));
}

constexpr InstructionDeclaration kDetDeclaration{
    kCodeDeterministic, "DETERMINISTIC", {typeid_::kListOf, typeid_::kElementArrayInteger}, {}, {}};

void ExecuteDET() {
  RequireOpen();
  std::vector<std::int32_t> tokens;
  const int count = Interpreter().parameterCount;
  for (int k = 1; k <= count; ++k) tokens.push_back(IntegerParameter(k, 0));
  // Kept as raw items; END(SYSTEM) expands them into terms.
  System().deterministicItems = tokens;
}

constexpr InstructionDeclaration kSpecifyDeclaration{
    kCodeSpecify, "SPECIFY", {typeid_::kReal}, ZOLT_OPTION_ROWS(SPECIFY_OPTIONS), {}};

void ExecuteSPECIFY() {
  SystemDefinition& s = System();
  if (s.state < systemstate::kVariables) RaiseError(1102);
  const std::int32_t nv = s.VariableCount();
  s.priorType = OptionChoice(kSpeType);
  s.printPrior = OptionSwitch(kSpePrint) ? 1 : 0;
  // Each equation has a row of nv weights followed by its mean. With two variables that makes six
  // numbers, and the mean of equation 1, counted from 0, is at index 5.
  s.priorWeights.assign(static_cast<std::size_t>(nv) * static_cast<std::size_t>(nv + 1), 0.0);
  // A full prior brings its own matrix, so this branch leaves before the weights, tightness, decay
  // and means are set. SCALE matters only here; the other types always scale.
  if (OptionWritten(kSpeFull)) {
    s.priorType = priortype::kFull;
    s.fullPrior = static_cast<MATRIX*>(OptionField(kSpeFull));
    if (!s.fullPrior) RaiseMissingObject();
    s.scalePrior = OptionSwitch(kSpeScale) ? 1 : 0;
    return;
  }
  s.scalePrior = 1;
  auto weight = [&](std::int32_t i, std::int32_t j) -> double& {
    return s.priorWeights[static_cast<std::size_t>(i) * static_cast<std::size_t>(nv + 1) + static_cast<std::size_t>(j)];
  };
  if (s.priorType == priortype::kSymmetric) {
    double w = 1.0;
    if (FieldGiven(1)) {
      w = RealParameter(1, 1.0);
      // Written as a negated comparison so that a NaN is refused too, which w <= 0 would let
      // through.
      if (!(w > 0.0)) RaiseError(1505, "other's weight", w, ">0");
    }
    for (std::int32_t i = 0; i < nv; ++i)
      for (std::int32_t j = 0; j < nv; ++j) weight(i, j) = i == j ? 1.0 : w;
  } else if (s.priorType == priortype::kCircular) {
    SetCircularWeights(s);
  } else if (OptionWritten(kSpeMatrix)) {
    // The matrix is stored by columns and the card further down is read by rows. With three
    // variables, i = 1 and j = 2 is element 7 of the matrix but number 5 on the card.
    auto* m = static_cast<MATRIX*>(OptionField(kSpeMatrix));
    const auto* f = static_cast<const double*>(RequireMatrix(m).GetDataChecked(nv, nv));
    for (std::int32_t i = 0; i < nv; ++i)
      for (std::int32_t j = 0; j < nv; ++j) weight(i, j) = f[static_cast<std::size_t>(j) * nv + i];
  } else {
    std::int32_t count = 0;
    const auto* f = static_cast<const double*>(ReadSupplementaryCard(nv * nv, count, typeid_::kReal, false));
    for (std::int32_t i = 0; i < nv; ++i)
      for (std::int32_t j = 0; j < nv; ++j) weight(i, j) = f[static_cast<std::size_t>(i) * nv + j];
  }
  // Values that are not written get defaults instead of keeping those of an earlier SPECIFY: here
  // 0.2.
  if (OptionWritten(kSpeTight)) {
    const double t = OptionReal(kSpeTight);
    if (!(t > 0.0)) RaiseError(1505, "TIGHT option", t, ">0");
    s.tightness = t;
  } else {
    s.tightness = 0.2;
  }
  s.lagType = OptionChoice(kSpeLagType);
  // The default is 0 for harmonic decay and 1 for geometric, so the lag type has to be read first.
  s.decay = OptionWritten(kSpeDecay) ? OptionReal(kSpeDecay) : (s.lagType == 1 ? 0.0 : 1.0);
  // MVECTOR gives a mean for each equation and wins over MEAN, which gives them all the same one,
  // 1 by default.
  if (OptionWritten(kSpeMvector)) {
    const double* means = VectorOption(kSpeMvector, nv);
    for (std::int32_t i = 0; i < nv; ++i) weight(i, nv) = means[i];
  } else {
    const double mean = OptionWritten(kSpeMean) ? OptionReal(kSpeMean) : 1.0;
    for (std::int32_t i = 0; i < nv; ++i) weight(i, nv) = mean;
  }
}

constexpr InstructionDeclaration kKfsetDeclaration{kCodeKfset,
                                                   "KFSET",
                                                   {typeid_::kListOf, typeid_::kElementArrayVarSymmetricReal},
                                                   ZOLT_OPTION_ROWS(KFSET_OPTIONS),
                                                   {{"VEC", "V"}}};

void ExecuteKFSET() {
  RequireOpen();
  SystemDefinition& s = System();
  // A system is described either by its equations or by its variables, and the larger count covers
  // both cases. KFSET therefore has to come after them.
  const std::int32_t n = std::max(s.EquationCount(), s.VariableCount());
  const bool known = OptionChoice(kKfsVariance) == 2;
  // Concentrating the variance out needs SCALE and CONSTANT, both on by default, with neither V
  // nor VARIANCE=KNOWN. With all defaults the flag is 1 and the return below skips the variance
  // card; NOSCALE makes the card necessary.
  s.varianceConcentrated =
      OptionSwitch(kKfsScale) && !known && !OptionWritten(kKfsV) && OptionSwitch(kKfsConstant) ? 1 : 0;
  // Marks the filter as not started, so the next KALMAN has to say where it begins.
  s.kalmanState = 1;
  if (OptionWritten(kKfsLikelihood)) {
    auto* lik = static_cast<MATRIX*>(OptionField(kKfsLikelihood));
    if (!lik) RaiseMissingObject();
    auto* data = static_cast<double*>(lik->Dimension(2, n));
    // KALMAN adds to these sums observation by observation, so they must start from zero.
    std::fill(data, data + 2 * static_cast<std::size_t>(n), 0.0);
    s.likelihoodMatrix = lik;
  }
  s.kalmanMatrices = MatrixList(kKfsName, n);
  if (s.varianceConcentrated) return;
  // V makes the variances constant even when CONSTANT is switched off, and its branch is tested
  // first for the same reason.
  s.constantVariances = OptionSwitch(kKfsConstant) || OptionWritten(kKfsV) ? 1 : 0;
  if (OptionWritten(kKfsV)) {
    const double* v = VectorOption(kKfsV, n);
    s.variances.assign(v, v + n);
  } else if (OptionSwitch(kKfsConstant)) {
    std::int32_t count = 0;
    const auto* v = static_cast<const double*>(ReadSupplementaryCard(n, count, typeid_::kReal, false));
    s.variances.assign(v, v + n);
  } else {
    // Without CONSTANT the card names one series for each equation, and KALMAN reads the variance
    // at the entry it processes. Extra series on the card are ignored, too few are an error.
    std::int32_t count = 0;
    const std::int32_t* numbers = ReadCardNumberList(0, count, typeid_::kSeriesReal, true);
    if (count < n) RaiseError(703, n, count);
    s.varianceSeries.clear();
    for (std::int32_t i = 0; i < n; ++i) {
      SERIES* series = SeriesByNumber(numbers[i]);
      if (!series) RaiseError(506);
      s.varianceSeries.push_back(series);
    }
  }
}

constexpr InstructionDeclaration kTvaryingDeclaration{kCodeTvarying,
                                                      "TVARYING",
                                                      {typeid_::kListOf, typeid_::kElementArrayVarSymmetricReal},
                                                      ZOLT_OPTION_ROWS(TVARYING_OPTIONS),
                                                      {}};

void ExecuteTVARYING() {
  RequireOpen();
  SystemDefinition& s = System();
  // The count is not judged here: END(SYSTEM) requires either no matrices or as many as there are
  // Kalman matrices.
  s.tvaryingMatrices = MatrixList(kTvaName, std::max(s.EquationCount(), s.VariableCount()));
}

constexpr InstructionDeclaration kEctDeclaration{
    kCodeEct, "ECT", {typeid_::kListOf, typeid_::kElementArrayEquation}, {}, {}};

void ExecuteECT() {
  RequireOpen();
  SystemDefinition& s = System();
  // Error correction is stored in the model, so a system opened without MODEL cannot take it.
  if (!s.model) RaiseError(1101);
  s.hasErrorCorrection = 1;
  s.errorCorrectionEquations = EquationListParameters();
}

constexpr InstructionDeclaration kEndsystemDeclaration{kCodeEndSystem, "END(SYSTEM)", {}, {}, {}};

void ExecuteENDSYSTEM() {
  RequireOpen();
  SystemDefinition& s = System();
  const bool noVariables = s.state < systemstate::kVariables;
  const std::int32_t nv = s.VariableCount();
  const auto tvaryingCount = static_cast<std::int32_t>(s.tvaryingMatrices.size());
  // Three variables without SPECIFY need one matrix; with a prior, or with two or more TVARYING
  // matrices, the equations no longer share theirs and three are needed.
  std::int32_t expected = std::max(s.EquationCount(), nv);
  // The equations of a plain VAR share their regressors, so one matrix
  // serves them all.
  if (s.priorType == priortype::kNone && !noVariables && tvaryingCount < 2) expected = 1;

  if (s.hasErrorCorrection) {
    if (noVariables) RaiseError(1102);
    const auto r = static_cast<std::int32_t>(s.errorCorrectionEquations.size());
    // There cannot be more error correction equations than variables in the system.
    if (r > nv) RaiseError(1115, nv, r);
    // The lags are replaced by the run from 1 to the largest, so 1 and 4 become 1, 2, 3, 4. This
    // has to come before the terms are counted and built from them.
    std::int32_t largest = 1;
    for (std::int32_t l : s.lags) largest = std::max(largest, l);
    s.lags.clear();
    for (std::int32_t l = 1; l <= largest; ++l) s.lags.push_back(l);
  }

  // Filled only when KFSET supplied none, and before the counts are compared, so the checks below
  // cover both cases.
  if (s.kalmanMatrices.empty())
    for (std::int32_t i = 0; i < expected; ++i) s.kalmanMatrices.push_back(NewKalmanMatrix());
  const auto kalmanCount = static_cast<std::int32_t>(s.kalmanMatrices.size());
  if (tvaryingCount != 0 && tvaryingCount != kalmanCount) RaiseError(1105, kalmanCount, tvaryingCount);
  if (kalmanCount != expected) RaiseError(1106, "KFSET", kalmanCount, expected);
  if (tvaryingCount > 1 && tvaryingCount != expected) RaiseError(1106, "TVARYING", tvaryingCount, expected);

  // Without VARIABLES the listed equations already have their terms. They only need to be defined,
  // and there is nothing to build.
  if (noVariables) {
    for (EQUATION* e : s.equations) e->CheckDefined(false);
    s.state = systemstate::kComplete;
    return;
  }

  // A single equation number is the start of a run: 5 with three variables gives equations 5, 6
  // and 7. With none listed the run starts at 1, and any other count that differs from the number
  // of variables is an error.
  if (!s.model && s.EquationCount() != nv) {
    std::int32_t first = 1;
    if (s.EquationCount() == 1) first = s.equations[0]->Number();
    else if (s.EquationCount() > 1) RaiseError(1108, s.EquationCount(), nv);
    if (first < 0) RaiseError(801, first);
    s.equations.clear();
    for (std::int32_t i = 0; i < nv; ++i) s.equations.push_back(EquationByNumber(first + i));
  }

  std::vector<RegressorTerm> det;
  if (!s.deterministicItems.empty()) {
    const auto n = static_cast<std::int32_t>(s.deterministicItems.size());
    // Expanded in two passes, because the array must have its full size before ExpandRegressorList
    // writes into it.
    det.resize(static_cast<std::size_t>(CountRegressorList(s.deterministicItems.data(), n)));
    ExpandRegressorList(s.deterministicItems.data(), n, det.data());
  }
  s.deterministicTermCount = static_cast<std::int32_t>(det.size());
  // Two lags of three variables and a constant make 2 * 3 + 1 = 7 terms.
  s.termsPerEquation = s.LagCount() * nv + s.deterministicTermCount;

  // A model gets new equations of its own, so building it does not overwrite numbered equations
  // that the user may hold.
  if (s.model) {
    s.equations.clear();
    for (std::int32_t i = 0; i < nv; ++i) {
      EQUATION* e = EQUATION::Create(-1);
      e->Register();
      s.equations.push_back(e);
    }
  }

  // The terms run by variable, then by lag, with the deterministic ones last: Y and Z with lags 1
  // and 2 and a constant give Y{1}, Y{2}, Z{1}, Z{2}, constant. Each equation receives the same
  // list in the same order, on which sharing one Kalman matrix rests.
  std::vector<RegressorTerm> terms;
  for (SERIES* v : s.variables)
    for (std::int32_t l : s.lags) terms.push_back({v, l});
  terms.insert(terms.end(), det.begin(), det.end());
  for (std::int32_t i = 0; i < nv; ++i) {
    EQUATION* e = s.equations[static_cast<std::size_t>(i)];
    e->SetTermCount(s.termsPerEquation);
    e->dependent = s.variables[static_cast<std::size_t>(i)];
    e->ResetSeries();
    for (std::int32_t t = 0; t < s.termsPerEquation; ++t) e->terms[t] = terms[static_cast<std::size_t>(t)];
  }

  // Only the types with relative weights have a table to show; a full prior leaves priorWeights at
  // zero.
  if (s.printPrior && s.priorType >= priortype::kSymmetric && s.priorType <= priortype::kCircular)
    PrintPriorSummary(s);
  s.state = systemstate::kComplete;

  if (s.model) {
    MODEL* model = s.model;
    // Carried across Reset so that the model keeps its registration while its old contents go.
    const std::int32_t registered = model->registered;
    model->Reset();
    model->registered = registered;
    for (std::int32_t i = 0; i < nv; ++i) {
      EQUATION* e = s.equations[static_cast<std::size_t>(i)];
      char name[64];
      // A model called VARM gives %M(VARM,1), %M(VARM,2) and so on. The name is cut at 16
      // characters, so a long model name can lose the closing part.
      FormatToBuffer(name, sizeof name, "%%M(%s,%d)", model->Name(), i + 1);
      name[16] = '\0';
      e->SetName(name);
      model->SetEquation(-1, e, nullptr);
    }
    if (s.hasErrorCorrection) {
      model->errorCorrection = 1;
      model->errorCorrectionCount = static_cast<std::int32_t>(s.errorCorrectionEquations.size());
      // The model gets its own permanent copy of the list, because the vector in the system
      // definition is cleared or refilled by later instructions.
      model->errorCorrectionEquations = static_cast<EQUATION**>(
          MemAllocPerm(s.errorCorrectionEquations.size(), sizeof(EQUATION*)));
      std::copy(s.errorCorrectionEquations.begin(), s.errorCorrectionEquations.end(),
                model->errorCorrectionEquations);
    }
  }
}
