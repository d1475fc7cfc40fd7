// NNL.. trains a network on input and output series and keeps it in a
// memory vector; NNTEST runs a stored network on input series, filling
// output series or measuring its error against them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/messages/errors.h"
#include "core/text/na_value.h"
#include "estimation/neural/neural_net.h"
#include "estimation/regressors/obs_row.h"
#include "estimation/regressors/term_data.h"
#include "estimation/regressors/term_ranges.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/option_reading.h"
#include "instructions/fields/series_fields.h"
#include "instructions/regression/regression_instructions.h"
#include "language/statements/instruction_declaration.h"
#include "language/statements/interpreter_state.h"
#include "language/values/matrix_value.h"
#include "language/values/regressor_list.h"
#include "language/values/series_value.h"
#include "language/values/symbols.h"

namespace {

// THETA, XMIN, XMAX and PRINT are accepted and have no effect.
#define NNL_OPTIONS(X) \
  X(kNeuralNetTrace, "TRA", kSwitchOption, 1) \
  X(kNeuralNetSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kNeuralNetDirect, "DIR", kSwitchOption, 0) \
  X(kNeuralNetSquash, "SQU", kChoiceOption, 1, "LOG HT1 HT2") \
  X(kNeuralNetMode, "MOD", kChoiceOption, 1, "EPO EXA") \
  X(kNeuralNetHidden, "HID", typeid_::kInteger, -1) \
  X(kNeuralNetCvcrit, "CVC", typeid_::kReal, 0) \
  X(kNeuralNetRsquared, "RSQ", typeid_::kReal, 0) \
  X(kNeuralNetKappa, "KAP", typeid_::kReal, 0) \
  X(kNeuralNetTheta, "THE", typeid_::kReal, 0) \
  X(kNeuralNetPhi, "PHI", typeid_::kReal, 0) \
  X(kNeuralNetMu, "MU", typeid_::kReal, 0) \
  X(kNeuralNetSave, "SAV", typeid_::kVarVectorReal, 0) \
  X(kNeuralNetXmin, "XMI", typeid_::kReal, 0) \
  X(kNeuralNetXmax, "XMA", typeid_::kReal, 0) \
  X(kNeuralNetYmin, "YMI", typeid_::kReal, 0) \
  X(kNeuralNetYmax, "YMA", typeid_::kReal, 0) \
  X(kNeuralNetPrint, "PRI", kSwitchOption, 0) \
  X(kNeuralNetIters, "ITE", typeid_::kInteger, 0) \
  X(kNeuralNetPad, "PAD", typeid_::kReal, 0) \
  X(kNeuralNetRestart, "RES", kSwitchOption, 0) \
  X(kNeuralNetMethod, "MET", kChoiceOption, 1, "BP ANN GA")
ZOLT_OPTION_ENUM(NeuralNetNnlOption, NNL_OPTIONS);
#define NNTEST_OPTIONS(X) \
  X(kTestSmpl, "SMP", typeid_::kFormulaReal, 0) \
  X(kTestValidate, "VAL", kSwitchOption, 0)
ZOLT_OPTION_ENUM(NeuralNetNntestOption, NNTEST_OPTIONS);
constexpr std::int32_t kCardLimit = 50;
// Used when CVCRIT is not written and RSQUARED is not strictly between 0 and 1.
constexpr double kNeuralNetDefaultCriterion = 0.00001;

// A null mask means that no entry is excluded, so Flag is asked only when there is a mask.
bool Admitted(const EntryRange& range, std::int32_t t) { return !range.mask || range.Flag(t) != 0; }

// A value of [0, 1] from the option, else the fallback.
double UnitOption(int slot, double fallback) {
  // A value outside [0, 1] is replaced by the fallback without a message; a NaN fails both
  // comparisons and ends there too.
  if (!OptionWritten(slot)) return fallback;
  const double v = OptionReal(slot);
  return v >= 0.0 && v <= 1.0 ? v : fallback;
}

// The included observations of the terms, by variable: (v, i) at v N + i.
std::vector<double> ByVariable(const RegressorTerm* terms, std::int32_t count, const EntryRange& range,
                               std::int32_t N) {
  // The extra element keeps the pointer array non-empty when there are no terms.
  std::vector<const double*> pointers(static_cast<std::size_t>(count) + 1);
  TermDataPointers(terms, count, pointers.data());
  std::vector<double> out(static_cast<std::size_t>(count) * static_cast<std::size_t>(N));
  // i counts admitted entries only, so the observations are packed without gaps. N has to equal
  // range.CountIncluded(), as both callers arrange, or the columns would overlap or leave holes.
  // With N = 3, observation 2 of variable 1 sits at 1 * 3 + 2 = 5.
  std::int32_t i = 0;
  for (std::int32_t t = range.first; t <= range.last; ++t) {
    if (!Admitted(range, t)) continue;
    for (std::int32_t v = 0; v < count; ++v)
      out[static_cast<std::size_t>(v) * N + i] = StandardColumn(t, v, pointers.data(), nullptr);
    ++i;
  }
  return out;
}

// The range of the terms' data, SMPL and the entries where any is missing.
EntryRange TermRange(const RegressorTerm* first, std::int32_t firstCount, const RegressorTerm* second,
                     std::int32_t secondCount, int smplOption) {
  // The ends are settled from the term lists before the masks are built over them, and Check comes
  // last, when the range has its final form. NNTEST passes no second list, so missing values in
  // its output series do not shorten the sample.
  EntryRange range = RangeFromParameters(1);
  range.defaultsPending = 1;
  range.mask = nullptr;
  DefaultRangeOfTerms(range, first, firstCount);
  if (second) DefaultRangeOfTerms(range, second, secondCount);
  MaskMissingOfTerms(range, first, firstCount);
  if (second) MaskMissingOfTerms(range, second, secondCount);
  range.SetSmplMask(Interpreter().optionValues[smplOption]);
  range.Check();
  return range;
}

// (min, max) of each variable, and its values scaled to (x - min)/range.
void ScaleVariables(std::vector<double>& data, std::int32_t count, std::int32_t N, double* pairs, bool outputs) {
  for (std::int32_t v = 0; v < count; ++v) {
    double* x = data.data() + static_cast<std::size_t>(v) * N;
    double low = *std::min_element(x, x + N), high = *std::max_element(x, x + N);
    if (outputs) {
      // YMIN and YMAX can only widen the interval: with data from 2 to 8, YMIN = 0 lowers the
      // bottom to 0, while YMIN = 5 leaves it at 2.
      if (OptionWritten(kNeuralNetYmin)) low = std::min(OptionReal(kNeuralNetYmin), low);
      if (OptionWritten(kNeuralNetYmax)) high = std::max(OptionReal(kNeuralNetYmax), high);
      const double pad = OptionRealValue(kNeuralNetPad, 0.0);
      if (pad > 0.0 && pad < 1.0) {
        // PAD is the share of the final interval left free, half at either end. With low 0, high 8
        // and PAD 0.2, widen is 0.25 * 0.5 * 8 = 1; the interval becomes -1 to 9 and the data fill
        // 0.8 of it.
        const double widen = pad / (1.0 - pad) * 0.5 * (high - low);
        low -= widen;
        high += widen;
      }
    }
    // The pair is stored after any widening, so it describes exactly the scaling applied below and
    // lets a later run repeat or undo it.
    pairs[2 * v] = low;
    pairs[2 * v + 1] = high;
    // When the two ends coincide the divisor is 1, which avoids 0/0 and turns a constant variable
    // into zeros.
    const double r = high == low ? 1.0 : high - low;
    for (std::int32_t i = 0; i < N; ++i) x[i] = (x[i] - low) / r;
  }
}

// The smallest positive variance about the mean among the scaled outputs;
// 0 when none is positive.
double NNOutputVariance(const std::vector<double>& targets, std::int32_t count, std::int32_t N) {
  // Zero doubles as "none found yet", so constant outputs are passed over: variances 0, 0.09 and
  // 0.04 give 0.04.
  double smallest = 0.0;
  for (std::int32_t v = 0; v < count; ++v) {
    const double* x = targets.data() + static_cast<std::size_t>(v) * N;
    double mean = 0.0;
    for (std::int32_t i = 0; i < N; ++i) mean += x[i];
    mean /= N;
    double ss = 0.0;
    for (std::int32_t i = 0; i < N; ++i) ss += (x[i] - mean) * (x[i] - mean);
    const double variance = ss / N;
    if (variance > 0.0 && (smallest == 0.0 || variance < smallest)) smallest = variance;
  }
  return smallest;
}

}  // namespace

