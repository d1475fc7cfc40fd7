#pragma once
// The ids of the menu items that open the Box-Jenkins wizard.

namespace command {
inline constexpr int kBoxJenkinsWizard = 10606;  // Time Series/Box-Jenkins (ARIMA) Models
}  // namespace command
