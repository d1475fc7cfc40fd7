#pragma once
// The ids of the menu items that open the regression tests wizard.

namespace command {
inline constexpr int kRegressionTestsWizard = 10507;  // Statistics/Regression Tests
}  // namespace command
