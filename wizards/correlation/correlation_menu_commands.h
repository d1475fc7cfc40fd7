#pragma once
// The ids of the menu items that open the correlation and series-creation wizards.

namespace command {
inline constexpr int kTrendSeasonalsWizard = 10405;  // Data/Graphics/Trend/Seasonals/Dummies
inline constexpr int kAutocorrelationsWizard = 10601;  // Time Series/Autocorrelations
inline constexpr int kCrossCorrelationsWizard = 10602;  // Time Series/Cross Correlations
}  // namespace command
