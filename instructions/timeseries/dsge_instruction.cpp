// DSGE: a model of formulas with leads and lags, its steady state,
// linearisation into the canonical form and its solution as a state-space
// model y(t) = A y(t-1) + Z + F z(t).
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/dsge/dsge_canonical.h"
#include "estimation/dsge/dsge_model.h"
#include "estimation/dsge/dsge_solve.h"
#include "estimation/dsge/dsge_steady_state.h"
#include "estimation/optimization/diagnostic_trace.h"
#include "estimation/output/publish.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/operand_view.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/parameter_field.h"
#include "language/values/matrix_value.h"
#include "language/values/model_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

// The same rows produce the option enum and the rows of the declaration below, so an option is
// added or moved here and both follow.
#define DSGE_OPTIONS(X) \
  X(kDsgeModel, "MOD", typeid_::kModel, 0) \
  X(kDsgeInitial, "INI", typeid_::kVectorReal, 0) \
  X(kDsgeIters, "ITE", typeid_::kInteger, 50) \
  X(kDsgeCvcrit, "CVC", typeid_::kReal, 0) \
  X(kDsgeExpand, "EXP", kChoiceOption, 1, "NON LIN LOG") \
  X(kDsgeA, "A", typeid_::kVarRectangularReal, 0) \
  X(kDsgeF, "F", typeid_::kVarRectangularReal, 0) \
  X(kDsgeZ, "Z", typeid_::kVarVectorReal, 0) \
  X(kDsgeEtz, "ETZ", typeid_::kVarVectorRectangularReal, 0) \
  X(kDsgeCutoff, "CUT", typeid_::kReal, 0) \
  X(kDsgeSteady, "STE", typeid_::kVarVectorReal, 0) \
  X(kDsgeTrace, "TRA", kSwitchOption, 0) \
  X(kDsgeSolver, "SOL", kChoiceOption, 1, "LU SVD") \
  X(kDsgeAnalyze, "ANA", kChoiceOption, 1, "FUL OUT INP") \
  X(kDsgeForm, "FOR", kChoiceOption, 1, "SIM SEC FIR") \
  X(kDsgeComponents, "COM", typeid_::kVarVectorRectangularReal, 0) \
  X(kDsgeDefine, "DEF", typeid_::kEquationByAddress, 0) \
  X(kDsgeControls, "CON", typeid_::kInteger, 0) \
  X(kDsgeRoots, "ROO", typeid_::kVarVectorReal, 0) \
  X(kDsgeXss, "XSS", typeid_::kVarVectorReal, 0)
ZOLT_OPTION_ENUM(DsgeOption, DSGE_OPTIONS);

// Both enums number the words of their option from 1 in the order listed, so EXP=LOG reads as 3
// and ANA=INP as 3. Reordering the words in the table without changing these would select the
// wrong branch.
enum Expansion : int { kNone = 1, kLinear, kLog };
enum Analysis : int { kFull = 1, kOutput, kInput };

constexpr std::int32_t kDefaultIters = 50;
constexpr double kDefaultCriterion = 1e-5;
// Floor for CVC: a request of 1e-12, or of zero, is raised to 1e-10.
constexpr double kSmallestCriterion = 1e-10;

// A vector into the array an option names (nothing when absent).
void StoreVector(int option, const std::vector<double>& values) {
  StoreRectangular(OptionField(option), values.data(), static_cast<std::int32_t>(values.size()), 1);
}

// The REAL matrix of a view by columns.
std::vector<double> ViewValues(const OperandView& view) {
  std::vector<double> out(static_cast<std::size_t>(view.rows) * static_cast<std::size_t>(view.cols));
  // Column order is what the canonical form's arrays use, here and in WriteComponents.
  for (std::int32_t j = 0; j < view.cols; ++j)
    for (std::int32_t i = 0; i < view.rows; ++i)
      out[static_cast<std::size_t>(j) * static_cast<std::size_t>(view.rows) + i] = ViewReal(view, i, j);
  return out;
}

// The listed series and their starting values: 1 with logs, else 0; then
// INI; then each parameter's own value.
std::vector<SERIES*> ListedSeries(std::vector<double>& x, bool logs) {
  const int count = Interpreter().parameterCount;
  std::vector<SERIES*> series;
  for (int k = 1; k <= count; ++k) {
    SERIES* s = SeriesField(k);
    if (!s) RaiseMissingObject();
    series.push_back(s);
  }
  // With logs the default start is 1 because zero has no logarithm.
  x.assign(series.size(), logs ? 1.0 : 0.0);
  if (OptionWritten(kDsgeInitial)) {
    MATRIX* initial = OptionArray(kDsgeInitial);
    if (!initial) RaiseMissingObject();
    const OperandView view = MakeOperandView(initial);
    if (!view.data) RaiseError(601, initial->Name());
    // Lengths need not agree: three INI values for five series set the first three and leave the
    // other two at the default, while surplus values are ignored.
    const std::int32_t n = std::min<std::int32_t>(view.rows * view.cols, static_cast<std::int32_t>(x.size()));
    for (std::int32_t i = 0; i < n; ++i)
      x[static_cast<std::size_t>(i)] = view.cols == 1 ? ViewReal(view, i, 0) : ViewReal(view, 0, i);
  }
  // This pass runs last so that a value attached to a parameter overrides INI. Parameters count
  // from 1 and x from 0, hence k - 1. A parameter with no modifier, or whose modifier yields no
  // value, keeps what it had.
  for (int k = 1; k <= count; ++k) {
    const ParameterRecord& record = Parameter(k);
    if (record.modifierType == 0) continue;
    if (EvaluateFieldText(record.modifierType, record.modifier.pointer) <= 0) continue;
    const ValueCell& value = EvaluationResult();
    x[static_cast<std::size_t>(k - 1)] = value.typeId == typeid_::kInteger ? value.value.integer : value.value.real;
  }
  return series;
}

