// Training and evaluation of the one-hidden-layer network.
#include "estimation/neural/neural_net.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/optimization/derivative_free.h"
#include "estimation/optimization/diagnostic_trace.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/optimizer_state.h"
#include "numerics/random/rng.h"

namespace {

// Serves both as the opening best error in BackPropagation and as the bound a criterion must lie
// below for any epoch to run.
constexpr double kStartingBest = 1000000.0;
// Batch mode has no break key: a run without an epoch limit stops here.
constexpr std::int32_t kEpochCeiling = 1000000;

// Below -700 the result is set to 0 because exp(-x) would overflow a double a little further out.
// For large positive x the exponential fades to 0 and the value to 1.
double Logistic(double x) { return x < -700.0 ? 0.0 : 1.0 / (1.0 + std::exp(-x)); }
// Takes the unit's output, not its weighted sum, since the backward pass keeps only outputs: an
// output of 0.5 gives slope 0.25.
double LogisticSlope(double y) { return y * (1.0 - y); }
double Tanh(double x) { return std::tanh(x); }
double TanhSlope(double y) {
  const double c = std::cosh(y);
  return 1.0 / (c * c);
}
double HalfTanh(double x) { return std::tanh(0.5 * x); }
double HalfTanhSlope(double y) {
  const double c = std::cosh(0.5 * y);
  return 1.0 / (c * c);
}

// Must run before the first NNForward, because both function pointers start as null. A code other
// than 2 or 3 gets the logistic pair.
void SetSquashing(NeuralNet* net) {
  switch (net->squash) {
    case 2: net->squashFn = Tanh; net->squashDerivative = TanhSlope; break;
    case 3: net->squashFn = HalfTanh; net->squashDerivative = HalfTanhSlope; break;
    default: net->squashFn = Logistic; net->squashDerivative = LogisticSlope; break;
  }
}

// The number of weights per output unit. With 3 inputs and 2 hidden units it is 3, or 6 with
// direct connections.
std::int32_t OutputStride(const NeuralNet* net) { return net->hidden + 1 + (net->direct ? net->inputs : 0); }

// The extra element keeps the request above zero bytes when the count is 0, as the loops never
// touch it.
double* Block(std::int32_t count) {
  auto* p = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(count) + 1, sizeof(double)));
  std::fill(p, p + count + 1, 0.0);
  return p;
}

// Derives the counts and allocates the per-weight and per-unit arrays,
// all zero.
void Allocate(NeuralNet* net) {
  // With 3 inputs, 2 hidden units, 1 output and direct connections: 2 * 4 = 8 hidden weights, 1 *
  // 6 = 6 output weights, 14 in all.
  net->hiddenWeightCount = net->hidden * (net->inputs + 1);
  net->outputWeightCount = net->outputs * OutputStride(net);
  net->weightCount = net->hiddenWeightCount + net->outputWeightCount;
  const std::int32_t w = net->weightCount;
  net->weights = Block(w);
  net->derivative = Block(w);
  net->rate = Block(w);
  net->change = Block(w);
  net->previous = Block(w);
  net->hiddenOut = Block(net->hidden);
  net->outputOut = Block(net->outputs);
  net->hiddenSum = Block(net->hidden);
}

// Either resumes from the weights in memory or draws a fresh start. Rates and momentum are not
// stored in memory, so a resumed run begins with them reset.
void NNInitWeights(NeuralNet* net) {
  const std::int32_t I = net->inputs, H = net->hidden;
  double* w = net->weights;
  if (net->memory[0] == nnlayout::kTrainedMarker) {
    // The block is copied as it lies, so the stored network must have the same inputs, hidden
    // units, outputs and direct flag as this one.
    std::copy_n(net->memory + nnlayout::kWeightsStart, net->weightCount, w);
  } else {
    for (std::int32_t k = 0; k < net->hiddenWeightCount; ++k) w[k] = (RngUniform() - 0.5) / I;
    const std::int32_t stride = OutputStride(net);
    for (std::int32_t o = 0; o < net->outputs; ++o) {
      double* unit = w + net->hiddenWeightCount + static_cast<std::ptrdiff_t>(o) * stride;
      // The alternating +1 and -1 weights and this bias cancel when logistic hidden outputs are
      // near 0.5. With 3 hidden units the sum is 0.5 - 0.5 + 0.5 - 0.5 = 0, so the output unit
      // starts in the steep middle of its curve.
      unit[0] = H % 2 == 1 ? -0.5 : 0.0;
      for (std::int32_t j = 1; j <= H; ++j) unit[j] = j % 2 == 1 ? 1.0 : -1.0;
      if (net->direct)
        for (std::int32_t i = 0; i < I; ++i) unit[1 + H + i] = (RngUniform() - 0.5) / (H + I);
    }
  }
  std::fill(net->rate, net->rate + net->weightCount, net->kappa);
}

