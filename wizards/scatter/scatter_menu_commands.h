#pragma once
// The ids of the menu items that open the scatter graph wizard.

namespace command {
inline constexpr int kScatterGraphWizard = 10413;  // Data/Graphics/Scatter (X-Y) Graph
}  // namespace command
