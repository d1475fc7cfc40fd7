/*
 * Settles how the moment covariance and the weight matrix are formed before estimation starts. The
 * setup writes into the caller's cov and window and returns a summary. The flag word is decided
 * first, because whether the weight is plain then governs the row check, the rank and the update
 * mode.
 */
#include "instructions/systems/system_gmm_weights.h"

#include <algorithm>

#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "instructions/fields/entry_fields.h"
#include "instructions/fields/series_fields.h"
#include "language/values/matrix_value.h"
#include "numerics/matrix/sym_packed.h"
#include "numerics/matrix/sym_packed_factor.h"

std::int32_t SystemMiddleMode(const LagWindowSpec& window) {
  return (window.methodFlags & covmethod::kMeans) ? covmode::kSubtractMeans : 0;
}

SystemGmmWeights SetUpSystemGmmWeights(CovWork& cov, LagWindowSpec& window, std::int32_t M, const double* pattern,
                                       std::int32_t instrumentRank, const EntryRange& range,
                                       const SystemGmmSlots& slots, bool sigmaGiven) {
  SystemGmmWeights out;
  const bool centre = OptionSwitch(slots.center);
  if (centre) {
    cov.means = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(std::max(M, 1)), sizeof(double)));
    std::fill(cov.means, cov.means + M, 0.0);
  }
  if (OptionWritten(slots.zumean))
    if (auto* z = static_cast<MATRIX*>(OptionField(slots.zumean))) cov.zum = static_cast<const double*>(z->GetDataChecked(M, 1));
  std::int16_t flags = window.methodFlags;
  // Scores give way to lag products only when dependence on the instruments, centring, given means
  // and a pattern are all absent.
  if (!OptionSwitch(slots.zudep) && !centre && !cov.zum && !pattern && flags == covmethod::kScores)
    flags = covmethod::kLagProducts;
  out.plain = flags == covmethod::kLagProducts && window.lagCount == 0;
  if (out.plain) flags = covmethod::kChoose;
  // Added after the equality tests above, which compare the whole flag word and would fail with
  // this bit set.
  if (centre) flags = static_cast<std::int16_t>(flags | covmethod::kMeans);
  window.methodFlags = flags;

  out.rank = M;
  const double* ISW = SymmetricOption(slots.isw, M);
  // ISW wins: with both given, SW is not read.
  const double* SW = ISW ? nullptr : SymmetricOption(slots.sw, M);
  if (ISW) {
    std::copy(ISW, ISW + PackedSize(M), cov.weight);
    // The inversion is done in place in cov.weight, and its result replaces M as the rank.
    out.rank = SymPackedFactor(cov.weight, M, kPackedInverse, nullptr, nullptr);
  } else if (SW) {
    std::copy(SW, SW + PackedSize(M), cov.weight);
  } else if (!out.plain) {
    const std::int32_t rows = range.CountIncluded();
    // With M = 12 and 10 included entries this raises 1423.
    if (rows < M) RaiseError(1423, static_cast<long>(M), static_cast<long>(rows));
  } else if (instrumentRank > 0) {
    out.rank = instrumentRank;
  }
  out.given = ISW || SW;
  out.plain = out.plain && !out.given;
  // A written update option overrides the rest; a given weight comes next, so it yields 1 even
  // when the second switch is on.
  if (OptionWritten(slots.update)) out.update = OptionChoice(slots.update);
  else if (out.given) out.update = 1;
  else if ((slots.second >= 0 && OptionSwitch(slots.second)) || (out.plain && sigmaGiven)) out.update = 2;
  else out.update = 3;
  return out;
}