// Input i of observation n, from the by-variable matrix.
double Input(const NeuralNet* net, const double* inputs, std::int32_t i, std::int32_t n) {
  // The widening to ptrdiff_t comes before the product, so a large matrix does not overflow 32
  // bits.
  return inputs[static_cast<std::ptrdiff_t>(i) * net->observations + n];
}

// The weights come as arguments rather than from net, so a search candidate or the weights inside
// a memory vector can be run without copying. Output units are squashed too, so their values are
// in scaled units.
void NNForward(const NeuralNet* net, const double* inputs, std::int32_t n, const double* hiddenWeights,
               const double* outputWeights, double* hiddenOut, double* outputOut) {
  const std::int32_t I = net->inputs, H = net->hidden;
  for (std::int32_t h = 0; h < H; ++h) {
    const double* unit = hiddenWeights + static_cast<std::ptrdiff_t>(h) * (I + 1);
    double s = unit[0];
    for (std::int32_t i = 0; i < I; ++i) s += unit[1 + i] * Input(net, inputs, i, n);
    hiddenOut[h] = net->squashFn(s);
  }
  const std::int32_t stride = OutputStride(net);
  for (std::int32_t o = 0; o < net->outputs; ++o) {
    const double* unit = outputWeights + static_cast<std::ptrdiff_t>(o) * stride;
    double s = unit[0];
    for (std::int32_t h = 0; h < H; ++h) s += unit[1 + h] * hiddenOut[h];
    if (net->direct)
      for (std::int32_t i = 0; i < I; ++i) s += unit[1 + H + i] * Input(net, inputs, i, n);
    outputOut[o] = net->squashFn(s);
  }
}

// Relies on NNForward having just run for the same observation with net->weights, as it reads
// hiddenOut and outputOut. It adds to the derivatives and never clears them; NNUpdateWeights does
// that, which lets one routine serve both update modes.
void NNBackward(NeuralNet* net, std::int32_t n) {
  const std::int32_t I = net->inputs, H = net->hidden;
  const std::int32_t stride = OutputStride(net);
  const double* outputWeights = net->weights + net->hiddenWeightCount;
  double* outputDerivative = net->derivative + net->hiddenWeightCount;
  std::fill(net->hiddenSum, net->hiddenSum + H, 0.0);
  for (std::int32_t o = 0; o < net->outputs; ++o) {
    const double y = net->outputOut[o];
    const double t = net->scaledTargets[static_cast<std::ptrdiff_t>(o) * net->observations + n];
    // For the logistic this is the derivative of half the squared error with respect to the unit's
    // sum: output 0.8 and target 1 give 0.16 * -0.2 = -0.032.
    const double delta = net->squashDerivative(y) * (y - t);
    double* g = outputDerivative + static_cast<std::ptrdiff_t>(o) * stride;
    const double* w = outputWeights + static_cast<std::ptrdiff_t>(o) * stride;
    g[0] += delta;
    for (std::int32_t h = 0; h < H; ++h) {
      g[1 + h] += net->hiddenOut[h] * delta;
      // Collects each output's delta through the weight that linked it to this hidden unit. The
      // total is complete only after the loop over outputs, so hidden units are handled in a
      // second loop.
      net->hiddenSum[h] += w[1 + h] * delta;
    }
    if (net->direct)
      for (std::int32_t i = 0; i < I; ++i) g[1 + H + i] += Input(net, net->scaledInputs, i, n) * delta;
  }
  for (std::int32_t h = 0; h < H; ++h) {
    const double delta = net->squashDerivative(net->hiddenOut[h]) * net->hiddenSum[h];
    double* g = net->derivative + static_cast<std::ptrdiff_t>(h) * (I + 1);
    g[0] += delta;
    for (std::int32_t i = 0; i < I; ++i) g[1 + i] += Input(net, net->scaledInputs, i, n) * delta;
  }
}

