// SUM, EXC and TEST: a linear combination or function of the coefficients
// of the last regression with its standard error, and Wald tests that
// chosen coefficients are zero or equal given values.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/messages/errors.h"
#include "core/report/number_formatter.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/optimization/parmset.h"
#include "estimation/output/last_regression.h"
#include "estimation/output/publish.h"
#include "estimation/regressors/lag_list_print.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/coefficient_selection.h"
#include "instructions/regression/regression_instructions.h"
#include "instructions/regression/test_statistic.h"
#include "language/expressions/derivative_evaluator.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/opcodes.h"
#include "language/interpreter/supplementary_cards.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/type_table.h"
#include "numerics/distributions/chi_squared.h"
#include "numerics/distributions/student_t.h"
#include "numerics/matrix/sym_packed_products.h"

namespace {

#define SUM_OWN_OPTIONS(X) \
  X(kSumEntries, "ENT", typeid_::kInteger, 0) \
  X(kSumAll, "ALL", kSwitchOption, 0) \
  X(kSumVector, "VEC", typeid_::kVectorReal, 0) \
  X(kSumValue, "VAL", typeid_::kReal, 0) \
  X(kSumNumeric, "NUM", kSwitchOption, 0) \
  X(kSumParmset, "PAR", typeid_::kParmset, 0) \
  X(kSumDerivatives, "DER", typeid_::kVarVectorReal, 0)
// Numbering starts at testoption::kLeadingCount because SUM_OPTIONS puts the shared test options
// first. The enum and the declaration rows expand from the same list, so a new row shifts both
// together. EXC and TEST follow the same pattern.
ZOLT_OPTION_ENUM_AFTER(SumOption, SUM_OWN_OPTIONS, testoption::kLeadingCount);
#define SUM_OPTIONS(X) TEST_STATISTIC_OPTIONS(X) SUM_OWN_OPTIONS(X)
#define EXC_OWN_OPTIONS(X) \
  X(kExcEntries, "ENT", typeid_::kInteger, 0) \
  X(kExcAll, "ALL", kSwitchOption, 0)
ZOLT_OPTION_ENUM_AFTER(ExcOption, EXC_OWN_OPTIONS, testoption::kLeadingCount);
#define EXC_OPTIONS(X) TEST_STATISTIC_OPTIONS(X) EXC_OWN_OPTIONS(X)
#define TEST_OWN_OPTIONS(X) \
  X(kTestCoeffs, "COE", typeid_::kVectorReal, 0) \
  X(kTestCovmat, "COV", typeid_::kSymmetricReal, 0) \
  X(kTestEntries, "ENT", typeid_::kInteger, 0) \
  X(kTestAll, "ALL", kSwitchOption, 0) \
  X(kTestVector, "VEC", typeid_::kVectorReal, 0) \
  X(kTestZeros, "ZER", kSwitchOption, 0)
ZOLT_OPTION_ENUM_AFTER(TestOption, TEST_OWN_OPTIONS, testoption::kLeadingCount);
#define TEST_OPTIONS(X) TEST_STATISTIC_OPTIONS(X) TEST_OWN_OPTIONS(X)

// %BETA holding the saved coefficients, so that an expression written in it
// is a function of them; its elements are the derivative targets.
double* CoefficientTargets(const RegWork& w) {
  SymbolEntry entry{};
  if (!LookupSymbol("%BETA", &entry, symbolscope::kGlobal) || !entry.object) RaiseError(1401);
  auto* beta = static_cast<MATRIX*>(entry.object);
  // Redimensioned to one element per coefficient of this regression, so element i pairs with
  // w.coefficients[i]. The caller perturbs or differentiates through the returned pointer.
  auto* data = static_cast<double*>(beta->Dimension(w.regressorCount, 1));
  for (std::int32_t i = 0; i < w.regressorCount; ++i) data[i] = w.coefficients[i];
  return data;
}

// An integer result is widened to double. Any other type that is not real becomes NA instead of
// being read from the wrong member of the cell.
double RealResult(int type) {
  const ValueCell& r = EvaluationResult();
  if (type == typeid_::kReal) return r.value.real;
  if (type == typeid_::kInteger) return r.value.integer;
  return NAValue;
}

double Evaluate(const std::int32_t* block) {
  // EvaluateExpression reports the result type here, and RealResult needs it to pick the member to
  // read.
  int type = 0;
  EvaluateExpression(type, ExpressionBlock{block});
  return RealResult(type);
}

// The value of the expression and its gradient g by the coefficients.
double ExpressionGradient(const RegWork& w, const std::int32_t* block, double scale, double* g) {
  // Each target is the address of a variable the expression reads, in coefficient order. Target i
  // must belong to coefficient i, since both the step size and g[i] use that position.
  const std::int32_t nreg = w.regressorCount;
  std::vector<double*> targets;
  if (OptionWritten(kSumParmset)) {
    auto* set = static_cast<PARMSET*>(OptionField(kSumParmset));
    ParmsetTargets t;
    CollectParmsetTargets(set, &t);
    // Checked before anything is scattered, so a parameter set of the wrong size stops with error
    // 909 while its variables are still untouched.
    if (static_cast<std::int32_t>(t.targets.size()) != nreg)
      RaiseError(909, static_cast<std::int32_t>(t.targets.size()), nreg);
    // The derivatives are taken at the saved estimates, so the parameters receive those values
    // before the expression is evaluated.
    ScatterParameters(set, t, w.coefficients);
    targets = t.targets;
  } else {
    double* beta = CoefficientTargets(w);
    for (std::int32_t i = 0; i < nreg; ++i) targets.push_back(beta + i);
  }
  if (OptionSwitch(kSumNumeric)) {
    // The central value is taken before any target is moved.
    const double f0 = Evaluate(block);
    for (std::int32_t i = 0; i < nreg; ++i) {
      // The step is a ten-thousandth of the coefficient's standard error, which fits it to the
      // precision of the estimate and not to its size. A variance of 4 with scale 1 gives h =
      // 0.0002.
      const double h = 1e-4 * std::sqrt(PackedAt(w.covariance, i, i) * scale);
      // Written as a negation so that a NaN step, from a negative variance, is caught along with
      // zero. A coefficient with zero variance would otherwise divide by zero below, and it adds
      // nothing to the variance anyway.
      if (!(h > 0.0)) {
        g[i] = 0.0;
        continue;
      }
      // The target is moved up, then down, and put back before the next coefficient, so each
      // partial derivative changes one variable alone.
      double* x = targets[static_cast<std::size_t>(i)];
      const double b = w.coefficients[i];
      *x = b + h;
      const double up = Evaluate(block);
      *x = b - h;
      const double down = Evaluate(block);
      *x = b;
      // The central difference (up - down) / (2h). For b squared at b = 3 with h = 0.01 it is
      // (9.0601 - 8.9401) / 0.01 * 0.5 = 6.
      g[i] = (up - down) / h * 0.5;
    }
    return f0;
  }
  // The evaluator identifies the variables to differentiate by address, so the seeds are the same
  // pointers the expression reads. One evaluation gives both the value and all nreg partials.
  std::vector<const void*> seeds(targets.begin(), targets.end());
  GradientEvaluation gradient(seeds.data(), nreg);
  gradient.Evaluate(ExpressionBlock{block});
  for (std::int32_t i = 0; i < nreg; ++i) g[i] = gradient.Partials()[i];
  return gradient.Value();
}

}  // namespace