constexpr InstructionDeclaration kNnlDeclaration{
    kCodeNnlearn, "NNLEARN", {typeid_::kEntryRange},      ZOLT_OPTION_ROWS(NNL_OPTIONS),
    {},           {},        {"THE", "XMI", "XMA", "PRI"}};

void ExecuteNNL() {
  NeuralNet net;
  net.kappa = OptionRealValue(kNeuralNetKappa, 0.1);
  net.phi = OptionRealValue(kNeuralNetPhi, 0.5);
  net.mu = UnitOption(kNeuralNetMu, 0.0);
  std::int32_t inputCount = 0, outputCount = 0;
  // Two cards are read in a fixed order, inputs first and outputs second; NNTEST reads its cards
  // in the same order.
  RegressorTerm* inputs = ReadRegressorCard(inputCount, kCardLimit);
  RegressorTerm* outputs = ReadRegressorCard(outputCount, kCardLimit);
  net.inputs = inputCount;
  net.outputs = outputCount;
  const std::int32_t hidden = OptionWritten(kNeuralNetHidden) ? OptionInteger(kNeuralNetHidden) : -1;
  // Without a HIDDEN value of 0 or more there are as many hidden units as inputs. A written 0 is
  // kept as 0.
  net.hidden = hidden >= 0 ? hidden : inputCount;
  net.direct = OptionSwitch(kNeuralNetDirect) ? 1 : 0;
  net.squash = OptionChoice(kNeuralNetSquash);
  net.mode = OptionChoice(kNeuralNetMode);
  net.method = OptionChoice(kNeuralNetMethod);

  // Inputs and outputs share one range, so position i in x and in y is the same entry, and an
  // entry missing in either list is left out of both.
  const EntryRange range = TermRange(inputs, inputCount, outputs, outputCount, kNeuralNetSmpl);
  const std::int32_t N = range.CountIncluded();
  net.observations = N;
  std::vector<double> x = ByVariable(inputs, inputCount, range, N);
  std::vector<double> y = ByVariable(outputs, outputCount, range, N);

  // The length follows from the shape alone. The vector starts as zeros and keeps them unless a
  // stored network is taken over below.
  const std::int64_t length = NNMemoryLength(net.inputs, net.hidden, net.outputs, net.direct);
  std::vector<double> memory(static_cast<std::size_t>(length), 0.0);
  MATRIX* save = OptionWritten(kNeuralNetSave) ? &RequireMatrix(static_cast<MATRIX*>(OptionField(kNeuralNetSave))) : nullptr;
  // Training goes on from the SAVE vector unless RESTART is set. Equal length lets the copy fill
  // memory exactly, and the header is compared as well because length alone does not establish the
  // shape.
  if (save && save->Data() && save->ElementCount() == length && !OptionSwitch(kNeuralNetRestart)) {
    // Only a network of this shape is taken over.
    const auto* old = static_cast<const double*>(save->Data());
    if (old[0] == nnlayout::kTrainedMarker && old[1] == net.inputs && old[2] == net.hidden && old[3] == net.outputs &&
        old[4] == net.direct)
      std::copy_n(old, length, memory.data());
  }
  // The scaling pairs close the vector: inputs first, then outputs.
  double* pairs = memory.data() + length - 2 * (net.inputs + net.outputs);
  // Scaling runs after the copy and overwrites the stored pairs, so a resumed network is trained
  // with the ranges of the current sample. With 2 inputs and 1 output the last 6 elements are
  // pairs, and the output's pair starts 4 into them.
  ScaleVariables(x, net.inputs, N, pairs, false);
  ScaleVariables(y, net.outputs, N, pairs + 2 * net.inputs, true);
  // The network holds plain pointers into these three vectors, so they must not be resized before
  // NNTrain returns.
  net.scaledInputs = x.data();
  net.scaledTargets = y.data();
  net.memory = memory.data();

  // CVCRIT wins over RSQUARED. The latter is turned into a mean squared error on the scaled
  // outputs, so it needs y after ScaleVariables: with RSQUARED 0.9 and a smallest variance of 0.05
  // the criterion is 0.1 * 0.05 = 0.005.
  double criterion = kNeuralNetDefaultCriterion;
  const double rsq = OptionRealValue(kNeuralNetRsquared, 0.0);
  if (OptionWritten(kNeuralNetCvcrit))
    criterion = OptionReal(kNeuralNetCvcrit);
  else if (rsq > 0.0 && rsq < 1.0)
    criterion = (1.0 - rsq) * NNOutputVariance(y, net.outputs, N);
  const std::int32_t limit = OptionWritten(kNeuralNetIters) ? OptionInteger(kNeuralNetIters) : 0;
  NNTrain(&net, criterion, limit, OptionSwitch(kNeuralNetTrace) ? 1 : 0);

  // The result goes back only now: training worked on its own copy, so dimensioning the SAVE
  // vector anew cannot disturb it.
  if (save) {
    auto* out = static_cast<double*>(save->Dimension(static_cast<std::int32_t>(length), 1));
    std::copy(memory.begin(), memory.end(), out);
  }
  SetReservedScalar("%NOBS", &N);
  SetReservedScalar("%SIGMASQ", &net.bestMeanSquaredError);
}

