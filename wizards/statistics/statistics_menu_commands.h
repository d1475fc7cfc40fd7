#pragma once
// The ids of the menu items that open the statistics and covariance wizards.

namespace command {
inline constexpr int kUnivariateStatisticsWizard = 10501;  // Statistics/Univariate Statistics
inline constexpr int kCovarianceMatrixWizard = 10502;  // Statistics/Covariance Matrix
}  // namespace command
