#pragma once
// The ids of the menu items that open the nonparametric, density and moving-window wizards.

namespace command {
inline constexpr int kMovingWindowWizard = 10409;  // Data/Graphics/Moving Window Statistics
inline constexpr int kNonparametricRegressionWizard = 10508;  // Statistics/Nonparametric Regression
inline constexpr int kDensityEstimationWizard = 10509;  // Statistics/(Kernel) Density Estimation
}  // namespace command