// The five components of COM: Gamma0, Gamma1, Pi, Psi, kappa.
DsgeCanonical ReadComponents() {
  // Used when the canonical form comes from the user instead of a model. All shapes are checked
  // before anything is copied, since the solver receives bare pointers and sizes.
  auto* com = static_cast<MATRIX*>(OptionField(kDsgeComponents));
  if (!com) RaiseError(210, "DSGE", "COMPONENTS");
  const OperandView list = MakeOperandView(com);
  if (!list.data || list.rows * list.cols < 5) RaiseError(601, com->Name());
  std::vector<OperandView> views;
  for (std::int32_t k = 1; k <= 5; ++k) {
    auto* m = static_cast<MATRIX*>(com->VectorElement(k));
    const OperandView view = MakeOperandView(m);
    if (!view.data) RaiseError(601, m ? m->Name() : com->Name());
    views.push_back(view);
  }
  DsgeCanonical c;
  // The rows of Gamma0 fix the number of states, and the other four components are measured
  // against it.
  const std::int32_t d = views[0].rows;
  // A negative cols accepts any width, and the message then repeats the actual width as the
  // expected one. With four states, a 3 x 2 Pi raises 605 with 4, 2, 3, 2.
  auto check = [&](const OperandView& v, std::int32_t rows, std::int32_t cols) {
    if (v.rows != rows || (cols >= 0 && v.cols != cols))
      RaiseError(605, static_cast<long>(rows), static_cast<long>(cols < 0 ? v.cols : cols), static_cast<long>(v.rows),
                 static_cast<long>(v.cols));
  };
  check(views[0], d, d);
  check(views[1], d, d);
  check(views[2], d, -1);
  check(views[3], d, -1);
  check(views[4], d, 1);
  c.states = d;
  // The widths of Pi and Psi are the only source for the numbers of expectational errors and
  // shocks.
  c.errors = views[2].cols;
  c.shocks = views[3].cols;
  c.gamma0 = ViewValues(views[0]);
  c.gamma1 = ViewValues(views[1]);
  c.third = ViewValues(views[2]);
  c.psi = ViewValues(views[3]);
  c.kappa = ViewValues(views[4]);
  return c;
}

// Stores the five components in the order ReadComponents expects. COM is dimensioned first,
// because the elements are addressed right after. Without COM it returns quietly, so the caller
// need not test for the option.
void WriteComponents(const DsgeCanonical& c) {
  auto* com = static_cast<MATRIX*>(OptionField(kDsgeComponents));
  if (!com) return;
  com->Dimension(5, 1);
  const std::int32_t d = c.states;
  StoreRectangular(com->VectorElement(1), c.gamma0.data(), d, d);
  StoreRectangular(com->VectorElement(2), c.gamma1.data(), d, d);
  StoreRectangular(com->VectorElement(3), c.third.data(), d, c.ThirdColumns());
  StoreRectangular(com->VectorElement(4), c.psi.data(), d, c.shocks);
  StoreRectangular(com->VectorElement(5), c.kappa.data(), d, 1);
}

// Options that were not given are passed on as they are, since storing into an absent array does
// nothing. The number of errors comes from the canonical form and sizes the forward matrices.
void WriteSolution(const DsgeSolution& s, std::int32_t errors) {
  const std::int32_t d = s.states;
  StoreRectangular(OptionField(kDsgeA), s.A.data(), d, d);
  StoreRectangular(OptionField(kDsgeF), s.F.data(), d, s.shocks);
  StoreVector(kDsgeZ, s.Z);
  StoreVector(kDsgeRoots, s.roots);
  if (auto* etz = static_cast<MATRIX*>(OptionField(kDsgeEtz))) {
    etz->Dimension(3, 1);
    // Without a forward part ETZ still gets its three positions, but nothing is stored in them
    // here.
    if (s.forward) {
      StoreRectangular(etz->VectorElement(1), s.loadings.data(), d, errors);
      StoreRectangular(etz->VectorElement(2), s.transition.data(), errors, errors);
      StoreRectangular(etz->VectorElement(3), s.shockLoadings.data(), errors, s.shocks);
    }
  }
}

