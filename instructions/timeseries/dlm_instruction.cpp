// DLM: a state-space model written with matrices and formulas, filtered,
// smoothed, simulated or controlled over a range by the state-space engine.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/state_space/kalman_work.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/dlm_estimation.h"
#include "instructions/timeseries/dlm_model.h"
#include "instructions/timeseries/dlm_outputs.h"
#include "instructions/timeseries/timeseries_instructions.h"
#include "language/expressions/entry_blocks.h"
#include "language/expressions/entry_formula.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/field_values.h"
#include "language/expressions/operand_view.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/statements/option_value.h"
#include "language/values/dlm_record.h"
#include "language/values/matrix_value.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"

namespace {

// Each row gives an option's slot name, key, type, default and, for a choice, its words. The words
// stand in the order of the codes the program tests: MET's default 8 picks the eighth word, SOL,
// which is kDlmSolve, so inserting a word in the middle shifts every later code.
#define DLM_OPTIONS(X) \
  X(kDlmOptPrint, "PRI", kSwitchOption, 1) \
  X(kDlmOptVcv, "VCV", kSwitchOption, 0) \
  X(kDlmOptTitle, "TIT", typeid_::kString, 0) \
  X(kDlmOptType, "TYP", kChoiceOption, 1, "FIL SMO CON SIM CSI") \
  X(kDlmOptA, "A", typeid_::kFormulaRectangularReal, 0) \
  X(kDlmOptB, "B", typeid_::kFormulaRectangularReal, 0) \
  X(kDlmOptC, "C", typeid_::kFormulaRectangularReal, 0) \
  X(kDlmOptY, "Y", typeid_::kFormulaVectorReal, 0) \
  X(kDlmOptSW, "SW", typeid_::kFormulaSymmetricReal, 0) \
  X(kDlmOptSV, "SV", typeid_::kFormulaSymmetricReal, 0) \
  X(kDlmOptF, "F", typeid_::kFormulaRectangularReal, 0) \
  X(kDlmOptSX0, "SX0", typeid_::kFormulaSymmetricReal, 0) \
  X(kDlmOptX0, "X0", typeid_::kFormulaVectorReal, 0) \
  X(kDlmOptQ, "Q", typeid_::kFormulaSymmetricReal, 0) \
  X(kDlmOptR, "R", typeid_::kFormulaSymmetricReal, 0) \
  X(kDlmOptZ, "Z", typeid_::kFormulaVectorReal, 0) \
  X(kDlmOptMU, "MU", typeid_::kFormulaVectorReal, 0) \
  X(kDlmOptDiscount, "DIS", typeid_::kFormulaVectorReal, 0) \
  X(kDlmOptPresample, "PRE", kChoiceOption, 2, "ERG X0 X1 DIF") \
  X(kDlmOptExact, "EXA", kSwitchOption, 0) \
  X(kDlmOptFree, "FRE", kSwitchOption, 0) \
  X(kDlmOptSH0, "SH0", typeid_::kFormulaSymmetricReal, 0) \
  X(kDlmOptG, "G", typeid_::kRectangularReal, 0) \
  X(kDlmOptSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kDlmOptVhat, "VHA", typeid_::kVarSeriesVectorReal, 0) \
  X(kDlmOptSvhat, "SVH", typeid_::kVarSeriesSymmetricReal, 0) \
  X(kDlmOptWhat, "WHA", typeid_::kVarSeriesVectorReal, 0) \
  X(kDlmOptSwhat, "SWH", typeid_::kVarSeriesSymmetricReal, 0) \
  X(kDlmOptYhat, "YHA", typeid_::kVarSeriesVectorReal, 0) \
  X(kDlmOptGain, "GAI", typeid_::kVarSeriesRectangularReal, 0) \
  X(kDlmOptLik, "LIK", typeid_::kSeriesRealByAddress, 0) \
  X(kDlmOptSig, "SIG", typeid_::kSeriesRealByAddress, 0) \
  X(kDlmOptDfh, "DFH", typeid_::kSeriesRealByAddress, 0) \
  X(kDlmOptCondition, "CON", typeid_::kInteger, 0) \
  X(kDlmOptScale, "SCA", kSwitchOption, 0) \
  X(kDlmOptVariance, "VAR", kChoiceOption, 1, "KNO CON CHI") \
  X(kDlmOptPdf, "PDF", typeid_::kReal, 0) \
  X(kDlmOptPsc, "PSC", typeid_::kReal, 0) \
  X(kDlmOptVdi, "VDI", typeid_::kFormulaReal, 0) \
  X(kDlmOptParmset, "PAR", typeid_::kParmset, 0) \
  X(kDlmOptIterations, "ITE", typeid_::kInteger, 100) \
  X(kDlmOptCvc, "CVC", typeid_::kReal, 0) \
  X(kDlmOptTrace, "TRA", kSwitchOption, 0) \
  X(kDlmOptSubiterations, "SUB", typeid_::kInteger, 30) \
  X(kDlmOptMethod, "MET", kChoiceOption, 8, "BFG SIM GEN ANN GA CG GAU SOL") \
  X(kDlmOptPmethod, "PME", kChoiceOption, 2, "BFG SIM GEN ANN GA CG GAU") \
  X(kDlmOptPiterations, "PIT", typeid_::kInteger, 0) \
  X(kDlmOptHessian, "HES", typeid_::kSymmetricReal, 0) \
  X(kDlmOptStart, "STA", typeid_::kFormulaAny, 0) \
  X(kDlmOptReject, "REJ", typeid_::kFormulaReal, 0) \
  X(kDlmOptOnly, "ONL", typeid_::kFormulaReal, 0) \
  X(kDlmOptEstimate, "EST", typeid_::kFormulaReal, 0) \
  X(kDlmOptLimit, "LIM", typeid_::kInteger, 0) \
  X(kDlmOptSave, "SAV", typeid_::kVarDlm, 0) \
  X(kDlmOptGet, "GET", typeid_::kDlm, 0) \
  X(kDlmOptT0, "T0", typeid_::kReal, 0) \
  X(kDlmOptFpr, "FPR", typeid_::kFunctionTwoToReal, 0) \
  X(kDlmOptFpo, "FPO", typeid_::kFunctionFourToReal, 0) \
  X(kDlmOptFsp, "FSP", typeid_::kFunctionFourToReal, 0)
// The enum and the rows in kDlmDeclaration expand the same list, so a slot number and its declared
// row cannot drift apart.
ZOLT_OPTION_ENUM(DlmOption, DLM_OPTIONS);

// The option slot of each item of the saved model, and its name.
constexpr int kItemOption[kDlmItemCount] = {kDlmOptA,  kDlmOptB,  kDlmOptC, kDlmOptF,  kDlmOptY,   kDlmOptSW,  kDlmOptSV,      kDlmOptSX0,
                                            kDlmOptX0, kDlmOptQ,  kDlmOptR, kDlmOptZ,  kDlmOptMU,  kDlmOptSH0, kDlmOptDiscount};
// Parallel to kItemOption and kItemInput: all three are indexed by the same item number, so a new
// item needs its entry at the same place in each, and in the shape table of SizeItems.
constexpr const char* kItemName[kDlmItemCount] = {"A", "B", "C",  "F", "Y",  "SW",  "SV",      "SX0",
                                                  "X0", "Q", "R", "Z", "MU", "SH0", "Discount"};
constexpr int kItemInput[kDlmItemCount] = {kInA, kInB, kInC, kInF,  kInY,  kInSW,  kInSV,       kInSX0,
                                           kInX0, kInQ, kInR, kInZ, kInMU, kInSH0, kInDiscount};

// Both numbers are passed even when the pattern has one place, since printf formatting ignores
// surplus arguments. Text beyond 63 characters is cut.
std::string Format(const char* pattern, std::int32_t a, std::int32_t b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, static_cast<int>(a), static_cast<int>(b));
  return text;
}

