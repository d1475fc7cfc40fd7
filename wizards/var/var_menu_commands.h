#pragma once
// The ids of the menu items that open the VAR and forecast wizards.

namespace command {
inline constexpr int kVarSetupWizard = 10608;  // Time Series/VAR (Setup/Estimate)
inline constexpr int kVarForecastWizard = 10609;  // Time Series/VAR (Forecast/Analyze)
inline constexpr int kSingleEquationForecastWizard = 10611;  // Time Series/Single-Equation Forecasts
}  // namespace command
