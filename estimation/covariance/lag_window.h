#pragma once
// The robust-covariance descriptor of an estimate: which middle matrix
// (observation scores, lag products under independence, clusters), the
// lag window and its weights, or the cluster values and their groups.
#include <cstdint>

#include "estimation/output/reg_work.h"
#include "language/interpreter/entry_range.h"

// Window types: the LWI choices and the descriptor's own codes.
namespace lagwindow {
inline constexpr std::int32_t kNone = 0;
inline constexpr std::int32_t kNeweyWest = 1;
inline constexpr std::int32_t kBartlett = 2;
inline constexpr std::int32_t kDamped = 3;
inline constexpr std::int32_t kParzen = 4;
inline constexpr std::int32_t kQuadraticSpectral = 5;
inline constexpr std::int32_t kFlat = 6;
inline constexpr std::int32_t kPanel = 7;
inline constexpr std::int32_t kWhite = 8;
inline constexpr std::int32_t kDM1 = 9;
inline constexpr std::int32_t kDM2 = 10;
inline constexpr std::int32_t kUser = -1;
inline constexpr std::int32_t kClusters = -2;
}  // namespace lagwindow

// Method flags of the descriptor.
namespace covmethod {
inline constexpr std::int16_t kScores = 1;
inline constexpr std::int16_t kLagProducts = 2;
inline constexpr std::int16_t kClustered = 4;
inline constexpr std::int16_t kChoose = 8;
inline constexpr std::int16_t kMeans = 16;
}  // namespace covmethod

// User window weights: data (null when the vector has none), length, name.
struct UserWindowWeights {
  const double* data = nullptr;
  std::int32_t length = 0;
  const char* name = "";
};

// Fills the descriptor from the options: lag value and damping (null when
// not given), window type (0 when not given), user weights (null when not
// given; error 601 with the name when they have no data), cluster values
// indexed by entry (null when not given) and the range. Weights and the
// group table live in the temporary pool.
void SetupLagWindowSpec(LagWindowSpec& spec, const double* lagValue, std::int32_t windowType,
                        const UserWindowWeights* user, const double* damping, double* clusterData,
                        const EntryRange& range);

// 2L+1 weights of the window, lag k at index L+k (temporary pool).
double* LagWindowWeights(std::int32_t L, std::int32_t windowType, double lagValue, double damping);

// Periods per individual of the workspace's panel calendar, 0 when the
// workspace is not a panel of individuals.
std::int32_t PanelPeriods();