constexpr InstructionDeclaration kSumDeclaration{
    kCodeSummarize, "SUMMARIZE", {typeid_::kSecondFormulaReal}, ZOLT_OPTION_ROWS(SUM_OPTIONS), {}};

// Every form of input is reduced to a weight vector g over all coefficients. The variance is then
// g'Vg times the scale, which is exact for a linear combination and the delta method for a
// nonlinear expression.
void ExecuteSUM() {
  const bool expression = FieldGiven(1);
  const bool vector = OptionWritten(kSumVector);
  const bool all = OptionSwitch(kSumAll);
  const RegWork& w = UsableLastRegression(vector || all || expression ? 2 : 8);
  const std::int32_t nreg = w.regressorCount;
  // The stored covariance lacks this factor, so both the variance and the numeric step have to
  // multiply by it.
  const double scale = StoredCovarianceScale();

  // The gradient: the DER array when given.
  double* g = nullptr;
  std::vector<double> own;
  if (OptionWritten(kSumDerivatives)) {
    auto* der = static_cast<MATRIX*>(OptionField(kSumDerivatives));
    // g points straight into the DER array, so whatever fills g below is also what the user gets
    // back. With a weight vector or a list of terms the array holds the weights.
    g = static_cast<double*>(AllocateMatrixData(der, nreg, 1, CurrentTypeTable().FindOrAdd(storagemode::kVector,
                                                                                           typeid_::kReal)));
  } else {
    // The spare element keeps the pointer valid when there are no coefficients.
    own.assign(static_cast<std::size_t>(nreg) + 1, 0.0);
    g = own.data();
  }
  double f0 = 0.0;
  std::vector<std::int32_t> chosen;
  if (expression) {
    std::int32_t* block = CompileFieldText(Parameter(1).type, Parameter(1).value.pointer);
    // A copy of our own: marked as running, so both evaluators take it.
    std::int32_t& first = block[ExpressionBlock::kHeaderWords];
    if (first == op::kFormula) first = op::kFormulaRunning;
    f0 = ExpressionGradient(w, block, scale, g);
  } else if (vector) {
    auto* v = static_cast<MATRIX*>(OptionField(kSumVector));
    // The weights must cover the whole regression, one per coefficient, zeros included.
    const auto* weights = static_cast<const double*>(RequireMatrix(v).GetDataChecked(nreg, 1));
    for (std::int32_t i = 0; i < nreg; ++i) g[i] = weights[i];
  } else {
    // ALL takes precedence and no card is read. Without ENTRIES the limit is 0, which reads the
    // card without a limit.
    chosen = all ? AllCoefficients(nreg) : ReadTermIndices(OptionWritten(kSumEntries) ? OptionInteger(kSumEntries) : 0);
    for (std::int32_t i = 0; i < nreg; ++i) g[i] = 0.0;
    // Assigned, not added, so a term listed twice still has weight 1. Choosing positions 1 and 3
    // of four gives g = (0, 1, 0, 1), and the value below is b1 + b3.
    for (std::int32_t i : chosen) g[i] = 1.0;
  }

  // For that choice this is V11 + V33 + 2 V13. With 0.04, 0.09 and -0.02 at scale 1 the variance
  // is 0.09 and the standard error 0.3.
  double variance = SymPackedQuadForm(w.covariance, g, nreg) * scale;
  double se = 0.0;
  // Rounding can leave a singular quadratic form slightly negative, and NaN also fails this test.
  // Both are published as a variance of 0.
  if (variance > 0.0) se = std::sqrt(variance);
  else variance = 0.0;
  double value = 0.0;
  // VALUE replaces only the numerator. The standard error still comes from g, so the caller can
  // supply a value computed elsewhere together with its derivatives.
  const bool given = OptionWritten(kSumValue);
  if (given) value = OptionReal(kSumValue);
  else if (expression) value = f0;
  else for (std::int32_t i = 0; i < nreg; ++i) value += g[i] * w.coefficients[i];
  // With no standard error the ratio is undefined, and t is set to 0, the least significant
  // outcome.
  const double t = se > 0.0 ? value / se : 0.0;
  // The square of a standard normal is chi-squared with one degree of freedom, so the second form
  // is also two-tailed: t = 1.96 gives 3.84 and a level near 0.05.
  const double level = TestUsesFForm() ? TTestTwoTailed(t, w.degreesOfFreedom) : ChiSquaredTail(t * t, 1);

  if (OptionSwitch(testoption::kPrint)) {
    if (OptionWritten(testoption::kTitle)) PrintOutput("\n%s\n", TestTitle());
    else if (expression || given) PrintOutput("\nSummary of Function of Coefficients\n");
    else PrintOutput("\nSummary of Linear Combination of Coefficients\n");
    // Only the ALL and card forms fill chosen, so only they have terms to list.
    if (vector || expression) {
      PrintOutput("\n");
    } else {
      const std::vector<RegressorTerm> terms = TermsAt(w, chosen);
      PrintLagList(terms.data(), static_cast<std::int32_t>(terms.size()));
    }
    char format[16];
    // One format is chosen for both numbers so that value and standard error print alike. Each %Y
    // below takes this format followed by its number.
    ChooseFixedFormatV(10, format, value, se);
    PrintOutput("Value%16t%Y%36tt-Statistic%54t%12.5lg\n", format, value, t);
    PrintOutput("Standard Error  %Y%36tSignif Level%57t%9.7lf\n\n", format, se, level);
  }
  // Outside the print block, so the results are available to later instructions when printing is
  // off.
  PublishReservedReal("%SUMLC", value);
  PublishReservedReal("%VARLC", variance);
  PublishReservedReal("%CDSTAT", t);
  PublishReservedReal("%SIGNIF", level);
}