// The debug line of one weight's update: its unit and its place in the
// unit (both from 1), the new weight, the derivative, the smoothed
// derivative, the rate and the change.
void TraceWeightUpdate(const NeuralNet* net, std::int32_t k) {
  // In the hidden block with 3 inputs the stride is 4, so k = 6 is shown as unit 2, weight 3.
  const bool hidden = k < net->hiddenWeightCount;
  const std::int32_t stride = hidden ? net->inputs + 1 : OutputStride(net);
  const std::int32_t at = hidden ? k : k - net->hiddenWeightCount;
  PrintOutput(hidden ? "Hidden %ld, Weight %ld, New Coeff %lf, Deriv %lf, SmoothD %lf, Learn %lf, Change %lf\n"
                     : "Output %ld, Weight %ld, New Coeff %lf, Deriv %lf, SmoothD %lf, Learn %lf, Change %lf\n",
              static_cast<long>(at / stride + 1), static_cast<long>(at % stride + 1), net->weights[k],
              net->derivative[k], net->previous[k], net->rate[k], net->change[k]);
}

// The adaptive rule: a sign change of the derivative shrinks the rate and
// undoes the last step; otherwise the rate grows and the step follows the
// derivative with momentum.
void NNUpdateWeights(NeuralNet* net) {
  // With mu 0, kappa 0.1 and phi 0.5, derivatives 2, 1, -1 give rates 0.1, 0.2, 0.1 and changes
  // -0.2, -0.2, +0.2: the third step takes back the second.
  for (std::int32_t k = 0; k < net->weightCount; ++k) {
    const double g = net->derivative[k];
    double& b = net->previous[k];
    double& eta = net->rate[k];
    double& delta = net->change[k];
    if (b * g < 0.0) {
      eta *= net->phi;
      delta = -delta;
      // A zero here makes the next product zero, so the step after a reversal can neither shrink
      // the rate again nor raise it.
      b = 0.0;
    } else {
      // A tiny rate is scaled back up by 1/phi, and one above 1000 stops growing. On the first
      // update the previous derivative is 0, so the rate stays at kappa.
      if (eta < 1e-8)
        eta /= net->phi;
      else if (eta <= 1000.0 && b != 0.0)
        eta += net->kappa;
      b = g;
      delta = net->mu * delta - (1.0 - net->mu) * eta * g;
    }
    net->weights[k] += delta;
    if (MemTraceOn()) TraceWeightUpdate(net, k);
    // Cleared only after the trace has printed it; the next epoch or example accumulates from
    // zero.
    net->derivative[k] = 0.0;
  }
}

// Writes only the weight block. The header cells are set by NNTrain, and the (min, max) pairs
// behind the weights are left alone.
void NNSaveWeights(NeuralNet* net) {
  std::copy_n(net->weights, net->weightCount, net->memory + nnlayout::kWeightsStart);
}

double SquaredErrorSum(const NeuralNet* net, std::int32_t n) {
  double sum = 0.0;
  for (std::int32_t o = 0; o < net->outputs; ++o) {
    const double e = net->outputOut[o] - net->scaledTargets[static_cast<std::ptrdiff_t>(o) * net->observations + n];
    sum += e * e;
  }
  return sum;
}

void YieldToInterface() {
  if (EApplication* app = EApplication::Instance()) app->Yield(0);
}