static_assert(kDlmItemCount == kDlmSavedBlocks, "a DLM value keeps one block per expression");

// SAVE keeps the compiled expressions of the model in the DLM value.
void SaveModel(void* record, const DlmItem* items) {
  // Blocks go in by item number and ReadItems takes them out by the same number, so the item order
  // is part of what a saved value means. An item that was not given goes in as null.
  std::int32_t* blocks[kDlmItemCount];
  for (int i = 0; i < kDlmItemCount; ++i) blocks[i] = items[i].words;
  SaveDlmBlocks(record, blocks);
}

// The expressions of the model: from GET's value, else from the options.
void ReadItems(DlmItem* items) {
  // GET replaces the model as a whole: once it supplies a record, the options A, B, C and so on
  // are not compiled, even for items the record lacks. A null record falls back to the options.
  void* record = OptionWritten(kDlmOptGet) ? OptionField(kDlmOptGet) : nullptr;
  const DlmSavedBlocks* saved = record ? SavedDlmBlocks(record) : nullptr;
  for (int i = 0; i < kDlmItemCount; ++i) {
    items[i].name = kItemName[i];
    // The block is copied first, so the preparation below is applied to the copy and not to the
    // block held in the DLM value.
    if (record) items[i].words = saved && saved->blocks[i] ? CopyBlockToTemporary(saved->blocks[i]) : nullptr;
    else items[i].words = CompileOption(kItemOption[i]);
    DlmPrepareItem(items[i]);
  }
}

