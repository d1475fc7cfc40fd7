// The genetic method (differential evolution with binomial crossover) and
// its variant with an annealing acceptance rule.
#include <algorithm>
#include <cmath>

#include "core/app/eapplication.h"
#include "core/memory/ememory.h"
#include "core/text/format.h"
#include "core/text/na_value.h"
#include "estimation/optimization/derivative_free.h"
#include "estimation/optimization/diagnostic_trace.h"
#include "estimation/optimization/optimizer.h"
#include "estimation/optimization/optimizer_regwork.h"
#include "numerics/random/rng.h"

namespace {

// One zeroed block holds everything: the values, three vectors of n and two populations of n by
// size. With n 3 and size 20 that is 20 + 9 + 120 = 149 doubles. Swapping the two population
// pointers therefore changes generations without copying.
void AllocGenetic(GeneticState* gs, std::int32_t n, std::int32_t size) {
  gs->n = n;
  gs->size = size;
  const std::size_t count = size + 3 * static_cast<std::size_t>(n) + 2 * static_cast<std::size_t>(n) * size;
  double* b = static_cast<double*>(MemAllocTemp(count, sizeof(double)));
  std::fill(b, b + count, 0.0);
  gs->values = b;
  gs->trial = b + size;
  gs->best = gs->trial + n;
  gs->base = gs->best + n;
  gs->population = gs->base + n;
  gs->next = gs->population + static_cast<std::ptrdiff_t>(n) * size;
}

std::int32_t UniformIndex(std::int32_t count) {
  const auto k = static_cast<std::int32_t>(RngUniform() * count);
  // Guards the upper end, where a draw of 1 would give an index of count.
  return k < count ? k : count - 1;
}

// The k-th index (from 0) of 0..size-1 that is not among the excluded.
std::int32_t NthFree(std::int32_t k, const std::int32_t* excluded, int nExcluded, std::int32_t size) {
  for (std::int32_t i = 0; i < size; ++i) {
    bool taken = false;
    for (int e = 0; e < nExcluded; ++e) taken = taken || excluded[e] == i;
    if (taken) continue;
    // Only free indices count down k. With 2 and 0 excluded from five, k = 1 passes over 1 and
    // returns 3.
    if (k-- == 0) return i;
  }
  return 0;
}

// Draws three members that differ from i and from each other. Each draw is over the indices still
// free, so none has to be repeated. At least four members are needed, and Setup makes at least 20.
void ChooseMembers(GeneticState* gs, std::int32_t i) {
  std::int32_t excluded[3] = {i, 0, 0};
  gs->r1 = NthFree(UniformIndex(gs->size - 1), excluded, 1, gs->size);
  excluded[1] = gs->r1;
  gs->r2 = NthFree(UniformIndex(gs->size - 2), excluded, 2, gs->size);
  excluded[2] = gs->r2;
  gs->r3 = NthFree(UniformIndex(gs->size - 3), excluded, 3, gs->size);
}

// Mutated copy of member i into `next`'s slot i, crossed into the trial.
void BuildTrial(GeneticState* gs, const OptimizerState* state, std::int32_t i) {
  const std::int32_t n = gs->n;
  ChooseMembers(gs, i);
  const double* m = gs->Member(i);
  const double* p1 = gs->Member(gs->r1);
  const double* p2 = gs->Member(gs->r2);
  const double* p3 = gs->Member(gs->r3);
  const double F = gs->shrink;
  // The slot serves as scratch space for the mutant; GeneticGeneration overwrites it with the
  // survivor.
  double* v = gs->next + static_cast<std::ptrdiff_t>(i) * n;
  for (std::int32_t k = 0; k < n; ++k) {
    // Rules 2 and 3 pull towards base, the best point as the previous generation ended. Rule 1
    // with p1 2, p2 5, p3 3 and F 0.5 gives 2 + 0.5 * 2 = 3. An unknown rule copies the member.
    switch (state->mutate) {
      case 1: v[k] = p1[k] + F * (p2[k] - p3[k]); break;
      case 2: v[k] = m[k] + F * (gs->base[k] - m[k] + p1[k] - p2[k]); break;
      case 3: v[k] = gs->base[k] + F * (p1[k] - p2[k]); break;
      case 4: v[k] = p3[k] + F * (p1[k] - p2[k]); break;
      default: v[k] = m[k]; break;
    }
  }
  std::copy(m, m + n, gs->trial);
  const std::int32_t start = UniformIndex(n);
  for (std::int32_t L = 0; L < n; ++L) {
    const std::int32_t k = (start + L) % n;
    // The first coordinate visited is taken from the mutant whatever the draw, so a crossover
    // probability of 0 still changes one coordinate.
    if (L == 0 || RngUniform() < gs->crossover) gs->trial[k] = v[k];
  }
  // Applied after the crossover, since mixing two points can undo a repair made to either.
  if (state->memberRepair) state->memberRepair(gs->trial, state->memberRepairUser);
}

void Setup(GeneticState* gs, OptimizerState* state, double temperature, void* user) {
  const std::int32_t n = state->nParams;
  // Two parameters at 5 members each would give 10, so the minimum of 20 applies; ten parameters
  // give 50.
  AllocGenetic(gs, n, std::max(20, n * state->population));
  gs->shrink = state->scaleFactor;
  gs->crossover = state->crossover;
  gs->crossKind = 1;
  gs->annealAccept = 1;
  gs->temperatureFactor = state->annealScale;
  gs->temperature = temperature;
  InitPopulation(gs, state, state->x, user);
}

void ShowBest(GeneticState* gs, OptimizerState* state) { std::copy(gs->best, gs->best + gs->n, state->x); }

}  // namespace

