#pragma once
// The ids of the menu items that open the graph settings wizard.

namespace command {
inline constexpr int kGraphSettingsWizard = 10411;  // Data/Graphics/Graph Settings
}  // namespace command