// Each epoch runs every observation forward and backward, and the weights of the best epoch so far
// are kept in memory. Afterwards net->weights holds the last weights reached, which need not be
// the best ones.
void BackPropagation(NeuralNet* net) {
  double best = kStartingBest;
  double score = 0.0;
  std::int32_t epochs = 0;
  const std::int32_t limit = net->epochLimit > 0 ? net->epochLimit : kEpochCeiling;
  // The record borrows net->weights, so PrintCoefficients sees the current values without a copy.
  OptimizerState shown;
  shown.nParams = net->weightCount;
  shown.x = net->weights;
  if (net->criterion < kStartingBest) {
    const double scale = 1.0 / (static_cast<double>(net->outputs) * net->observations);
    double mse = 0.0;
    do {
      double sum = 0.0;
      for (std::int32_t n = 0; n < net->observations; ++n) {
        NNForward(net, net->scaledInputs, n, net->weights, net->weights + net->hiddenWeightCount, net->hiddenOut,
                  net->outputOut);
        NNBackward(net, n);
        if (net->mode == 2) NNUpdateWeights(net);
        // Uses the outputs computed before any update for this observation, so in mode 2 the
        // epoch's error mixes successive weight sets.
        sum += SquaredErrorSum(net, n);
      }
      mse = sum * scale;
      if (DiagnosticTrace) PrintOutput("Epoch %ld, meanSqrErr %lf, bestMeanSqErr %lf\n", epochs, mse, best);
      // The first epoch is accepted whatever its error, so memory receives weights even when that
      // error exceeds the starting best.
      if (epochs == 0 || mse < best) {
        NNSaveWeights(net);
        best = mse;
        score = 0.0;
      } else {
        // A decaying measure of how far the error sits above the best, used only in the trace.
        // Epochs steadily 10% above it give 0.05, then 0.09, tending to 0.25.
        score = 0.8 * score + 0.5 * (mse / best - 1.0);
      }
      // In mode 1 the update must follow the save: the error just measured belongs to the weights
      // before this step.
      if (net->mode == 1) NNUpdateWeights(net);
      ++epochs;
      if (epochs % 100 == 0 && net->trace) {
        PrintOutput("epochs = %ld, thisMeanSqErr = %10.8lf , bestMeanSqErr = %10.8lf , score = %lf\n", epochs, mse,
                    best, score);
        PrintCoefficients(&shown);
      }
      if (epochs % 1000 == 0) YieldToInterface();
    } while (epochs <= limit && mse > net->criterion);
  }
  // The loop condition admits a pass while the count equals the limit, so a run that is cut off
  // leaves with limit + 1, which this test detects.
  if (epochs > limit)
    PrintOutput("Convergence not achieved in %ld epochs\n", limit);
  else
    PrintOutput("The weights converged after %ld epochs\n", epochs);
  PrintOutput("Mean Squared Error = %le\n", best);
  net->bestMeanSquaredError = best;
}

// The optimiser record the derivative-free methods run on, from the
// process settings.
void PrepareSearch(NeuralNet* net, OptimizerState* state, std::int32_t iterations) {
  // The state gets its own copy of the initial weights, so the search starts from the point
  // NNInitWeights chose.
  InitOptimizerState(state, net->weightCount);
  state->iterations = iterations;
  state->trace = net->trace;
  AllocOptimizerState(state, net->weightCount, 0);
  std::copy_n(net->weights, net->weightCount, state->x);
  state->objective = NNMeanSquaredError;
}

void Annealing(NeuralNet* net) {
  OptimizerState state;
  PrepareSearch(net, &state, 30);
  AnnealingState as;
  AllocAnnealingState(&as, net->weightCount, state.x, 0.0);
  RunAnnealing(&as, &state, NNMeanSquaredError, 1, net);
  // The best point goes back through net->weights because NNSaveWeights copies from there.
  std::copy_n(as.best, net->weightCount, net->weights);
  net->bestMeanSquaredError = as.bestValue;
  NNSaveWeights(net);
}

void Genetic(NeuralNet* net) {
  OptimizerState state;
  PrepareSearch(net, &state, 40);
  RunGeneticSearch(nullptr, &state, net);
  std::copy_n(state.x, net->weightCount, net->weights);
  // The error is evaluated afresh at the returned point, which also makes the reported value match
  // the saved weights.
  net->bestMeanSquaredError = NNMeanSquaredError(net->weights, net);
  NNSaveWeights(net);
}

}  // namespace

// For 3 inputs, 2 hidden units, 1 output and direct connections: 14 weights + 12 + 6 + 2 = 34.
std::int64_t NNMemoryLength(std::int32_t inputs, std::int32_t hidden, std::int32_t outputs, std::int32_t direct) {
  const std::int64_t w = static_cast<std::int64_t>(hidden) * (inputs + 1) +
                         static_cast<std::int64_t>(outputs) * (hidden + 1 + (direct ? inputs : 0));
  return w + nnlayout::kWeightsStart + 2 * static_cast<std::int64_t>(inputs) + 2 * static_cast<std::int64_t>(outputs);
}

