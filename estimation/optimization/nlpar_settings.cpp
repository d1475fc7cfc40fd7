/*
 * Keeps the one settings record shared by the whole process, and answers from a method code or its
 * index what the method is called and whether it reports convergence.
 */
#include "estimation/optimization/nlpar_settings.h"

NLPARSettings nlparSettings;

namespace {
// The position is the method code less one, so BHHH, code 3, sits at index 2; reordering would
// misname methods.
constexpr const char* kMethodNames[] = {"BFGS",
                                        "BFGS with inequalities",
                                        "BHHH",
                                        "Simplex",
                                        "Genetic",
                                        "Gauss-Newton",
                                        "Newton-Raphson",
                                        "Conjugate Gradient",
                                        "Simulated Annealing",
                                        "Genetic Annealing",
                                        "Evaluate Only",
                                        "Grid search",
                                        "Initial Guess"};
}  // namespace

const char* OptimizerMethodName(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(sizeof kMethodNames / sizeof kMethodNames[0])) return "";
  return kMethodNames[index];
}

// Codes outside the enumeration give true as well: 0 passes the first test, 14 the second.
bool HasConvergenceReport(std::int32_t method) { return method < kMethodEvaluateOnly || method > kMethodInitialGuess; }
