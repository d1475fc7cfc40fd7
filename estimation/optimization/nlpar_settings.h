#pragma once
// The optimiser settings that NLPAR changes: one process-wide record,
// copied whole into the head of every estimation's OptimizerState.
#include <cstdint>

struct NLPARSettings {
  double cvCrit = 0.00001;        // convergence criterion
  double delta = 0.1;             // acceptance band of the line search
  double alpha = 0.00001;         // minimum cosine once trouble is detected
  double theta = 0.01;            // curvature floor of the BFGS update
  double scaleFactor = 0.7;       // genetic shrinkage factor
  double crossover = 0.5;         // genetic crossover probability
  std::int32_t mutate = 2;        // genetic mutation rule 1-4
  std::int32_t population = 6;    // genetic population size factor
  std::int32_t marquardt = 0;     // Marquardt steps instead of line searches
  double marquardtFactor = 10.0;  // growth and shrinkage of the Marquardt scale
  double initialDistance = 0.01;  // distance scale at the start
  std::int32_t jiggle = 30;       // simplex iterations between restarts
  double annealScale = 0.85;      // temperature factor of annealing
  std::int32_t annealInner = 20;  // cycles per step adjustment
  double annealOuter = 3.0;       // passes per temperature as a multiple of n
  double annealAdjust = 2.0;      // step adjustment of annealing
  std::int32_t derives = 1;       // order of numerical derivatives 1-3
  std::int32_t criterionOnValue = 0;
  std::int32_t exactLine = 0;
  double penalty = 0.2;           // penalty weight of constrained optimisation
  std::int32_t iterations = 100;
  std::int32_t subiterations = 30;
  std::int32_t trace = 0;
  std::int32_t maximizing = 0;
};

extern NLPARSettings nlparSettings;

// Method codes of the optimiser.
enum OptimizerMethod : std::int32_t {
  kMethodBFGS = 1,
  kMethodBFGSInequalities = 2,
  kMethodBHHH = 3,
  kMethodSimplex = 4,
  kMethodGenetic = 5,
  kMethodGaussNewton = 6,
  kMethodNewtonRaphson = 7,
  kMethodConjugateGradient = 8,
  kMethodAnnealing = 9,
  kMethodGeneticAnnealing = 10,
  kMethodEvaluateOnly = 11,
  kMethodGridSearch = 12,
  kMethodInitialGuess = 13
};

// Name of method code index + 1; "" for any other index.
const char* OptimizerMethodName(std::int32_t index);
// False for the methods that make no iterations (codes 11-13).
bool HasConvergenceReport(std::int32_t method);
