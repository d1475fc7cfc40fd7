/*
 * Connects the engine's work area to the user's series and functions. InstallDlmOutputs prepares
 * and pins the requested series, then gives the work area either a callback with its slot or a
 * direct data address. InstallDlmHooks evaluates the function options and sets hooks that all lead
 * to CallFunction. The work area keeps addresses inside the DlmOutputs object, so that object must
 * outlive the run. FinishDlmOutputs, also called by the destructor, undoes the pins.
 */
#include "instructions/timeseries/dlm_outputs.h"

#include "instructions/fields/series_fields.h"
#include "instructions/timeseries/dlm_estimation.h"
#include "language/expressions/field_values.h"
#include "language/expressions/evaluator.h"
#include "language/expressions/user_function_call.h"
#include "language/interpreter/entry_range.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/series_value.h"
#include "language/values/type_key.h"

namespace {

// Each pin is recorded separately, so a series named by two options is pinned twice and later
// unpinned twice. The array has room for one series per output slot plus the three from
// RealSeries.
void Pin(DlmOutputs& o, SERIES* s) {
  s->Pin();
  o.pinned[o.pinnedCount++] = s;
}

void Attach(DlmOutputs& o, KalmanWork& w, int slot, SERIES* s, const EntryRange& range, std::int32_t rows,
            std::int32_t cols) {
  // A null series means the output was not asked for; its slot in the work area is left as it was.
  if (!s) return;
  s->PrepareForWrite({range.first, range.last});
  Pin(o, s);
  o.slots[slot] = DlmSeriesOutput{s, rows, cols};
  w.outputs[slot] = KalmanSlot{DlmOutputAtEntry, &o.slots[slot]};
}

double* RealSeries(DlmOutputs& o, int option, const EntryRange& range) {
  SERIES* s = OptionSeries(option);
  if (!s) return nullptr;
  s->PrepareForWrite({range.first, range.last});
  Pin(o, s);
  return s->RealData();
}

// The index selects the function: 0 before the prediction, 1 after the update, 2 in the smoother.
// A null variance means the function gets two arguments, entry and state, instead of three.
void CallFunction(DlmOutputs& o, int which, std::int32_t entry, const double* state, const double* variance) {
  const std::int32_t n = o.n;
  // The state is copied into a reused matrix, so the function works on the copy and not on the
  // engine's array.
  auto* x = static_cast<double*>(o.state->Dimension(n, 1));
  for (std::int32_t i = 0; i < n; ++i) x[i] = state[i];
  ValueCell cells[4] = {};
  cells[0] = o.functions[which];
  cells[1].typeId = typeid_::kInteger;
  cells[1].value.integer = entry;
  cells[2].typeId = typeid_::kVectorReal;
  cells[2].value.object = o.state;
  int count = 2;
  if (variance) {
    auto* v = static_cast<double*>(o.variance->Dimension(n, n));
    // Packs the lower triangle by rows from a full matrix stored by columns. With n = 3, element
    // (2, 1) is read from variance[5] and stored in v[4]; six elements are filled in all.
    for (std::int32_t i = 0; i < n; ++i)
      for (std::int32_t j = 0; j <= i; ++j) v[i * (i + 1) / 2 + j] = variance[j * n + i];
    cells[3].typeId = typeid_::kSymmetricReal;
    cells[3].value.object = o.variance;
    count = 3;
  }
  // The user function may leave the evaluator at another entry, so the engine's entry is put back
  // afterwards.
  const std::int32_t saved = Evaluator().entry;
  CallUserFunction(cells, count, count);
  Evaluator().entry = saved;
}

void BeforePrediction(std::int32_t entry, const double* state, std::int32_t, void* context) {
  CallFunction(*static_cast<DlmOutputs*>(context), 0, entry, state, nullptr);
}
void AfterUpdate(std::int32_t entry, const double* state, const double* variance, std::int32_t, void* context) {
  CallFunction(*static_cast<DlmOutputs*>(context), 1, entry, state, variance);
}
void InSmoother(std::int32_t entry, const double* state, const double* variance, std::int32_t, void* context) {
  CallFunction(*static_cast<DlmOutputs*>(context), 2, entry, state, variance);
}

}  // namespace

