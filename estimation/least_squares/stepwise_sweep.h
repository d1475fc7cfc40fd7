#pragma once
// Stepwise selection of regressors on one cross-product matrix of the
// dependent variable (index 0) and the candidates (1..Q), entering and
// removing candidates with the sweep operator: after any sweeps, element
// (0,0) is the residual sum of squares of the model swept in.
#include <cstdint>
#include <vector>

struct StepwiseState {
  std::int32_t candidates = 0;     // Q
  std::vector<double> matrix;      // dense (Q+1) x (Q+1), swept in place
  std::vector<double> scratch;     // a copy to try sweeps on
  std::vector<std::uint8_t> in;    // by candidate 1..Q (index 0 unused)
  std::int32_t inModel = 0;        // m
  double effective = 0.0;          // usable observations less DFC
  std::int32_t forced = 0;         // the first F candidates stay in
  double enterLevel = 0.2, stayLevel = 0.2;
  bool print = false;
  const char* labels = nullptr;    // 33 bytes per candidate, candidate i at i - 1
};

// Sweeps candidate i in or out of the state's matrix.
void SweepCandidate(StepwiseState& s, std::int32_t i);
// The candidate that reduces the sum of squares most enters when its
// F test's significance is below the entry level; 1 when one entered.
int StepForward(StepwiseState& s);
// Removes, one at a time, the least significant unforced candidate while
// its significance is at least the level to stay.
void StepBackward(StepwiseState& s);
// From the last candidate back: each is removed while its significance is
// at least the level to stay; the first significant one stops it.
void EliminateFromEnd(StepwiseState& s);
