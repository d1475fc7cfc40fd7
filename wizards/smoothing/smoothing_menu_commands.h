#pragma once
// The ids of the menu items that open the differencing, filter, smoothing and equation wizards.

namespace command {
inline constexpr int kDifferencingWizard = 10407;  // Data/Graphics/Differencing
inline constexpr int kFilterSmoothWizard = 10408;  // Data/Graphics/Filter/Smooth
inline constexpr int kEquationDefinitionWizard = 10510;  // Statistics/Equation/FRML Definition
inline constexpr int kExponentialSmoothingWizard = 10607;  // Time Series/Exponential Smoothing
}  // namespace command
