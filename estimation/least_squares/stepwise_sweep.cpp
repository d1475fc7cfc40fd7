/*
 * Chooses regressors by trying sweeps on a scratch copy and judging each by an F test on the
 * change in element (0,0). StepForward makes at most one change a call, while the two removal
 * routines go on until a candidate earns its place or none is left. The matrix, the `in` flags and
 * inModel describe one model and must change together; SweepCandidate touches the matrix alone.
 */
#include "estimation/least_squares/stepwise_sweep.h"

#include "core/text/format.h"
#include "language/values/matrix_kernels.h"
#include "numerics/distributions/f_distribution.h"

namespace {

// Entries of Δ/RSS this close to a perfect fit count as one.
constexpr double kPerfectFit = 1e-12;

int Order(const StepwiseState& s) { return s.candidates + 1; }

// The matrix swept on candidate i, in the scratch copy; its (0,0).
double TrySweep(StepwiseState& s, std::int32_t i) {
  s.scratch = s.matrix;
  SweepPivot(s.scratch.data(), Order(s), i);
  return s.scratch[0];
}

void PrintStep(const StepwiseState& s, const char* direction, double p, std::int32_t i) {
  if (s.print) PrintOutput(" Stepping %3.3s with P=%9.6lf Variable %s\n", direction, p, s.labels + (i - 1) * 33L);
}

}  // namespace

void SweepCandidate(StepwiseState& s, std::int32_t i) { SweepPivot(s.matrix.data(), Order(s), i); }

int StepForward(StepwiseState& s) {
  if (s.candidates < 1) return 0;
  const double rss = s.matrix[0];
  std::int32_t best = 0;
  double reduction = 0.0;
  for (std::int32_t i = 1; i <= s.candidates; ++i) {
    if (s.in[i]) continue;
    const double delta = rss - TrySweep(s, i);
    if (best == 0 || delta > reduction) {
      best = i;
      reduction = delta;
    }
  }
  const double df = s.effective - s.inModel - 1;
  if (best == 0 || reduction == 0.0 || df <= 0.0) return 0;
  double p = 0.0;
  // ratio is the new residual sum over the reduction: from 100 down to 80 it is 4, and with df 40
  // the F value is 10.
  const double ratio = rss / reduction - 1.0;
  if (ratio > kPerfectFit) p = FTestTail(df / ratio, 1.0, df);
  else p = rss > 0.0 ? 0.0 : 1.0;
  if (p >= s.enterLevel) return 0;
  s.in[best] = 1;
  // Swept afresh, since scratch holds the last candidate tried, which need not be the best.
  SweepCandidate(s, best);
  ++s.inModel;
  PrintStep(s, "In", p, best);
  return 1;
}

void StepBackward(StepwiseState& s) {
  double df = s.effective - s.inModel;
  // Each pass that goes on removes a candidate, so this many passes are enough to run out of them.
  for (std::int32_t pass = 0; pass <= s.candidates; ++pass) {
    const double rss = s.matrix[0];
    std::int32_t best = 0;
    double increase = 0.0;
    for (std::int32_t i = s.forced + 1; i <= s.candidates; ++i) {
      if (!s.in[i]) continue;
      const double delta = TrySweep(s, i) - rss;
      if (best == 0 || delta < increase || increase == 0.0) {
        best = i;
        increase = delta;
      }
    }
    if (best == 0) return;
    const double p = rss != 0.0 ? FTestTail(df * increase / rss, 1.0, df) : 0.0;
    if (p < s.stayLevel) return;
    s.in[best] = 0;
    SweepCandidate(s, best);
    --s.inModel;
    df += 1.0;
    PrintStep(s, "Out", p, best);
  }
}

void EliminateFromEnd(StepwiseState& s) {
  double df = s.effective - s.inModel;
  for (std::int32_t i = s.candidates; i > s.forced; --i) {
    const double rss = s.matrix[0];
    const double swept = TrySweep(s, i);
    const double p = rss != 0.0 ? FTestTail(df * (swept - rss) / rss, 1.0, df) : 0.0;
    if (p < s.stayLevel) return;
    // The trial sweep is adopted as it stands; the old matrix, now in scratch, is overwritten by
    // the next trial.
    s.matrix.swap(s.scratch);
    s.in[i] = 0;
    --s.inModel;
    df += 1.0;
    PrintStep(s, "Out", p, i);
  }
}