// The user pointer must be the NeuralNet, with squashing set and unit arrays allocated. Its
// hiddenOut and outputOut are overwritten on each call, while net->weights is not read unless
// passed in.
double NNMeanSquaredError(const double* weights, void* user) {
  auto* net = static_cast<NeuralNet*>(user);
  double sum = 0.0;
  for (std::int32_t n = 0; n < net->observations; ++n) {
    NNForward(net, net->scaledInputs, n, weights, weights + net->hiddenWeightCount, net->hiddenOut, net->outputOut);
    sum += SquaredErrorSum(net, n);
  }
  return sum / (static_cast<double>(net->outputs) * net->observations);
}

// The caller supplies the dimensions, scaled data and memory. Squashing and arrays must be ready
// before a method runs, and the initial weights depend on the marker already in memory.
void NNTrain(NeuralNet* net, double criterion, std::int32_t epochLimit, std::int32_t trace) {
  net->criterion = criterion;
  net->epochLimit = epochLimit;
  net->trace = trace;
  SetSquashing(net);
  Allocate(net);
  NNInitWeights(net);
  switch (net->method) {
    case 2: Annealing(net); break;
    case 3: Genetic(net); break;
    default: BackPropagation(net); break;
  }
  double* m = net->memory;
  // The marker and shape are written after training, since NNInitWeights reads the old marker to
  // choose its start.
  m[0] = nnlayout::kTrainedMarker;
  m[1] = net->inputs;
  m[2] = net->hidden;
  m[3] = net->outputs;
  m[4] = net->direct;
  m[5] = net->squash;
}

double NNEvaluate(const double* memory, std::int32_t N, std::int32_t I, std::int32_t O, const double* inputs,
                  double* outputs, int validate) {
  NeuralNet net;
  net.inputs = static_cast<std::int32_t>(memory[1]);
  net.hidden = static_cast<std::int32_t>(memory[2]);
  net.outputs = static_cast<std::int32_t>(memory[3]);
  net.direct = memory[4] != 0.0 ? 1 : 0;
  net.squash = static_cast<std::int32_t>(memory[5]);
  if (net.inputs != I || net.outputs != O) RaiseError(1217, net.inputs, net.outputs, I, O);
  SetSquashing(&net);
  // Input() uses the observation count as its column stride, so it must be that of the data passed
  // here, not of the training sample.
  net.observations = N;
  net.hiddenWeightCount = net.hidden * (I + 1);
  net.outputWeightCount = O * OutputStride(&net);
  net.weightCount = net.hiddenWeightCount + net.outputWeightCount;
  const double* weights = memory + nnlayout::kWeightsStart;
  const double* pairs = weights + net.weightCount;
  // A variable that was constant gets a span of 1, avoiding division by zero. With limits 2 and 6,
  // a value of 3 scales to 0.25.
  auto span = [](double low, double high) { return high == low ? 1.0 : high - low; };

  std::vector<double> scaled(static_cast<std::size_t>(N) * static_cast<std::size_t>(I));
  for (std::int32_t i = 0; i < I; ++i) {
    const double low = pairs[2 * i], r = span(low, pairs[2 * i + 1]);
    for (std::int32_t n = 0; n < N; ++n)
      scaled[static_cast<std::size_t>(i) * N + n] = (inputs[static_cast<std::ptrdiff_t>(i) * N + n] - low) / r;
  }
  std::vector<double> hiddenOut(static_cast<std::size_t>(net.hidden) + 1), outputOut(static_cast<std::size_t>(O) + 1);
  const double* outputPairs = pairs + 2 * I;
  double sum = 0.0;
  std::int64_t counted = 0;
  for (std::int32_t n = 0; n < N; ++n) {
    NNForward(&net, scaled.data(), n, weights, weights + net.hiddenWeightCount, hiddenOut.data(), outputOut.data());
    for (std::int32_t o = 0; o < O; ++o) {
      const double low = outputPairs[2 * o], r = span(low, outputPairs[2 * o + 1]);
      double& cell = outputs[static_cast<std::ptrdiff_t>(o) * N + n];
      if (!validate) {
        cell = outputOut[static_cast<std::size_t>(o)] * r + low;
      } else if (!IsNA(cell)) {
        // The actual value is scaled rather than the prediction unscaled, so outputs with
        // different units weigh alike in the error.
        const double e = outputOut[static_cast<std::size_t>(o)] - (cell - low) / r;
        sum += e * e;
        ++counted;
      }
    }
  }
  // The divisor is the number of actual values present, so missing cells do not dilute the mean.
  if (!validate || counted == 0) return NAValue;
  return sum / static_cast<double>(counted);
}