constexpr InstructionDeclaration kNntestDeclaration{
    kCodeNntest, "NNTEST", {typeid_::kEntryRange, typeid_::kVectorReal}, ZOLT_OPTION_ROWS(NNTEST_OPTIONS), {}};

void ExecuteNNTEST() {
  std::int32_t inputCount = 0;
  RegressorTerm* inputs = ReadRegressorCard(inputCount, kCardLimit);
  // The range rests on the inputs alone, because the output series are yet to be filled or, with
  // VALIDATE, may have gaps.
  const EntryRange range = TermRange(inputs, inputCount, nullptr, 0, kTestSmpl);
  const std::int32_t N = range.CountIncluded();
  // The entry range takes fields 1 and 2, which makes the memory vector field 3.
  if (!FieldGiven(3)) RaiseError(403, "NNTEST", "Memory Vector");
  MATRIX& vector = RequireMatrix(static_cast<MATRIX*>(ObjectField(3)));
  std::int32_t rows = 0, cols = 0;
  const auto* memory = static_cast<const double*>(vector.GetData(&rows, &cols));
  const std::int64_t stored = vector.ElementCount();
  // Elements beyond the stored length read as 0, so a short vector still yields counts for the
  // error message. In order they are inputs, hidden units, outputs and the direct flag.
  const double header[4] = {stored > 1 ? memory[1] : 0.0, stored > 2 ? memory[2] : 0.0, stored > 3 ? memory[3] : 0.0,
                            stored > 4 ? memory[4] : 0.0};
  const auto outputCountStored = static_cast<std::int32_t>(header[2]);
  std::int32_t outputCount = 0;
  // The output card is read before the network is checked, since the check and its message both
  // need the count.
  RegressorTerm* outputs = ReadRegressorCard(outputCount, kCardLimit);
  // A vector too short for the network its header describes is not one.
  const auto I = static_cast<std::int32_t>(header[0]), H = static_cast<std::int32_t>(header[1]);
  // The order of the tests matters: the length is checked before memory[0] is read, and negative
  // counts are ruled out before NNMemoryLength is called with them.
  if (stored < nnlayout::kWeightsStart || memory[0] != nnlayout::kTrainedMarker || I < 0 || H < 0 ||
      outputCountStored < 0 || stored < NNMemoryLength(I, H, outputCountStored, header[3] != 0.0 ? 1 : 0) ||
      I != inputCount || outputCountStored != outputCount)
    RaiseError(1217, static_cast<long>(I), static_cast<long>(outputCountStored), static_cast<long>(inputCount),
               static_cast<long>(outputCount));

  std::vector<double> x = ByVariable(inputs, inputCount, range, N);
  const bool validate = OptionSwitch(kTestValidate);
  // With VALIDATE, y carries the actual values into NNEvaluate; otherwise it is the buffer from
  // which the fitted values are taken afterwards.
  std::vector<double> y(static_cast<std::size_t>(outputCount) * static_cast<std::size_t>(N), NAValue);
  if (validate) {
    // Actual values over the included entries; missing ones stay NA.
    for (std::int32_t o = 0; o < outputCount; ++o) {
      SERIES* s = outputs[o].variable;
      std::int32_t i = 0;
      for (std::int32_t t = range.first; t <= range.last; ++t) {
        if (!Admitted(range, t)) continue;
        // The term's lag is applied by hand: for lag 1, entry 10 is compared with the series value
        // at entry 9.
        const std::int32_t d = t - outputs[o].lag;
        if (const auto* p = static_cast<const double*>(s->EntryAddress(d))) y[static_cast<std::size_t>(o) * N + i] = *p;
        // The position advances even when the value was missing, which keeps y in step with the
        // observations in x.
        ++i;
      }
    }
  }
  const double mse = NNEvaluate(memory, N, inputCount, outputCount, x.data(), y.data(), validate ? 1 : 0);
  // Validation ends here with the error in %FUNCVAL; the output series are only read, not written.
  if (validate) {
    SetReservedScalar("%FUNCVAL", &mse);
    return;
  }
  for (std::int32_t o = 0; o < outputCount; ++o) {
    SERIES* s = outputs[o].variable;
    s->ClearForWrite({range.first, range.last});
    double* data = s->RealData();
    // i moves only on admitted entries, undoing the packing of ByVariable; excluded entries in the
    // range are set to NA.
    std::int32_t i = 0;
    for (std::int32_t t = range.first; t <= range.last; ++t)
      data[t] = Admitted(range, t) ? y[static_cast<std::size_t>(o) * N + i++] : NAValue;
  }
}
