#pragma once
// The ids of the menu items that open the cointegration wizards.

namespace command {
inline constexpr int kVornCointegrationWizard = 10610;  // Time Series/VORN Cointegration
inline constexpr int kCointegrationTestWizard = 10612;  // Time Series/Cointegration Test
inline constexpr int kCointegrationEstimationWizard = 10613;  // Time Series/Cointegration Estimation
}  // namespace command
