#pragma once
// The weighting of systems GMM that SUR and NLSYSTEM share: the moment
// means, the covariance method of the lag window, the system weight matrix
// from ISW or SW, and the update mode.
#include <cstdint>

#include "estimation/covariance/cov_work.h"
#include "estimation/covariance/lag_window.h"
#include "instructions/fields/option_groups.h"
#include "language/interpreter/entry_range.h"

// Option rows SUR and NLSYSTEM share, at different places in their lists:
// the instruments and GMM weighting, and the system weight and output.
#define SYSTEM_GMM_OPTIONS(X, P)                                                                \
  X(P##Instruments, "INS", kSwitchOption, 0)                                                \
  X(P##Mask, "MAS", typeid_::kRectangularReal, 0)                                           \
  X(P##Wmatrix, "WMA", typeid_::kSymmetricReal, 0)                                          \
  X(P##Iwmatrix, "IWM", typeid_::kSymmetricReal, 0)                                         \
  ZOLT_ROBUST_LAG_WINDOW_OPTIONS(X, P##Robust, P##Lags, P##Lwindow, P##Lwform, P##Damp) \
  X(P##Cluster, "CLU", typeid_::kFormulaReal, 0)                                            \
  X(P##Zudep, "ZUD", kSwitchOption, 0)                                                      \
  X(P##Center, "CEN", kSwitchOption, 0)
#define SYSTEM_WEIGHT_OUTPUT_OPTIONS(X, P)              \
  X(P##Second, "SEC", kSwitchOption, 0)             \
  X(P##Sw, "SW", typeid_::kSymmetricReal, 0)        \
  X(P##Isw, "ISW", typeid_::kSymmetricReal, 0)      \
  X(P##Swout, "SWO", typeid_::kVarSymmetricReal, 0) \
  X(P##Print, "PRI", kSwitchOption, 1)              \
  X(P##Vcv, "VCV", kSwitchOption, 0)                \
  X(P##Title, "TIT", typeid_::kString, 0)

// Option slots, which the two instructions number differently.
struct SystemGmmSlots {
  int center = 0, zumean = 0, zudep = 0, isw = 0, sw = 0, update = 0;
  int second = -1;  // a switch forcing a single weight matrix, or -1
};

struct SystemGmmWeights {
  bool plain = true;         // lag products without lags: the weight is the plain middle matrix
  bool given = false;        // ISW or SW
  std::int32_t rank = 0;     // of an inverted ISW, m q with IW, else M
  std::int32_t update = 3;   // 1 given, 2 single, 3 continuously updated
};

// The mode of a weight update's middle matrix: the means subtracted when
// the flag word has the centring bit.
std::int32_t SystemMiddleMode(const LagWindowSpec& window);

// cov (M moments, instruments' weight set) and its window: means with
// CENTER, ZUMEAN, the method flags, the weight of ISW (inverted) or SW;
// without either, a non-plain weight needs as many used rows as moments
// (1423). instrumentRank is m q when the instruments' IW was given, else 0.
SystemGmmWeights SetUpSystemGmmWeights(CovWork& cov, LagWindowSpec& window, std::int32_t M, const double* pattern,
                                       std::int32_t instrumentRank, const EntryRange& range,
                                       const SystemGmmSlots& slots, bool sigmaGiven);