void InstallDlmOutputs(DlmOutputs& o, KalmanWork& w, const DlmOutputOptions& options, const EntryRange& range,
                       int type, std::int32_t n, std::int32_t p, std::int32_t r, std::int32_t k) {
  o.n = n;
  const bool simulation = type == kTypeSimulate || type == kTypeConditional;
  Attach(o, w, kOutState, FieldGiven(3) ? SeriesField(3) : nullptr, range, n, 1);
  if (type == kTypeControl) {
    // The gain option has two meanings: here it receives the n x k feedback, in filter and
    // smoother runs the n x p gain.
    Attach(o, w, kOutFeedback, OptionSeries(options.gain), range, n, k);
    return;
  }
  if (!simulation) Attach(o, w, kOutVariance, FieldGiven(4) ? SeriesField(4) : nullptr, range, n, n);
  Attach(o, w, kOutMeasure, OptionSeries(options.vhat), range, p, 1);
  Attach(o, w, kOutShock, OptionSeries(options.what), range, r, 1);
  // The yhat option feeds the simulated slot or the prediction slot, depending on the run type.
  Attach(o, w, simulation ? kOutSimulated : kOutPrediction, OptionSeries(options.yhat), range, p, 1);
  if (simulation) return;
  Attach(o, w, kOutMeasureVariance, OptionSeries(options.svhat), range, p, p);
  Attach(o, w, kOutShockVariance, OptionSeries(options.swhat), range, r, r);
  Attach(o, w, kOutGain, OptionSeries(options.gain), range, n, p);
  // These three stay null when their option is absent.
  w.cumulativeLogL = RealSeries(o, options.lik, range);
  w.runningVariance = RealSeries(o, options.sig, range);
  w.runningDf = RealSeries(o, options.dfh, range);
}

bool InstallDlmHooks(DlmOutputs& o, KalmanWork& w, int before, int after, int smoother) {
  // The position in this array becomes the function index that the hooks pass to CallFunction, so
  // the order must match.
  const int options[3] = {before, after, smoother};
  bool any = false;
  for (int i = 0; i < 3; ++i) {
    const OptionValue& option = Interpreter().optionValues[options[i]];
    if (!option.given || option.type >= 0) continue;
    if (EvaluateFieldText(option.type, reinterpret_cast<const void*>(option.value)) <= 0) continue;
    // The result is copied because the next pass of the loop evaluates again.
    o.functions[i] = EvaluationResult();
    o.functions[i].ForgetOwner();
    o.hasFunction[i] = true;
    any = true;
  }
  if (!any) return false;
  o.state = NewMatrixOfType(14);
  o.variance = NewMatrixOfType(16);
  w.hookContext = &o;
  if (o.hasFunction[0]) w.startHook = BeforePrediction;
  if (o.hasFunction[1]) w.updateHook = AfterUpdate;
  if (o.hasFunction[2]) w.smoothHook = InSmoother;
  return true;
}

void FinishDlmOutputs(DlmOutputs& o) {
  for (int i = 0; i < o.pinnedCount; ++i) o.pinned[i]->Unpin();
  // Resetting the count makes a second call harmless, as when the destructor runs after an
  // explicit finish.
  o.pinnedCount = 0;
}

DlmOutputs::~DlmOutputs() { FinishDlmOutputs(*this); }

double* DlmOutputAtEntry(std::int32_t entry, void* context) {
  const auto& out = *static_cast<DlmSeriesOutput*>(context);
  auto* element = static_cast<MATRIX*>(out.series->EntryAddress(entry));
  if (!element) return nullptr;
  return static_cast<double*>(element->Dimension(out.rows, out.cols));
}