// The dimensions of an item's value at the start entry.
bool Shape(const DlmItem& item, std::int32_t entry, std::int32_t& rows, std::int32_t& cols) {
  // An item that was not given reports 0 x 0 and false. Otherwise the formula is evaluated with no
  // destination, for its dimensions alone, so it must already be computable at this entry.
  rows = cols = 0;
  if (!item.words) return false;
  DlmEvaluate(item.words, entry, nullptr, 0, rows, cols);
  return true;
}

// As the checks below fix them: n states, k columns of B, p observables, r columns of F (n without
// F), g rows of G, and the length of the discount, 1 or n.
struct Dimensions {
  std::int32_t n = 0, k = 0, p = 0, r = 0, g = 0, discount = 1;
};

// The model's dimensions, with the errors of shapes that do not fit.
Dimensions CheckDimensions(DlmItem* items, std::int32_t t0, int type, int presample, MATRIX* G) {
  // The order of the tests matters: n comes from the first of A, F, SW, C, X0 and SX0 that is
  // given, and the matrices checked after that are held to it.
  Dimensions d;
  std::int32_t rows, cols;
  const bool hasA = Shape(items[kDlmA], t0, rows, cols);
  if (hasA) {
    if (rows != cols) RaiseError(603, rows, cols, "DLM-A matrix", "NxN");
    d.n = rows;
  }
  const bool hasF = Shape(items[kDlmF], t0, rows, cols);
  if (hasF) {
    if (hasA && rows != d.n) RaiseError(603, rows, cols, "DLM-F matrix", Format("%dx* to match A", d.n));
    d.r = cols;
    if (!hasA) d.n = rows;
  }
  const bool hasSW = Shape(items[kDlmSW], t0, rows, cols);
  if (hasSW) {
    if (d.n == 0) d.n = rows;
    // F maps r shocks into n states, so SW is r x r beside it: a 4 x 2 F wants a 2 x 2 SW. Without
    // F the shocks are the states' own and SW is n x n.
    const std::int32_t want = hasF ? d.r : d.n;
    if (rows != want || cols != want)
      RaiseError(603, rows, cols, "DLM-SW matrix",
                 hasF ? Format("%dx%d to match F", want, want) : Format("%dx%d to match A", want, want));
  }
  const bool hasY = Shape(items[kDlmY], t0, rows, cols);
  if (hasY) d.p = std::max(rows, cols);
  const bool hasC = Shape(items[kDlmC], t0, rows, cols);
  if (hasC) {
    // A single row is ambiguous. With one observable in Y, a 1 x 3 C is read as a transposed
    // column and gives n = 3; otherwise its rows count the states.
    if (d.n == 0) d.n = rows == 1 && d.p == 1 ? cols : rows;
    // Without Y, C itself gives p: for n = 3, a 3 x 2 C means two observables and a 1 x 3 C means
    // one. Other shapes get a p here only to fail the fit test that follows.
    if (!hasY) d.p = rows == d.n ? cols : (rows == 1 && cols == d.n ? 1 : cols);
    const bool fits = (rows == d.n && cols == d.p) || (d.p == 1 && rows == 1 && cols == d.n);
    if (!fits) RaiseError(603, rows, cols, "DLM-C matrix", Format("%dx%d to match A and Y", d.n, d.p));
  }
  // Last resorts, evaluated only while n is still 0. X0 may be a row or a column, hence the larger
  // dimension.
  if (d.n == 0 && Shape(items[kDlmX0], t0, rows, cols)) d.n = std::max(rows, cols);
  if (d.n == 0 && Shape(items[kDlmSX0], t0, rows, cols)) d.n = rows;
  if (d.n == 0) RaiseError(210, "DLM", "A, F, SW or C to give the number of states");
  // This has to wait until n is final, because C, X0 or SX0 may have been the one to supply it.
  if (!hasF) d.r = d.n;
  if (Shape(items[kDlmB], t0, rows, cols)) {
    if (rows != d.n) RaiseError(603, rows, cols, "DLM-B matrix", Format("%dxP to match A", d.n));
    d.k = cols;
  }
  if (Shape(items[kDlmDiscount], t0, rows, cols)) {
    // A scalar discount keeps length 1 whatever n is; a vector may lie either way but must have
    // one element for each state.
    const bool scalar = rows * cols == 1;
    const bool vector = std::min(rows, cols) == 1 && std::max(rows, cols) == d.n;
    if (!scalar && !vector) RaiseError(603, rows, cols, "DLM-Discount matrix", Format("%d-vector to match A", d.n));
    d.discount = scalar ? 1 : d.n;
  }
  // G needs one column per state, and both A and SW must be given. Its number of rows is free.
  if (G) {
    const std::int32_t gr = G->Rows(), gc = G->Cols();
    if (gc != d.n) RaiseError(603, gr, gc, "DLM-G matrix", "rxN");
    if (!hasA || !hasSW) RaiseError(1703);
    d.g = gr;
  }
  if (type == kTypeControl && !items[kDlmB].words) RaiseError(1704);
  if (presample == kPresampleErgodic && !G && !hasSW) RaiseError(210, "DLM", "SW when you use PRESAMPLE=ERGODIC");
  if (hasY && !hasC) RaiseError(210, "DLM", "C when you use the Y option");
  return d;
}

