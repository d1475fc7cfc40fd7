#pragma once
// Minimisers that need only function values: the simplex method, simulated
// annealing, and the genetic method with and without annealing acceptance.
// They count every evaluation in state->functionCalls, draw from the
// process's uniform generator (so SEED repeats a run) and leave
// iterationsDone, criterionValue and status for the report.
#include <cstdint>

#include "estimation/optimization/optimizer_state.h"

struct SimplexWork {
  std::int32_t n = 0;
  double* block = nullptr;  // (n+1)(n+3): vertices, sums, trial, values
  std::int32_t permanent = 0;
  double* Vertex(std::int32_t k) const { return block + static_cast<std::ptrdiff_t>(k) * n; }
  double* Sums() const { return block + static_cast<std::ptrdiff_t>(n + 1) * n; }
  double* Trial() const { return Sums() + n; }
  double* Values() const { return Trial() + n; }
};

// Vertex 0 is x; vertex k moves coordinate k - 1 (to 0.01 from 0, else by
// the factor 0.9).
void AllocSimplex(SimplexWork* work, std::int32_t n, const double* x, int permanent);
void FreeSimplex(SimplexWork* work);
// Frees a permanent simplex block on every path out of a scope.
class SimplexBlockGuard {
 public:
  explicit SimplexBlockGuard(SimplexWork* work) : work_(work) {}
  ~SimplexBlockGuard() { FreeSimplex(work_); }
  SimplexBlockGuard(const SimplexBlockGuard&) = delete;
  SimplexBlockGuard& operator=(const SimplexBlockGuard&) = delete;

 private:
  SimplexWork* work_;
};
// Runs the simplex method; returns the best vertex (also copied to
// state->x), or null when n is 0.
double* RunSimplex(SimplexWork* work, OptimizerState* state, ObjectiveFn objective, void* user);
// Moves the worst vertex through the opposite face by `factor`; returns
// the value of the trial point.
double SimplexTry(SimplexWork* work, OptimizerState* state, ObjectiveFn objective, void* user, double factor,
                  std::int32_t worst);

struct AnnealingState {
  std::int32_t n = 0;
  double* step = nullptr;
  double* count = nullptr;
  double* current = nullptr;
  double* best = nullptr;
  double* savedStep = nullptr;
  double* favourable = nullptr;  // favourable-move sums; the drift after a pass
  double* other = nullptr;
  double currentValue = 0.0;
  double bestValue = 0.0;
  double temperature = 0.0;
  double factor = 0.0;
  std::int32_t passes = 0;
  std::int32_t cycles = 0;
  double adjust = 0.0;
};

void AllocAnnealingState(AnnealingState* as, std::int32_t n, const double* x, double t0);
// Simulated annealing from as->current; the best point stays in as->best.
// kind picks the default temperature when t0 is 0 or NA.
void RunAnnealing(AnnealingState* as, OptimizerState* state, ObjectiveFn objective, int kind, void* user);
// Evaluates x: 0 rejected, 1 accepted uphill, 2 accepted downhill.
int AnnealingAccept(AnnealingState* as, OptimizerState* state, ObjectiveFn objective, const double* x, void* user);

struct GeneticState {
  std::int32_t n = 0;
  std::int32_t size = 0;  // NP
  double* population = nullptr;
  double* next = nullptr;
  double* trial = nullptr;
  double* best = nullptr;
  double* base = nullptr;
  double* values = nullptr;
  double shrink = 0.0;     // F
  double crossover = 0.0;  // CR
  std::int32_t crossKind = 1;
  std::int32_t annealAccept = 1;
  double temperature = 0.0;
  double temperatureFactor = 0.0;
  std::int32_t r1 = 0, r2 = 0, r3 = 0;
  std::int32_t attempts = 0, acceptances = 0, improvements = 0;
  double bestValue = 0.0;
  double previousBest = 0.0;
  double* Member(std::int32_t i) const { return population + static_cast<std::ptrdiff_t>(i) * n; }
};

struct RegWork;
// Both leave the best member in state->x and, with a record, in its
// coefficients, which then carry no covariance.
void RunGeneticSearch(RegWork* w, OptimizerState* state, void* user);
void RunGeneticAnnealing(int kind, OptimizerState* state, double t0, RegWork* w, void* user);

void InitPopulation(GeneticState* gs, OptimizerState* state, const double* x, void* user);
void GeneticGeneration(GeneticState* gs, OptimizerState* state, void* user);
double PopulationSpread(const GeneticState* gs);
