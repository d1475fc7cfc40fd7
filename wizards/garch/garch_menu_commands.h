#pragma once
// The ids of the menu items that open the GARCH wizards.

namespace command {
inline constexpr int kUnivariateGarchWizard = 10604;  // Time Series/ARCH/GARCH(Univariate)
inline constexpr int kMultivariateGarchWizard = 10605;  // Time Series/ARCH/GARCH(Multivariate)
}  // namespace command