// The shapes follow the item order and come from the agreed dimensions, not from each formula's
// own layout: a C written as 1 x n for one observable is sized n x 1.
void SizeItems(DlmItem* items, const Dimensions& d) {
  const std::int32_t shape[kDlmItemCount][2] = {
      {d.n, d.n}, {d.n, d.k}, {d.n, d.p}, {d.n, d.r}, {d.p, 1},   {d.r, d.r}, {d.p, d.p}, {d.n, d.n},
      {d.n, 1},   {d.n, d.n}, {d.k, d.k}, {d.n, 1},   {d.p, 1},   {d.n, d.n}, {d.discount, 1}};
  for (int i = 0; i < kDlmItemCount; ++i)
    if (items[i].words) DlmSizeItem(items[i], shape[i][0], shape[i][1]);
}

// A compiled expression option, prepared for evaluation at entries.
std::int32_t* ConditionWords(int option) {
  // Null stands for an option that was not given, and DlmPass reads a null condition as no
  // condition.
  std::int32_t* words = CompileOption(option);
  if (words) PrepareBlockForEntries(words);
  return words;
}

// SetReservedScalar takes an address, so the value parameter gives expressions and fields alike
// something to point to.
void DlmPublish(const char* name, double value) { SetReservedScalar(name, &value); }

}  // namespace

constexpr InstructionDeclaration kDlmDeclaration{
    kCodeDlm,
    "DLM",
    {typeid_::kEntryRange, typeid_::kVarSeriesVectorReal, typeid_::kVarSeriesSymmetricReal},
    ZOLT_OPTION_ROWS(DLM_OPTIONS),
    {},
    {},
    {"HES"}};

