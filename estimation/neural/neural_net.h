#pragma once
// A feed-forward network with one hidden layer (and optional direct
// connections from the inputs to the outputs), trained on scaled data by
// back-propagation with per-weight adaptive rates and momentum, or by
// simulated annealing or the genetic search over the weights. The trained
// network lives in a memory vector:
//   [0] 1001 once trained, [1] I, [2] H, [3] O, [4] direct flag,
//   [5] squashing code, [6]-[11] unused, from [12] the W weights (each
//   hidden unit: bias, one weight per input; then each output: bias, one
//   weight per hidden unit, one per input when direct), then (min, max)
//   of each input and of each output. Length W + 12 + 2I + 2O.
#include <cstdint>

namespace nnlayout {
inline constexpr double kTrainedMarker = 1001.0;
inline constexpr std::int32_t kWeightsStart = 12;
}  // namespace nnlayout

struct NeuralNet {
  std::int32_t inputs = 0;   // I
  std::int32_t hidden = 0;   // H
  std::int32_t outputs = 0;  // O
  std::int32_t direct = 0;
  std::int32_t method = 1;  // 1 back-propagation, 2 annealing, 3 genetic
  double kappa = 0.1;       // initial rate and additive rate increase
  double phi = 0.5;         // rate decrease factor
  double mu = 0.0;          // momentum
  std::int32_t squash = 1;  // 1 logistic, 2 tanh x, 3 tanh x/2
  std::int32_t mode = 1;    // 1 update after each epoch, 2 after each example
  std::int32_t observations = 0;  // N
  const double* scaledInputs = nullptr;   // (variable v, observation i) at v N + i
  const double* scaledTargets = nullptr;  // likewise
  double* memory = nullptr;
  double (*squashFn)(double) = nullptr;
  double (*squashDerivative)(double) = nullptr;  // of the unit's output value
  double criterion = 0.0;
  std::int32_t epochLimit = 0;
  std::int32_t trace = 0;
  std::int32_t hiddenWeightCount = 0;
  std::int32_t outputWeightCount = 0;
  std::int32_t weightCount = 0;  // W
  double* weights = nullptr;     // W, hidden block first
  double* derivative = nullptr;  // accumulated, per weight
  double* rate = nullptr;
  double* change = nullptr;
  double* previous = nullptr;
  double* hiddenOut = nullptr;  // H
  double* outputOut = nullptr;  // O
  double* hiddenSum = nullptr;  // H
  double bestMeanSquaredError = 0.0;
};

// The memory vector length of a network.
std::int64_t NNMemoryLength(std::int32_t inputs, std::int32_t hidden, std::int32_t outputs, std::int32_t direct);

// Trains the network on net.scaledInputs/scaledTargets into net.memory
// (whose weights are the start when [0] is 1001); writes [0]-[5].
void NNTrain(NeuralNet* net, double criterion, std::int32_t epochLimit, std::int32_t trace);

// The mean over outputs and observations of (output - target)^2 with the
// given weights; the objective of annealing and the genetic search.
double NNMeanSquaredError(const double* weights, void* net);

// Runs the network stored in memory on N observations of I inputs (by
// variable, unscaled). Without validate, outputs receives the unscaled
// predictions (by variable) and NA is returned; with it, outputs holds the
// actual values and the mean squared error in scaled units over the
// non-missing actuals is returned (NA when there is none). 1217 when the
// stored network has another number of inputs or outputs.
double NNEvaluate(const double* memory, std::int32_t N, std::int32_t I, std::int32_t O, const double* inputs,
                  double* outputs, int validate);