// Member 0 is the starting point and the others are scattered around it. The spread adapts from
// member to member: it shrinks by a quarter after each point without a value and doubles when a
// new best is found.
void InitPopulation(GeneticState* gs, OptimizerState* state, const double* x, void* user) {
  const std::int32_t n = gs->n;
  std::copy(x, x + n, gs->Member(0));
  if (state->memberRepair) state->memberRepair(gs->Member(0), state->memberRepairUser);
  gs->values[0] = state->objective(gs->Member(0), user);
  ++state->functionCalls;
  std::int32_t bestIndex = 0;
  double spread = 2.0;
  for (std::int32_t i = 1; i < gs->size; ++i) {
    double* m = gs->Member(i);
    for (int attempt = 0; attempt < 25; ++attempt) {
      for (std::int32_t k = 0; k < n; ++k) {
        const double u = RngUniform();
        // Uniform between (1 - spread) x and (1 + spread) x: with spread 2 and x 5, from -5 to 15.
        // A zero coefficient has no scale of its own and is drawn from -spread to spread.
        m[k] = x[k] == 0.0 ? -spread + 2.0 * spread * u : (1.0 - spread) * x[k] + 2.0 * spread * u * x[k];
      }
      if (state->memberRepair) state->memberRepair(m, state->memberRepairUser);
      gs->values[i] = state->objective(m, user);
      ++state->functionCalls;
      if (!IsNA(gs->values[i])) break;
      spread *= 0.75;
    }
    // Any value beats an NA best. A member still NA after 25 attempts stays in the population and
    // can be replaced later by any trial that has a value.
    if (!IsNA(gs->values[i]) && (IsNA(gs->values[bestIndex]) || gs->values[i] < gs->values[bestIndex])) {
      bestIndex = i;
      spread *= 2.0;
    }
  }
  gs->bestValue = gs->values[bestIndex];
  std::copy(gs->Member(bestIndex), gs->Member(bestIndex) + n, gs->best);
  std::copy(gs->best, gs->best + n, gs->base);
}

// Builds one trial per member from the old population and writes the survivors to next, so no
// trial sees a member of the new generation. values can be updated in place, because only slot i
// is read for member i.
void GeneticGeneration(GeneticState* gs, OptimizerState* state, void* user) {
  if (EApplication* app = EApplication::Instance()) app->Yield(1);
  const std::int32_t n = gs->n;
  gs->attempts = gs->acceptances = gs->improvements = 0;
  for (std::int32_t i = 0; i < gs->size; ++i) {
    BuildTrial(gs, state, i);
    const double f = state->objective(gs->trial, user);
    ++state->functionCalls;
    ++gs->attempts;
    double* slot = gs->next + static_cast<std::ptrdiff_t>(i) * n;
    const double fi = gs->values[i];
    bool accept = false;
    bool better = false;
    if (!IsNA(f)) {
      if (IsNA(fi) || f < fi) {
        accept = better = true;
      } else if (gs->annealAccept) {
        // A worse trial survives with probability exp(-rise / temperature): from 10 to 12 at
        // temperature 2 that is exp(-1), about 0.37. At temperature 0 a rise gives 0 and a tie
        // gives NaN, and neither passes the comparison.
        accept = std::exp((fi - f) / gs->temperature) > RngUniform();
      }
    }
    if (!accept) {
      std::copy(gs->Member(i), gs->Member(i) + n, slot);
      continue;
    }
    if (DiagnosticTrace) PrintOutput("Element %ld at temperature %lf, %lf vs %lf\n", i, gs->temperature, f, fi);
    ++gs->acceptances;
    if (better) ++gs->improvements;
    std::copy(gs->trial, gs->trial + n, slot);
    gs->values[i] = f;
    if (IsNA(gs->bestValue) || f < gs->bestValue) {
      gs->bestValue = f;
      std::copy(gs->trial, gs->trial + n, gs->best);
    }
  }
  // Renewed only here, so a best point found midway does not steer the rest of the same
  // generation.
  std::copy(gs->best, gs->best + n, gs->base);
  std::swap(gs->population, gs->next);
}

// The largest distance of any coefficient from the best point, relative where the best is at least
// 1 in size and absolute below that: 202 against 200 and 0.51 against 0.5 both give 0.01. A NaN
// sticks, since later comparisons with it fail, and then the convergence test fails too.
double PopulationSpread(const GeneticState* gs) {
  double spread = 0.0;
  for (std::int32_t i = 0; i < gs->size; ++i) {
    const double* m = gs->Member(i);
    for (std::int32_t k = 0; k < gs->n; ++k) {
      const double b = gs->best[k];
      const double c = std::fabs(b) >= 1.0 ? std::fabs((m[k] - b) / b) : std::fabs(m[k] - b);
      if (c > spread || std::isnan(c)) spread = c;
    }
  }
  return spread;
}

