/*
 * Turns the covariance options of an estimate into one descriptor. SetupLagWindowSpec lets
 * clusters win over user weights and those over a built-in window, then fixes the lag count and
 * has LagWindowWeights tabulate the weights. PanelPeriods supplies the length of an individual,
 * which limits the panel and quadratic spectral windows.
 */
#include "estimation/covariance/lag_window.h"

#include <cmath>

#include "core/calendar/calendar_scheme.h"
#include "core/memory/ememory.h"
#include "core/messages/errors.h"
#include "estimation/panel/value_groups.h"
#include "language/values/workspace_calendar.h"

std::int32_t PanelPeriods() {
  const CalendarScheme& calendar = WorkspaceCalendar();
  return calendar.panelKind == kPanelIndividuals && calendar.panelSize > 0 ? calendar.panelSize : 0;
}

double* LagWindowWeights(std::int32_t L, std::int32_t windowType, double lagValue, double damping) {
  // Lags -L to L share one array centred on index L: with L = 2 there are 5 weights, and lag 1
  // fills indexes 3 and 1.
  auto* w = static_cast<double*>(MemAllocTemp(static_cast<std::size_t>(2 * L + 1), sizeof(double)));
  constexpr double kSixPiOverFive = 3.7699111843077517;
  constexpr double kPiSquared = 9.869604401089358;
  constexpr double kTwentyFiveTwelfths = 2.0833333333333335;
  for (std::int32_t k = 0; k <= L; ++k) {
    // The divisor uses lagValue, not L, so a fraction counts: lagValue 3.5 gives x = 2/4.5 at lag
    // 2. Where L is lagValue truncated, x stays below 1.
    const double x = k / (lagValue + 1.0);
    double v = 1.0;
    switch (windowType) {
      case lagwindow::kNeweyWest:
      case lagwindow::kBartlett:
        v = 1.0 - x;
        break;
      case lagwindow::kDamped:
        v = std::pow(1.0 - x, damping);
        break;
      case lagwindow::kParzen:
        v = k <= L / 2 ? 1.0 - 6.0 * x * x * (1.0 - x) : 2.0 * (1.0 - x) * (1.0 - x) * (1.0 - x);
        break;
      case lagwindow::kQuadraticSpectral:
        // Lag 0 would divide zero by zero, so it keeps the limit, 1.
        if (x != 0.0) {
          const double a = kSixPiOverFive * x;
          v = (std::sin(a) / a - std::cos(a)) / (kPiSquared * x * x) * kTwentyFiveTwelfths;
        }
        break;
      default:  // flat, panel, and DM(1)/DM(2), whose lags are weighted flat
        v = 1.0;
        break;
    }
    w[L + k] = v;
    w[L - k] = v;
  }
  return w;
}

void SetupLagWindowSpec(LagWindowSpec& spec, const double* lagValue, std::int32_t windowType,
                        const UserWindowWeights* user, const double* damping, double* clusterData,
                        const EntryRange& range) {
  spec = LagWindowSpec{};
  spec.damping = damping ? std::fabs(*damping) : 0.0;
  spec.lagValue = lagValue ? std::fabs(*lagValue) : 0.0;
  spec.symmetric = 1;
  if (clusterData) {
    spec.windowType = lagwindow::kClusters;
    spec.methodFlags = covmethod::kClustered;
    spec.clusterData = clusterData;
    spec.clusterMask = range.mask;
    spec.clusterRange = range;
    spec.groupTable = BuildValueGroupTable(clusterData, range);
    return;
  }
  const std::int32_t periods = PanelPeriods();
  std::int64_t N = static_cast<std::int64_t>(range.last) - range.first + 1;
  // Lags do not reach past one individual: 120 entries with 12 periods give N = 12, hence L = 11
  // for the quadratic spectral window.
  if (periods > 0 && N > periods) N = periods;
  if (user) {
    if (!user->data) RaiseError(601, user->name);
    spec.windowType = lagwindow::kUser;
    spec.lagCount = (user->length - 1) / 2;
    // Five weights give lagCount 2, and elements 0 and 4, then 1 and 3, are compared.
    for (std::int32_t i = 0; i < spec.lagCount; ++i)
      if (user->data[i] != user->data[2 * spec.lagCount - i]) spec.symmetric = 0;
    // The descriptor points at the user's own array, which must outlive it.
    spec.weights = const_cast<double*>(user->data);
    spec.methodFlags = covmethod::kScores;
    return;
  }
  std::int32_t type = windowType;
  std::int32_t L = 0;
  if (type == lagwindow::kQuadraticSpectral) {
    L = static_cast<std::int32_t>(N - 1);
  } else if (type == lagwindow::kPanel) {
    L = periods > 0 ? periods - 1 : 0;
  } else if (type == lagwindow::kWhite) {
    L = 0;
  } else {
    L = static_cast<std::int32_t>(spec.lagValue);
    // Damping is the exponent of 1 - x: 0 makes every weight 1 and 1 gives the Bartlett line, so
    // both take the simpler type.
    if (type == lagwindow::kNone || type == lagwindow::kDamped) {
      if (spec.damping == 0.0) type = lagwindow::kFlat;
      else if (spec.damping == 1.0) type = lagwindow::kBartlett;
      else if (type == lagwindow::kNone) type = lagwindow::kDamped;
    }
  }
  if (L < 0) L = 0;
  spec.windowType = type;
  spec.lagCount = L;
  spec.weights = L > 0 ? LagWindowWeights(L, type, spec.lagValue, spec.damping) : nullptr;
  spec.methodFlags = covmethod::kScores;
}
