#pragma once
// The ids of the menu items that open the regression wizards.

namespace command {
inline constexpr int kLinearRegressionsWizard = 10503;  // Statistics/Linear Regressions
inline constexpr int kLimitedDependentWizard = 10504;  // Statistics/Limited/Discrete Dependent Variables
inline constexpr int kPanelDataWizard = 10505;  // Statistics/Panel Data Regressions
inline constexpr int kRecursiveLeastSquaresWizard = 10506;  // Statistics/Recursive Least Squares
}  // namespace command