void RunGeneticSearch(RegWork* w, OptimizerState* state, void* user) {
  GeneticState gs;
  Setup(&gs, state, 0.0, user);  // temperature 0: only improvements are accepted
  for (std::int32_t i = 1; i <= state->iterations; ++i) {
    const double before = gs.bestValue;
    GeneticGeneration(&gs, state, user);
    // The second test catches the first value found after a population of NAs, which a plain
    // comparison would miss.
    if (gs.bestValue < before || (IsNA(before) && !IsNA(gs.bestValue))) {
      ShowBest(&gs, state);
      if (state->trace) {
        PrintOutput("\nGenetic Optimization, Generation %ld. Function Calls: %ld\n", i, state->functionCalls);
        PrintFunctionChange(state, before, gs.bestValue);
        PrintCoefficients(state);
      }
    }
    state->iterationsDone = i;
    state->criterionValue = PopulationSpread(&gs);
    state->status = state->criterionValue <= state->cvCrit && EstimateIsSound(gs.bestValue, gs.best, gs.n) ? 1 : 0;
    if (state->status) break;
  }
  // Needed even if no generation improved, since the best point may stem from the initial
  // population while x still holds the start.
  ShowBest(&gs, state);
  CopyOptimizerResult(w, state, 0);
}

// Runs stages of several generations at one temperature and cools between them. The convergence
// test is made once per stage, before the cooling.
void RunGeneticAnnealing(int kind, OptimizerState* state, double t0, RegWork* w, void* user) {
  const std::int32_t n = state->nParams;
  GeneticState gs;
  Setup(&gs, state, t0, user);
  // Four parameters with annealOuter 10 give 40 generations per stage; the minimum is 25.
  const std::int32_t generations = std::max(25, static_cast<std::int32_t>(n * state->annealOuter));
  // Chosen after Setup because some kinds take it from the best value of the initial population.
  // In the last case 9 parameters give 5 and 36 give 6.
  if (!(t0 > 0.0) || IsNA(t0)) {
    if (kind == 1) gs.temperature = 0.2 * gs.bestValue;
    else if (kind == 3) gs.temperature = std::min(0.1 * gs.bestValue, 0.05);
    else gs.temperature = std::max(std::sqrt(static_cast<double>(n)), 5.0);
  }
  // These replace the caller's settings that Setup has just copied.
  gs.shrink = 0.25;
  gs.crossover = 0.5;
  state->mutate = 2;
  for (std::int32_t i = 1; i <= state->iterations; ++i) {
    bool stageImproved = false;
    for (std::int32_t g = 0; g < generations; ++g) {
      const double before = gs.bestValue;
      GeneticGeneration(&gs, state, user);
      if (gs.bestValue < before || (IsNA(before) && !IsNA(gs.bestValue))) {
        stageImproved = true;
        ShowBest(&gs, state);
        if (state->trace) {
          PrintOutput("\nGenetic Annealing Optimization, Temperature %lf. Function Calls: %ld\n", gs.temperature,
                      state->functionCalls);
          PrintOutput("Crossover probability %lf, Shrinkage Factor %lf\n", gs.crossover, gs.shrink);
          PrintFunctionChange(state, before, gs.bestValue);
          PrintCoefficients(state);
        }
      } else if (gs.attempts > 0) {
        const double a = static_cast<double>(gs.acceptances) / gs.attempts;
        const double improved = static_cast<double>(gs.improvements) / gs.attempts;
        // Holds the acceptance rate between 0.4 and 0.6: a rate of 0.8 multiplies the mutation
        // factor by 1.25 and 0.2 divides it by 1.25. This tuning runs only after generations that
        // found no new best.
        if (a > 0.6) gs.shrink *= 1.0 + 1.25 * (a - 0.6);
        else if (a < 0.4) gs.shrink /= 1.0 + 1.25 * (0.4 - a);
        const double u = RngUniform();
        // Moves the crossover probability towards a random value, the further the fewer trials
        // improved: all the way when none did, about 0.37 of the way when a fifth did.
        gs.crossover += std::exp(-5.0 * improved) * (u - gs.crossover);
      }
    }
    state->iterationsDone = i;
    state->criterionValue = PopulationSpread(&gs);
    state->status = state->criterionValue <= state->cvCrit && EstimateIsSound(gs.bestValue, gs.best, gs.n) ? 1 : 0;
    if (state->status) break;
    // After a stage without a new best, a factor that has grown beyond 4 is turned into its
    // reciprocal, 8 into 0.125; any smaller one goes back to 0.25.
    if (!stageImproved) gs.shrink = std::min(1.0 / gs.shrink, 0.25);
    gs.temperature *= gs.temperatureFactor;
    state->mutate = 2;
  }
  ShowBest(&gs, state);
  CopyOptimizerResult(w, state, 0);
}