// Common end of both routes, whether the canonical form was read from COM or built from a model.
// CUT falls back to 1.0, the unit circle, as the border between stable and unstable roots. With
// one unstable root and two expectational errors, warning 3320 is given and the solution is still
// written.
void Solve(const DsgeCanonical& c) {
  DsgeSolution solution;
  SolveDsgeQZ(c.states, c.errors, c.shocks, c.gamma0.data(), c.gamma1.data(), c.third.data(), c.psi.data(),
              c.kappa.data(), OptionRealValue(kDsgeCutoff, 1.0), DiagnosticTrace, solution);
  // Each expectational error is pinned down by one unstable root; with
  // fewer, any solution of the stable block will do and A is one of them.
  if (solution.unstable < c.errors)
    ReportWarning(3320, static_cast<long>(solution.unstable), static_cast<long>(c.errors));
  WriteSolution(solution, c.errors);
}

}  // namespace

constexpr InstructionDeclaration kDsgeDeclaration{kCodeDsge,
                                                  "DSGE",
                                                  {typeid_::kListWithModifiers, typeid_::kSeriesReal, typeid_::kReal},
                                                  ZOLT_OPTION_ROWS(DSGE_OPTIONS),
                                                  {},
                                                  {},
                                                  {"DEF"}};

// Runs in stages that later ones depend on: starting values, model set-up, steady state,
// linearisation, then solution. ANA decides where to enter and leave. INP goes straight to the
// solver with the matrices in COM, OUT stops once the components are written, and FUL goes through
// to the solution.
void ExecuteDSGE() {
  if (OptionChoice(kDsgeAnalyze) == kInput) {
    Solve(ReadComponents());
    return;
  }
  auto* model = static_cast<MODEL*>(OptionField(kDsgeModel));
  if (!model) RaiseError(210, "DSGE", "MODEL");
  const std::int32_t expansion = OptionChoice(kDsgeExpand);
  const bool logs = expansion == kLog;
  std::vector<double> x;
  const std::vector<SERIES*> series = ListedSeries(x, logs);
  // The model needs one equation per listed series; three equations with four series raise 1312
  // before the model is set up.
  if (model->EquationCount() != static_cast<std::int32_t>(series.size()))
    RaiseError(1312, static_cast<long>(model->EquationCount()), static_cast<long>(series.size()));
  DsgeModel dsge;
  SetUpDsgeModel(*model, series, dsge);

  // With EXP=NON no steady state is sought: x keeps its starting values, and STE, %CVCRIT and
  // %CONVERGED are not written.
  if (expansion != kNone) {
    DsgeSteadyOptions options;
    options.iterations = OptionWritten(kDsgeIters) ? OptionInteger(kDsgeIters) : kDefaultIters;
    options.criterion = std::max(OptionRealValue(kDsgeCvcrit, kDefaultCriterion), kSmallestCriterion);
    options.logs = logs;
    options.svd = OptionChoice(kDsgeSolver) == 2;
    options.trace = OptionSwitch(kDsgeTrace);
    const DsgeSteadyResult result = SolveDsgeSteadyState(dsge, x, options);
    // Failure to converge is only a warning. The last x is still stored and used for the
    // linearisation, so %CONVERGED is what tells a program the difference.
    if (!result.converged) ReportWarning(1314, static_cast<long>(options.iterations), result.change);
    PublishReservedReal("%CVCRIT", result.change);
    PublishReservedInteger("%CONVERGED", result.converged ? 1 : 0);
    StoreVector(kDsgeSteady, x);
  }

  DsgeLinearOptions linear;
  const bool full = OptionChoice(kDsgeAnalyze) == kFull;
  // FUL ignores FOR and takes the kSim form, the one handed on to Solve. Otherwise the choice
  // number is cast directly, so the words of FOR must stay in step with the DsgeForm values.
  linear.form = full ? DsgeForm::kSim : static_cast<DsgeForm>(OptionChoice(kDsgeForm));
  linear.trailing = OptionWritten(kDsgeControls) ? OptionInteger(kDsgeControls) : 0;
  linear.logs = logs;
  DsgeCanonical canonical;
  BuildDsgeCanonical(dsge, x, linear, canonical);
  // Placed before the early return so that COM is filled for OUT as well as for FUL.
  WriteComponents(canonical);
  if (DiagnosticTrace) {
    const std::int32_t d = canonical.states;
    PublishReservedRectangular("%VECMPI", canonical.gamma0.data(), d, d);
    PublishReservedRectangular("%VECMALPHA", canonical.gamma1.data(), d, d);
    PublishReservedRectangular("%COEFF", canonical.third.data(), d, canonical.ThirdColumns());
    PublishReservedRectangular("%PRIOR", canonical.psi.data(), d, canonical.shocks);
  }
  // A, F, Z, ROO, ETZ and XSS are left untouched when only the components were wanted.
  if (!full) return;
  Solve(canonical);
  StoreVector(kDsgeXss, canonical.steady);
}