// Runs the instruction in a fixed order: settle the method, read and size the model, connect it to
// the engine, estimate if asked, make one final pass, then finish the outputs, report and publish.
// STA is evaluated at the first entry before the shapes are measured, so formulas that use what it
// sets can be evaluated.
void ExecuteDLM() {
  EntryRange range = RangeFromParameters(1);
  range.ApplySmplDefaults();
  range.SetSmplMask(Interpreter().optionValues[kDlmOptSmpl]);
  const EvaluatorStateScope restore;
  Evaluator().entry = range.first;
  EvaluateOptionOnce(kDlmOptStart);

  const int type = OptionChoice(kDlmOptType);
  int method = OptionChoice(kDlmOptMethod);
  std::int32_t preliminary = OptionInteger(kDlmOptPiterations);
  // Simulations draw a path and have no likelihood to maximise, so MET and PIT are overridden.
  if (type == kTypeSimulate || type == kTypeConditional) {
    method = kDlmSolve;
    preliminary = 0;
  }
  // Asking for preliminary iterations implies estimation. PIT=5 alone runs up to five simplex
  // iterations, PME's default, and then BFGS, since MET's default would only solve.
  if (preliminary > 0 && method == kDlmSolve) method = kDlmBfgs;
  const bool estimating = method != kDlmSolve;
  BoundParmset bound;
  std::vector<double> x;
  if (estimating) BindParmset(static_cast<PARMSET*>(OptionField(kDlmOptParmset)), &bound, &x);

  DlmItem items[kDlmItemCount];
  ReadItems(items);
  MATRIX* G = OptionWritten(kDlmOptG) ? OptionArray(kDlmOptG) : nullptr;
  int presample = OptionChoice(kDlmOptPresample);
  // EXACT overrides PRESAMPLE, and G overrides both, but only after CheckDimensions has seen the
  // earlier choice.
  if (OptionSwitch(kDlmOptExact)) presample = kPresampleDiffuse;
  const Dimensions d = CheckDimensions(items, range.first, type, presample, G);
  if (G) presample = kPresampleRestricted;
  SizeItems(items, d);
  // VDI lives outside the item table, so SAVE does not store it and GET does not supply it.
  DlmItem scaleDiscount;
  scaleDiscount.name = "VDI";
  scaleDiscount.words = CompileOption(kDlmOptVdi);
  DlmPrepareItem(scaleDiscount);
  if (scaleDiscount.words) DlmSizeItem(scaleDiscount, 1, 1);

  KalmanWork w;
  AllocKalmanWork(&w, d.n, d.k, d.p, d.r);
  for (int i = 0; i < kDlmItemCount; ++i) {
    if (!items[i].words) continue;
    const bool value = i == kDlmY || i == kDlmMU;
    // The slot keeps a pointer into items, which must therefore stay in place until the last pass
    // is over. ScaleIsFree recognises model elements by these two callbacks and casts the context
    // back to DlmItem, so another callback here would drop the item from its test.
    w.inputs[kItemInput[i]] = KalmanSlot{value ? DlmValueAtEntry : DlmMatrixAtEntry, &items[i]};
  }
  if (scaleDiscount.words) w.inputs[kInScaleDiscount] = KalmanSlot{DlmScalarAtEntry, &scaleDiscount};
  double* restriction = nullptr;
  if (G) {
    w.restrictionRows = d.g;
    // The extra element keeps the request above zero when G has no rows.
    restriction = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(d.g) * d.n + 1, sizeof(double)));
    const OperandView view = MakeOperandView(G);
    // G is copied once, by columns, and so stays constant over the entries and the search: with
    // d.g = 2, element (1, 2) lands at 5.
    for (std::int32_t j = 0; j < d.n; ++j)
      for (std::int32_t i = 0; i < d.g; ++i) restriction[j * d.g + i] = ViewReal(view, i, j);
    w.inputs[kInG] = KalmanSlot{ConstantDataCallback, restriction};
    w.extraCount = OptionSwitch(kDlmOptFree) ? 1 : 0;
  }
  w.discountLength = d.discount;
  w.dataLimit = OptionInteger(kDlmOptLimit);
  w.presampleMode = presample;
  // SCALE takes precedence over whatever VARIANCE says.
  w.varianceMode = OptionSwitch(kDlmOptScale) ? kVarianceConcentrated : OptionChoice(kDlmOptVariance);
  w.priorDf = OptionRealValue(kDlmOptPdf, 0.0);
  w.priorScale = OptionRealValue(kDlmOptPsc, 0.0);
  // With CON=2 and a range starting at entry 5, the likelihood counts from entry 7.
  w.likelihoodStart = range.first + OptionInteger(kDlmOptCondition);

  DlmOutputs outputs;
  const DlmOutputOptions slots{kDlmOptVhat, kDlmOptSvhat, kDlmOptWhat, kDlmOptSwhat, kDlmOptYhat,
                               kDlmOptGain, kDlmOptLik,   kDlmOptSig,  kDlmOptDfh};
  InstallDlmOutputs(outputs, w, slots, range, type, d.n, d.p, d.r, d.k);
  InstallDlmHooks(outputs, w, kDlmOptFpr, kDlmOptFpo, kDlmOptFsp);

  DlmPass pass;
  pass.work = &w;
  pass.range = range;
  pass.type = type;
  pass.bound = estimating ? &bound : nullptr;
  pass.start = ConditionWords(kDlmOptStart);
  pass.only = ConditionWords(kDlmOptOnly);
  pass.reject = ConditionWords(kDlmOptReject);
  const bool observed = items[kDlmY].words != nullptr;
  DlmEstimationResult estimate;
  if (estimating) {
    DlmEstimationSettings settings;
    settings.method = method;
    settings.preliminaryMethod = OptionChoice(kDlmOptPmethod);
    settings.iterations = OptionInteger(kDlmOptIterations);
    settings.preliminaryIterations = preliminary;
    settings.subiterations = OptionInteger(kDlmOptSubiterations);
    settings.cvCrit = OptionRealValue(kDlmOptCvc, 0.0);
    settings.t0 = OptionRealValue(kDlmOptT0, 0.0);
    settings.trace = OptionSwitch(kDlmOptTrace) ? 1 : 0;
    // With this set, a likelihood that cannot be computed at the starting values is an error and
    // not just a missing value.
    settings.observed = observed && type != kTypeControl;
    settings.estimate = ConditionWords(kDlmOptEstimate);
    EstimateDlm(pass, settings, x, estimate);
  }
  // The final pass (the only one without estimation) runs the smoother.
  pass.smooth = true;
  // A search may have last tried some other point, so the model is run again at x to bring the
  // variables, the engine's results and the outputs to the estimates.
  DlmRunModel(estimating ? x.data() : nullptr, &pass);
  const bool rejected = pass.rejected;
  FinishDlmOutputs(outputs);
  // Without estimation a failed likelihood is only a warning; with it, RunPhase has already dealt
  // with both conditions at its start.
  if (!estimating && observed && type != kTypeControl && type != kTypeSimulate) {
    if (IsNA(w.logLResult)) ReportWarning(1701);
    if (!rejected && w.diffuseRank > 0) ReportWarning(1705, w.diffuseRank);
  }
  if (estimating) {
    // The variance formulas are evaluated afresh here, so this must follow the final pass, which
    // left the estimates in the variables.
    WarnInadmissibleVariances(items, range);
    DlmReportSettings report;
    report.print = OptionSwitch(kDlmOptPrint) ? 1 : 0;
    report.showCovariance = OptionSwitch(kDlmOptVcv) ? 1 : 0;
    // The report keeps a bare pointer to the text, so the string has to outlive the call below. An
    // empty title leaves the default, DLM.
    const std::string title = OptionWritten(kDlmOptTitle) ? OptionText(kDlmOptTitle) : std::string();
    if (!title.empty()) report.title = title.c_str();
    ReportDlmEstimation(pass, report, x, estimate);
  }
  // For control the same field holds the value of the control problem, so it is published as a
  // function value but not as %LOGL.
  DlmPublish("%FUNCVAL", w.logLResult);
  if (type != kTypeControl) DlmPublish("%LOGL", w.logLResult);
  if (w.varianceMode != kVarianceKnown && type != kTypeControl) DlmPublish("%VARIANCE", w.varianceResult);
  const std::int32_t nobs = w.periodsCounted;
  SetReservedScalar("%NOBS", &nobs);
  // What is saved is the expressions, not their values at the estimates, so a later GET evaluates
  // them with the variables as they are then.
  if (OptionWritten(kDlmOptSave))
    if (void* record = OptionField(kDlmOptSave)) SaveModel(record, items);
}
