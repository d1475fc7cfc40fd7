#pragma once
// The ids of the menu items that open the unit root wizard.

namespace command {
inline constexpr int kUnitRootTestsWizard = 10603;  // Time Series/Unit Root Tests
}  // namespace command