constexpr InstructionDeclaration kExcDeclaration{
    kCodeExclude, "EXCLUDE", {}, ZOLT_OPTION_ROWS(EXC_OPTIONS), {{"WHO", "ALL"}}};

void ExecuteEXC() {
  const RegWork& w = UsableLastRegression(8);
  const std::vector<std::int32_t> index = OptionSwitch(kExcAll)
                                              ? AllCoefficients(w.regressorCount)
                                              : ReadTermIndices(OptionWritten(kExcEntries) ? OptionInteger(kExcEntries) : 0);
  // The null values pointer means that every hypothesised value is zero and also asks for the
  // heading and the term list.
  RunCoefficientTest(index, w.coefficients, w.covariance, nullptr, TestTitle());
}

constexpr InstructionDeclaration kTestDeclaration{
    kCodeTest, "TEST", {}, ZOLT_OPTION_ROWS(TEST_OPTIONS), {{"WHO", "ALL"}}};

// Builds three matching pieces: index, values in the same order as index, and the b and V they
// refer to. RunCoefficientTest pairs values[i] with index[i], so any filtering must keep both in
// step.
void ExecuteTEST() {
  const RegWork& w = UsableLastRegression(0);
  const std::int32_t nreg = w.regressorCount;
  std::vector<std::int32_t> index;
  if (OptionSwitch(kTestAll)) {
    index = AllCoefficients(nreg);
  } else {
    std::int32_t count = 0;
    const std::int32_t limit = OptionWritten(kTestEntries) ? OptionInteger(kTestEntries) : 0;
    const std::int32_t* numbers = ReadCardNumberList(limit, count, typeid_::kInteger, true);
    // Copied because the list is const and the conversion to zero-based positions works in place.
    index.assign(numbers, numbers + count);
    ToCoefficientIndices(index, nreg);
  }
  std::vector<double> values;
  if (OptionWritten(kTestVector)) {
    auto* v = static_cast<MATRIX*>(OptionField(kTestVector));
    // This vector is addressed by coefficient, not by place in the choice. With index {1, 3} and
    // the vector (9, 0.5, 9, NA), kept is {1} and values is {0.5}.
    const auto* hypothesis = static_cast<const double*>(RequireMatrix(v).GetDataChecked(nreg, 1));
    // A coefficient whose hypothesised value is NA takes no part.
    std::vector<std::int32_t> kept;
    for (std::int32_t i : index)
      if (!IsNA(hypothesis[i])) {
        kept.push_back(i);
        values.push_back(hypothesis[i]);
      }
    // The reduced index also lowers the number of restrictions passed on to the test.
    index = kept;
  } else if (OptionSwitch(kTestZeros)) {
    // A real array of zeros where EXC passes null, so the test is the same but no term list is
    // printed.
    values.assign(index.size(), 0.0);
  } else {
    std::int32_t count = 0;
    const auto* card = static_cast<const double*>(
        ReadSupplementaryCard(static_cast<std::int32_t>(index.size()), count, typeid_::kReal, false));
    // Card values pair with the chosen coefficients in the order these were listed, unlike the
    // vector above.
    values.assign(card, card + count);
    // A short card leaves its last hypotheses at zero: three coefficients and the values 1 and 0.5
    // give (1, 0.5, 0).
    values.resize(index.size(), 0.0);
  }
  const double* V = w.covariance;
  // A replacement covariance spans the whole regression even when few coefficients are tested,
  // because index still holds regression positions. The same goes for the coefficients below, and
  // either can be replaced alone.
  if (OptionWritten(kTestCovmat))
    V = static_cast<const double*>(RequireMatrix(static_cast<MATRIX*>(OptionField(kTestCovmat))).GetDataChecked(nreg, nreg));
  const double* b = w.coefficients;
  if (OptionWritten(kTestCoeffs))
    b = static_cast<const double*>(RequireMatrix(static_cast<MATRIX*>(OptionField(kTestCoeffs))).GetDataChecked(nreg, 1));
  RunCoefficientTest(index, b, V, values.data(), TestTitle());
}
